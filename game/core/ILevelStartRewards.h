#pragma once
// What the level run's start sequence waits for: the rewards of the player's win streak,
// placed into the level, and what a loss forfeits of them. The level scene's
// WinStreakRewardSystem serves it.
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Template;
}

namespace game {

class ILevelStartRewards {
 public:
  static ILevelStartRewards* Current();

  virtual ~ILevelStartRewards() = default;
  // onComplete runs once, after the last object is placed.
  virtual void SpawnRewards(std::function<void()> onComplete) = 0;
  // What the streak would have thrown at the next start, lost when this level is lost.
  virtual std::vector<std::shared_ptr<const platform::Template>> GetWinStreakRewardsLostByLevelFailed() const = 0;
};

}  // namespace game
