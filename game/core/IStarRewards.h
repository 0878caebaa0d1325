#pragma once
// The daily star chests as the main menu hands them the stars a level left pending; the
// menu scene's StarRewardSystem serves it.

namespace game {

class IStarRewards {
 public:
  static IStarRewards* Current();

  virtual ~IStarRewards() = default;
  virtual void AddStars(int amount) = 0;
};

}  // namespace game
