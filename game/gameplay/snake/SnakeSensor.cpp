/*
 * Opens the snake's mouth while food it may eat has stayed in the trigger zone long enough.
 * Entering and leaving colliders keep a list of food with the time each stay began; OnFrame drops
 * what is gone, restarts the time of food still too big and decides between Open and Close. Those
 * two pass the decision to the view, and _isActive remembers what it was last told.
 */
#include "game/gameplay/snake/SnakeSensor.h"

#include <algorithm>

#include "game/gameplay/collectables/CollectableBehaviours.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakeView.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/serial/Serial.h"

namespace game {

void SnakeSensor::Describe(platform::serial::Fields<SnakeSensor>& f) {
  f("_requiredStaySeconds", &SnakeSensor::_requiredStaySeconds);
  f("_snakeView", &SnakeSensor::_snakeView);
  f("_sensorEatingDuration", &SnakeSensor::_sensorEatingDuration);
  f("_snakeLevelSystem", &SnakeSensor::_snakeLevelSystem);
  f("_sensorCollider", &SnakeSensor::_sensorCollider);
}

// References already set are kept; the others are looked for on this object or its parents. Room
// for 16 entries is reserved so that ordinary tracking does not allocate during play.
void SnakeSensor::OnCreated() {
  if (!_snakeView) _snakeView.Reset(Owner().GetComponentInParent<SnakeView>());
  if (!_snakeLevelSystem) _snakeLevelSystem.Reset(Owner().GetComponentInParent<SnakeLevelSystem>());
  if (!_sensorCollider) _sensorCollider.Reset(GetComponent<platform::Collider>());
  if (platform::Collider* c = _sensorCollider.Get()) c->isTrigger = true;
  _requiredStaySeconds = std::max(_requiredStaySeconds, 0.0f);
  _sensorEatingDuration = std::max(_sensorEatingDuration, 0.0f);
  _trackedCollectables.reserve(16);
}

// Enter and exit both search this way, so a collider on a child or parent leads to the same food
// each time.
CollectableGenericBehaviour* SnakeSensor::BehaviourOf(platform::Collider& collider) {
  platform::SceneObject& o = collider.Owner();
  if (auto* b = o.GetComponent<CollectableGenericBehaviour>()) return b;
  if (auto* b = o.GetComponentInParent<CollectableGenericBehaviour>()) return b;
  return o.GetComponentInChildren<CollectableGenericBehaviour>();
}

void SnakeSensor::OnTriggerEnter(platform::Collider& other) {
  CollectableGenericBehaviour* behaviour = BehaviourOf(other);
  if (!behaviour) return;
  // Food with several colliders is listed once and keeps its first entry time.
  for (const Tracked& t : _trackedCollectables)
    if (t.behaviour.Get() == behaviour) return;
  _trackedCollectables.push_back({platform::Ref<CollectableGenericBehaviour>(behaviour), platform::Time::TimeSinceStart()});
}

void SnakeSensor::OnTriggerExit(platform::Collider& other) {
  CollectableGenericBehaviour* behaviour = BehaviourOf(other);
  if (!behaviour) return;
  std::erase_if(_trackedCollectables, [&](const Tracked& t) { return t.behaviour.Get() == behaviour; });
  if (_trackedCollectables.empty()) Close();
}

void SnakeSensor::OnDisabled() {
  // Time spent in the zone before the sensor was switched off must not count later.
  _trackedCollectables.clear();
  Close();
}

// Food without a controller is refused; a snake without a level system may eat any that has one. A
// negative minimum counts as 0.
bool SnakeSensor::MayEat(const CollectableGenericBehaviour& behaviour) const {
  const CollectableController* controller = behaviour.Owner().GetComponentInParent<CollectableController>(true);
  if (!controller) return false;
  const SnakeLevelSystem* levels = _snakeLevelSystem.Get();
  return !levels || levels->CurrentMilestoneIndex() >= std::max(controller->MinimumMilestone(), 0);
}

void SnakeSensor::OnFrame() {
  if (_trackedCollectables.empty()) {
    Close();
    return;
  }
  const double now = platform::Time::TimeSinceStart();
  bool ready = false;
  for (Tracked& t : _trackedCollectables) {
    const CollectableGenericBehaviour* behaviour = t.behaviour.Get();
    if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;  // dropped below
    if (!MayEat(*behaviour)) t.since = now;  // counts only from when it becomes edible
    else if (now - t.since >= _requiredStaySeconds) ready = true;
  }
  // Removed after the loop, since erasing inside it would invalidate the iteration.
  std::erase_if(_trackedCollectables, [](const Tracked& t) { return !t.behaviour || !t.behaviour->IsActiveAndEnabled(); });
  if (ready && !_trackedCollectables.empty()) Open();
  else Close();
}

void SnakeSensor::Open() {
  // Sent again on each ready frame, even when already open, which renews the hold. A duration of 0
  // goes out as -1.
  if (SnakeView* view = _snakeView.Get()) view->SetCollectableSensorActive(true, _sensorEatingDuration > 0 ? _sensorEatingDuration : -1);
  _isActive = true;
}

void SnakeSensor::Close() {
  // Lets OnFrame call this every frame while the view hears of the closing once.
  if (!_isActive) return;
  if (SnakeView* view = _snakeView.Get()) view->SetCollectableSensorActive(false, 0);
  _isActive = false;
}

}  // namespace game
