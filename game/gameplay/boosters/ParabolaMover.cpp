/*
 * Keeps a list of flights and moves each one along every frame until it lands. A flight starts
 * from the position and scale its object had when added, asks for its target anew each frame and
 * follows the curves by a progress from 0 to 1. On landing it leaves the list before its callback
 * runs, so the callback may change the list and no longer counts itself as pending.
 */
#include "game/gameplay/boosters/ParabolaMover.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::AnimationCurve;
using platform::CurveKey;
using platform::Vec3;

// The defaults give even speed, an unchanged scale and a rise from 0 to 1 at half way and back to
// 0. Content can set only the duration and the height multiplier.
ParabolaMover::ParabolaMover()
    : speedCurve(std::vector<CurveKey>{{0, 1}, {1, 1}}),
      heightCurve(std::vector<CurveKey>{{0, 0}, {0.5f, 1}, {1, 0}}),
      scaleXCurve(std::vector<CurveKey>{{0, 1}, {1, 1}}),
      scaleYCurve(std::vector<CurveKey>{{0, 1}, {1, 1}}),
      scaleZCurve(std::vector<CurveKey>{{0, 1}, {1, 1}}) {}

ParabolaMover* ParabolaMover::Instance() { return platform::Instance<ParabolaMover>::Get(); }

void ParabolaMover::Describe(platform::serial::Fields<ParabolaMover>& f) {
  f("movementDuration", &ParabolaMover::movementDuration);
  f("heightMultiplier", &ParabolaMover::heightMultiplier);
}

void ParabolaMover::OnCreated() {
  if (!platform::Instance<ParabolaMover>::Claim(*this)) return;
  movingObjects.reserve(16);
}

void ParabolaMover::OnDestroyed() { platform::Instance<ParabolaMover>::Release(*this); }

// Does not look for an earlier flight of the same object, so adding it twice makes two flights
// that both move it.
void ParabolaMover::AddMovingObject(platform::SceneObject& obj, std::function<Vec3()> getTarget, std::function<void()> onComplete) {
  MovingObject m;
  m.obj.Reset(&obj);
  m.getTarget = std::move(getTarget);
  m.startPosition = obj.GetTransform().Position();
  m.originalScale = obj.GetTransform().LocalScale();
  m.onComplete = std::move(onComplete);
  movingObjects.push_back(std::move(m));
}

bool ParabolaMover::CancelMovingObject(const platform::SceneObject& obj) {
  for (size_t i = movingObjects.size(); i-- > 0;) {
    if (movingObjects[i].obj.Get() != &obj) continue;
    movingObjects.erase(movingObjects.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

void ParabolaMover::CancelAll() { movingObjects.clear(); }

void ParabolaMover::OnFrame() {
  if (movingObjects.empty()) return;
  const float dt = platform::Time::DeltaTime();
  // Avoids a division by zero: with a duration of 0, a normal frame's step is far above 1 and is
  // clamped, so the object lands at once.
  const float duration = movementDuration > 0 ? movementDuration : 1e-6f;
  // Last added first, by index: a landing callback may add or cancel flights.
  for (size_t i = movingObjects.size(); i-- > 0;) {
    // A callback may have cancelled several flights, leaving this index past the end.
    if (i >= movingObjects.size()) continue;
    MovingObject& m = movingObjects[i];
    platform::SceneObject* obj = m.obj.Get();
    // A flight whose object is gone or that has no target function is dropped without its
    // callback.
    if (!obj || !m.getTarget) {
      movingObjects.erase(movingObjects.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The target function must not add or cancel flights, because m refers into the vector and is
    // used again below.
    const Vec3 target = m.getTarget();
    // With speed 1, a duration of 1 s and a frame of 0.02 s, each frame adds 0.02, so the flight
    // takes about 50 frames. The clamp lets it end at exactly 1.
    m.progress = std::clamp(m.progress + dt * speedCurve.Evaluate(m.progress) / duration, 0.0f, 1.0f);
    const float p = m.progress;
    // Only x and z run between start and target; y is the curve's value times the multiplier. From
    // x 2 to x 6 at progress 0.5, with the defaults, this gives x 4 and y 2.
    const Vec3 position(m.startPosition.x + (target.x - m.startPosition.x) * p, heightCurve.Evaluate(p) * heightMultiplier,
                        m.startPosition.z + (target.z - m.startPosition.z) * p);
    obj->GetTransform().SetPosition(position);
    obj->GetTransform().SetLocalScale(m.originalScale * Vec3(scaleXCurve.Evaluate(p), scaleYCurve.Evaluate(p), scaleZCurve.Evaluate(p)));
    if (p < 1) continue;
    // Taken out before the erase, which destroys the flight or moves another into its place.
    std::function<void()> done = std::move(m.onComplete);
    movingObjects.erase(movingObjects.begin() + static_cast<std::ptrdiff_t>(i));
    if (!done) continue;
    // A callback that throws is logged, so the remaining flights still move in this frame.
    try {
      done();
    } catch (const std::exception& e) {
      platform::Log::Error(std::string("ParabolaMover: a landing callback failed: ") + e.what());
    } catch (...) {
      platform::Log::Error("ParabolaMover: a landing callback failed");
    }
  }
}

}  // namespace game
