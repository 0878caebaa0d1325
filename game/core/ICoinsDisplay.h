#pragma once
// A screen that shows the player's coins and refreshes them when coins land on it (the
// main menu); the coin flier of its scene holds it by an authored reference.
namespace game {

class ICoinsDisplay {
 public:
  virtual ~ICoinsDisplay() = default;
  virtual void UpdateCoins() = 0;
};

}  // namespace game
