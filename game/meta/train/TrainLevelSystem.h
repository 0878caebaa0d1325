#pragma once
// First cut of the train player's growth: it hands what the collector gives it to its
// player and counts objects toward the next level.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace game {

class ICollectable;
class PlayerControllerBase;

class TrainLevelSystem : public platform::Component {
 public:
  bool _levelUpEnabled = true;
  int _objectsPerLevel = 5;
  int _objectsPerWagon = 1;

  static inline std::function<void(ICollectable&)> OnCollectableCollected;

  // True only when this collection completed a level.
  bool Collect(ICollectable* collectable);
  int Level() const { return _level; }
  int Objects() const { return _objects; }

  static void Describe(platform::serial::Fields<TrainLevelSystem>& f);

 protected:
  void OnCreated() override;

 private:
  platform::Ref<PlayerControllerBase> _player;
  int _level = 0;
  int _objects = 0;
};

}  // namespace game
