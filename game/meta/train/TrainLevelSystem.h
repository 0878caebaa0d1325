#pragma once
// The train player's growth: it hands what the collector gives it to its player and counts
// the items toward the next train level. Entry L of _objectsPerLevel is the number of
// wagons' worth of items that leaves level L (counted from 0); past the last entry there is
// no further level.
#include <functional>
#include <vector>

#include "game/core/ICollectable.h"
#include "platform/core/ListenerList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace game {

class PlayerControllerBase;

class TrainLevelSystem : public platform::Component, public ITrainGrowth {
 public:
  bool _levelUpEnabled = true;
  std::vector<int> _objectsPerLevel;
  int _currentLevel = 0;
  int _objectsPerWagon = 0;  // set by the train when it spawns

  // Raised for every collectable any train level system takes; listeners keep the
  // connection Add hands out, which ends their entry when they go.
  static inline platform::ListenerList<ICollectable&> OnCollectableCollected;
  // Raised with the level counted from 1.
  std::function<void(int)> _onLevelChanged;

  // True only when this collection raised the level. An item whose own Collect refused
  // (already flying, play suspended) counts toward nothing and raises no event.
  bool Collect(ICollectable* collectable) override;
  // 0..1 toward the next level; 0 without one.
  float GetCurrentLevelProgress() const;
  void ForceLevelUp();
  void ForceLevel(int level);
  void SetObjectsMultiplier(int objectsPerWagon) { _objectsPerWagon = objectsPerWagon; }
  bool OnWagonAdded() { return false; }
  bool LevelUpEnabled() const { return _levelUpEnabled; }
  int CurrentLevel() const { return _currentLevel; }
  int CurrentObjects() const { return _currentObjects; }

  static void Describe(platform::serial::Fields<TrainLevelSystem>& f);

 protected:
  void OnCreated() override;

 private:
  void RaiseLevelChanged() const;

  platform::Ref<PlayerControllerBase> _player;
  int _currentObjects = 0;
  bool _useLevelProgress = true;
};

}  // namespace game
