#pragma once
// The zones around a snake's head: the collector that eats what enters it (and bounces
// the snake off the level's "SnakeBoundary" objects) and the magnet that, while its
// booster runs, pulls edible collectables toward the snake.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
class Rigidbody;
}

namespace game {

class SnakeLevelSystem;
class ITrainGrowth;

class CollectorController : public platform::Component {
 public:
  static constexpr const char* BoundaryName = "SnakeBoundary";
  void EnableCollect() { _collectorEnabled = true; }
  bool IsCollectEnabled() const { return _collectorEnabled; }

  // Enter: a boundary bounces, a collectable is offered. Stay: a collectable still inside
  // is offered again only once the snake may eat it (it grew, or the pause ended), so a
  // refused one neither bounces the snake every step nor is missed.
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;

  static void Describe(platform::serial::Fields<CollectorController>& f);

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  void Offer(platform::Collider& other, bool onlyEdible);
  void HoldAtEdge(platform::Collider& edge);

  bool _collectorEnabled = false;
  platform::Ref<platform::Rigidbody> _rigidbody;
  platform::Vec3 _offset{0};
  platform::Ref<ITrainGrowth> _levelSystem;
  platform::Ref<SnakeLevelSystem> _snakeLevelSystem;
};

class IMagnetListener {
 public:
  virtual ~IMagnetListener() = default;
  virtual void OnMagnetActivated() = 0;
  virtual void OnMagnetDeactivated() = 0;
  virtual void OnMagnetTimeUpdated(float secondsLeft) = 0;
};

class MagnetAttractor : public platform::Component {
 public:
  float _force = 10;

  void Initialize(SnakeLevelSystem* levelSystem);
  void Activate(float seconds);
  bool IsActive() const { return _active; }
  float TimeLeft() const { return _timeLeft; }
  // Its view: a listener on its own object, else the first one on the snake it rides
  // on (content puts the visual on the snake, the zone is made in code).
  IMagnetListener* Listener();

  void OnTriggerStay(platform::Collider& other) override;
  static void Describe(platform::serial::Fields<MagnetAttractor>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  bool _active = false;
  float _timeLeft = 0;
  // The listener is the component behind the handle, alive while the handle is.
  platform::Ref<platform::Component> _listenerComponent;
  IMagnetListener* _listener = nullptr;
  bool _listenerSearched = false;
  platform::Ref<platform::Collider> _collider;
  platform::Ref<platform::Rigidbody> _rigidbody;
  platform::Ref<SnakeLevelSystem> _levelSystem;
};

}  // namespace game
