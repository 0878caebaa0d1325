#pragma once
// The three permanent snake upgrades bought in the main menu: the initial level, the
// initial speed and the initial power. Their levels live in the player record; this
// prices the next step of each. The player's snake applies them when it is created.
#include <limits>

#include "platform/engine/Component.h"

namespace game {

class SnakeUpgradeSystem : public platform::Component {
 public:
  // Asked as a cost's level: the upgrade's current level plus one.
  static constexpr int NEXT_LEVEL = std::numeric_limits<int>::min();

  static SnakeUpgradeSystem* Instance();

  int GetCurrentInitialLevelLevel() const;
  int GetCurrentInitialSpeedLevel() const;
  int GetCurrentInitialPowerLevel() const;
  int GetCurrentInitialLevelValue() const;
  double GetCurrentInitialSpeedValue() const;  // the speed gain as a fraction
  double GetCurrentInitialPowerValue() const;

  int GetInitialLevelUpgradeCost(int level = NEXT_LEVEL) const;
  int GetInitialSpeedUpgradeCost(int level = NEXT_LEVEL) const;
  int GetInitialPowerUpgradeCost(int level = NEXT_LEVEL) const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

// Registers the upgrade components (SnakeUpgradeSystem, SnakeAutoLevelUp) for content.
void RegisterSnakeUpgradeComponents();

}  // namespace game
