#pragma once
// What the level run's start sequence waits for: the rewards of the player's win streak,
// placed into the level. The level scene's WinStreakRewardSystem serves it.
#include <functional>

namespace game {

class ILevelStartRewards {
 public:
  static ILevelStartRewards* Current();

  virtual ~ILevelStartRewards() = default;
  // onComplete runs once, after the last object is placed.
  virtual void SpawnRewards(std::function<void()> onComplete) = 0;
};

}  // namespace game
