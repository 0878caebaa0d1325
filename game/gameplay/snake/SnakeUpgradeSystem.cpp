/*
 * Prices the permanent upgrades and turns their levels into values, holding no levels itself: each
 * getter reads the player record afresh through Record(). A cost is a base plus a fixed amount per
 * level, and Step() picks the level, either the one asked for or the one after the current.
 */
#include "game/gameplay/snake/SnakeUpgradeSystem.h"

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/snake/SnakeAutoLevelUp.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Instance.h"

namespace game {

namespace {
// The game's record; a new player's before the shell has loaded it.
const PlayerModel& Record() {
  // Shared by all calls, so the returned reference stays valid when there is no record service.
  static const PlayerModel newPlayer;
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records ? records->Record() : newPlayer;
}
// The marker is the lowest int, so 0 is priced as an ordinary level and not taken for "next".
int Step(int level, int current) { return level == SnakeUpgradeSystem::NEXT_LEVEL ? current + 1 : level; }
}  // namespace

SnakeUpgradeSystem* SnakeUpgradeSystem::Instance() { return platform::Instance<SnakeUpgradeSystem>::Get(); }

void SnakeUpgradeSystem::OnCreated() { platform::Instance<SnakeUpgradeSystem>::Claim(*this, true); }

void SnakeUpgradeSystem::OnDestroyed() { platform::Instance<SnakeUpgradeSystem>::Release(*this); }

int SnakeUpgradeSystem::GetCurrentInitialLevelLevel() const { return Record().InitialLevel; }
int SnakeUpgradeSystem::GetCurrentInitialSpeedLevel() const { return Record().InitialSpeed; }
int SnakeUpgradeSystem::GetCurrentInitialPowerLevel() const { return Record().InitialPower; }
int SnakeUpgradeSystem::GetCurrentInitialLevelValue() const { return Record().InitialLevel; }
double SnakeUpgradeSystem::GetCurrentInitialSpeedValue() const { return Record().InitialSpeed * 0.01; }
// The division is done on ints before the cast: power 5 gives 2.0, and power 1 gives 0.
double SnakeUpgradeSystem::GetCurrentInitialPowerValue() const { return static_cast<double>(Record().InitialPower / 2); }

int SnakeUpgradeSystem::GetInitialLevelUpgradeCost(int level) const {
  // At current level 1 the next is 2, so the price is 100 + 25 * 2 = 150.
  return 100 + 25 * Step(level, Record().InitialLevel);
}
int SnakeUpgradeSystem::GetInitialSpeedUpgradeCost(int level) const {
  return 250 + 75 * Step(level, Record().InitialSpeed);
}
int SnakeUpgradeSystem::GetInitialPowerUpgradeCost(int level) const {
  return 500 + 50 * Step(level, Record().InitialPower);
}

void RegisterSnakeUpgradeComponents() {
  platform::ComponentRegistry::Register<SnakeUpgradeSystem>("SnakeUpgradeSystem");
  platform::ComponentRegistry::Register<SnakeAutoLevelUp>("SnakeAutoLevelUp");
}

}  // namespace game
