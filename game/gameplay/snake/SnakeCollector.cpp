/*
 * Turns trigger contacts around a snake's head into growth, edge handling and magnet pull. The
 * collector sorts each contact by name: a boundary goes to the snake controller as an outward
 * direction, while anything else carrying an ICollectable is passed to the level system, which has
 * the final say on eating it. The magnet only moves collectables toward itself, so a pulled one
 * still has to be collected through a separate contact. Both zones look for their body once at
 * creation and steer it to the parent on physics steps, while the magnet's timer runs on rendered
 * frames.
 */
#include "game/gameplay/snake/SnakeCollector.h"

#include <algorithm>

#include "game/core/VondleGameConstants.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {
ICollectable* CollectableOf(platform::Collider& c) { return c.Owner().GetComponent<ICollectable>(); }
}  // namespace

// Content may switch the zone on (the train's); a snake's head switches its own on.
void CollectorController::Describe(platform::serial::Fields<CollectorController>& f) {
  f("_collectorEnabled", &CollectorController::_collectorEnabled);
}

void CollectorController::OnCreated() {
  _rigidbody.Reset(GetComponent<platform::Rigidbody>());
  _levelSystem.Reset(Owner().GetComponentInParent<ITrainGrowth>());
  _snakeLevelSystem.Reset(Owner().GetComponentInParent<SnakeLevelSystem>());
  // The offset is a world-space difference measured once, so the zone must already sit under its
  // parent, in its intended place, when it is created.
  if (const platform::Transform* parent = GetTransform().Parent()) _offset = GetTransform().Position() - parent->Position();
}

void CollectorController::OnPhysicsStep() {
  // A zone with a body of its own rides with the head; without one, parenting carries it.
  platform::Rigidbody* body = _rigidbody.Get();
  const platform::Transform* parent = GetTransform().Parent();
  // The offset is added without the parent's rotation: a parent at (2, 0, 5) with an offset of (0,
  // 0, 1) puts the body at (2, 0, 6) whichever way the parent faces.
  if (body && parent) body->MovePosition(parent->Position() + _offset);
}

void CollectorController::OnTriggerEnter(platform::Collider& other) {
  // Edges are tested before Offer, so they hold the snake even while collecting is switched off.
  // The level penalty belongs to entering alone; staying inside repeats just the hold.
  if (other.Owner().Name() == BoundaryName) {
    if (SnakeLevelSystem* levels = _snakeLevelSystem.Get()) levels->ApplyInsufficientLevelPenalty();
    HoldAtEdge(other);
    return;
  }
  Offer(other, false);
}

void CollectorController::OnTriggerStay(platform::Collider& other) {
  if (other.Owner().Name() == BoundaryName) {
    HoldAtEdge(other);
    return;
  }
  Offer(other, true);
}

// The way out through an edge: across its thinnest horizontal side, away from the snake,
// which is held before it can reach the edge's middle.
void CollectorController::HoldAtEdge(platform::Collider& edge) {
  SnakeLevelSystem* levels = _snakeLevelSystem.Get();
  SnakeController* snake = levels ? levels->Controller() : nullptr;
  if (!snake) return;
  const platform::Bounds bounds = edge.Bounds();
  const platform::Vec3 away = bounds.center - snake->GetTransform().Position();
  // An edge with extents (0.5, 1, 30) centred at x = 30 and a snake at x = 28 give away.x = 2,
  // hence (1, 0, 0). Equal extents fall to the z axis, and a zero difference counts as positive.
  const platform::Vec3 outward = bounds.extents.x < bounds.extents.z ? platform::Vec3(away.x >= 0 ? 1 : -1, 0, 0)
                                                                     : platform::Vec3(0, 0, away.z >= 0 ? 1 : -1);
  snake->HoldAtLevelEdge(outward);
}

void CollectorController::Offer(platform::Collider& other, bool onlyEdible) {
  if (!_collectorEnabled) return;
  ICollectable* collectable = CollectableOf(other);
  if (!collectable) return;
  if (SnakeLevelSystem* levels = _snakeLevelSystem.Get()) {
    // A negative minimum is treated as 0. On a stay, food with minimum 2 is skipped at milestone 1
    // and offered from milestone 2 on; on entry it goes to Collect regardless, which handles the
    // refusal. The train branch below has no such filter.
    if (onlyEdible && levels->CurrentMilestoneIndex() < std::max(collectable->MinimumMilestone(), 0)) return;
    levels->Collect(collectable);
  } else if (ITrainGrowth* train = _levelSystem.Get()) {
    train->Collect(collectable);
  }
}

void MagnetAttractor::Describe(platform::serial::Fields<MagnetAttractor>& f) { f("_force", &MagnetAttractor::_force); }

void MagnetAttractor::OnCreated() {
  _collider.Reset(GetComponent<platform::Collider>());
  if (platform::Collider* c = _collider.Get()) c->isTrigger = true;
  _rigidbody.Reset(GetComponent<platform::Rigidbody>());
  _active = false;
}

// The outcome of the search is kept even when nothing was found, so a listener added after the
// first call is not picked up.
IMagnetListener* MagnetAttractor::Listener() {
  if (_listenerSearched) return _listenerComponent ? _listener : nullptr;
  // Looked for once, when first needed: the snake's tree is complete by then.
  _listenerSearched = true;
  _listener = Owner().GetComponent<IMagnetListener>();
  if (!_listener)
    if (const SnakeController* snake = Owner().GetComponentInParent<SnakeController>(true))
      _listener = snake->Owner().GetComponentInChildren<IMagnetListener>(true);
  // The raw interface pointer cannot tell when its object is gone, so a handle to the same
  // component guards it. A listener that is not a component is dropped.
  _listenerComponent.Reset(dynamic_cast<platform::Component*>(_listener));
  if (!_listenerComponent) _listener = nullptr;
  return _listener;
}

void MagnetAttractor::OnPhysicsStep() {
  platform::Rigidbody* body = _rigidbody.Get();
  const platform::Transform* parent = GetTransform().Parent();
  if (_active && body && parent) body->MovePosition(parent->Position());
}

void MagnetAttractor::Initialize(SnakeLevelSystem* levelSystem) { _levelSystem.Reset(levelSystem); }

// Activating again extends the run: 3 seconds left plus 5 gives 8, and the listener hears of the
// activation just once. Zero or negative durations change nothing.
void MagnetAttractor::Activate(float seconds) {
  if (seconds <= 0) return;
  IMagnetListener* listener = Listener();
  if (_active) {
    _timeLeft += seconds;
  } else {
    _timeLeft = seconds;
    _active = true;
    if (listener) listener->OnMagnetActivated();
  }
  if (listener) listener->OnMagnetTimeUpdated(_timeLeft);
}

void MagnetAttractor::OnFrame() {
  if (!_active) return;
  IMagnetListener* listener = Listener();
  const TimeCounter* countdown = TimeCounter::Instance();
  // A paused countdown freezes the time left, yet the listener still gets its update below. With
  // no TimeCounter at all, the time runs.
  if (!(countdown && countdown->IsPaused())) {
    _timeLeft -= platform::Time::DeltaTime();
    if (_timeLeft <= 0) {
      // The state is settled before the listener is told, so during these calls IsActive is false
      // and TimeLeft is 0.
      _timeLeft = 0;
      _active = false;
      if (listener) {
        listener->OnMagnetTimeUpdated(0);
        listener->OnMagnetDeactivated();
      }
      return;
    }
  }
  if (listener) listener->OnMagnetTimeUpdated(_timeLeft);
}

void MagnetAttractor::OnTriggerStay(platform::Collider& other) {
  if (!_active || !other.Owner().CompareTag(VondleGameConstants::CollectibleTag)) return;
  const CollectableController* c = other.Owner().GetComponent<CollectableController>();
  if (!c || c->IsCollected()) return;
  // Without a level system from Initialize there is no milestone filter, and the magnet pulls
  // uncollected food of any size.
  if (const SnakeLevelSystem* levels = _levelSystem.Get(); levels && c->MinimumMilestone() > levels->CurrentMilestoneIndex())
    return;
  const platform::Vec3 target = GetTransform().Position();
  if (platform::Rigidbody* body = other.AttachedBody()) {
    const platform::Vec3 toward = target - body->Position();
    // One already on the magnet's position has nowhere to be pulled.
    if (glm::dot(toward, toward) > 0) body->AddForce(glm::normalize(toward) * _force, platform::ForceMode::Acceleration);
    return;
  }
  platform::Transform& t = other.GetTransform();
  // With no body, _force acts as a speed: 10 with a step of 0.02 seconds moves the collectable 0.2
  // units, stopping at the target instead of passing it.
  t.SetPosition(platform::math::MoveTowards(t.Position(), target, _force * platform::Time::FixedDeltaTime()));
}

}  // namespace game
