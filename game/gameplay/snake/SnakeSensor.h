#pragma once
// A trigger zone carried by a snake that opens its mouth (the head's eating state) while
// something the snake may eat has stayed inside for a moment. Food the snake is still too
// small for only starts counting once the snake has grown enough.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
}

namespace game {

class CollectableGenericBehaviour;
class SnakeLevelSystem;
class SnakeView;

class SnakeSensor : public platform::Component {
 public:
  float _requiredStaySeconds = 0.5f;
  platform::Ref<SnakeView> _snakeView;
  // Eating time handed to the head; 0 or less keeps the head's own.
  float _sensorEatingDuration = 0;
  platform::Ref<SnakeLevelSystem> _snakeLevelSystem;
  platform::Ref<platform::Collider> _sensorCollider;

  bool IsActive() const { return _isActive; }
  size_t TrackedCount() const { return _trackedCollectables.size(); }

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  static void Describe(platform::serial::Fields<SnakeSensor>& f);

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  struct Tracked {
    platform::Ref<CollectableGenericBehaviour> behaviour;
    double since = 0;  // engine time from which its stay counts
  };
  static CollectableGenericBehaviour* BehaviourOf(platform::Collider& collider);
  bool MayEat(const CollectableGenericBehaviour& behaviour) const;
  void Open();
  void Close();

  // A handful of entries at most: a flat list walked once a frame, reserved up front.
  std::vector<Tracked> _trackedCollectables;
  bool _isActive = false;
};

}  // namespace game
