/*
 * Turns the kind stored in a booster asset into the object that carries out its effect. The table
 * is built whole on the first lookup; an asset's own lookup goes through the static one by kind,
 * and the bulk cancel walks the same table. Since controllers are shared, any state one keeps,
 * such as a running routine, belongs to the process and not to an asset.
 */
#include "game/gameplay/boosters/BoosterAsset.h"

#include <array>
#include <memory>

#include "game/gameplay/boosters/BoosterControllers.h"
#include "platform/core/Errors.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {
struct Table {
  std::array<std::unique_ptr<IBoosterController>, VondleGameConstants::BOOSTER_KIND_COUNT> controllers;
  Table() {
    using K = IGB_Boosters;
    // The enum value is the array index, so the order of the calls below does not matter, and a
    // second put for a kind would replace the first.
    auto put = [this](K kind, std::unique_ptr<IBoosterController> c) { controllers[static_cast<size_t>(kind)] = std::move(c); };
    put(K::MAGNET, std::make_unique<MagnetBooster>());
    put(K::COMPASS, std::make_unique<CompassBooster>());
    put(K::FREEZE_TIME, std::make_unique<FreezeTimeBooster>());
    put(K::SPEED_BOOST, std::make_unique<SpeedBoostBooster>());
    put(K::REWIND, std::make_unique<RewindBooster>());
    put(K::REMOVE_WAGON, std::make_unique<RemoveWagonsBooster>());
    put(K::INVENCIBILITY, std::make_unique<InvincibilityBooster>());
    put(K::COINS_25, std::make_unique<CoinsBonusController25>());
    put(K::HOURGLASS, std::make_unique<HourglassBooster>());
    // Bridges and doors share one class but get an object each, so each id has its own routine:
    // BRIDGE while running does not refuse DOOR.
    put(K::BRIDGE, std::make_unique<BridgeBooster>("BRIDGE"));
    put(K::BRIDGE_2, std::make_unique<BridgeBooster>("BRIDGE_2"));
    put(K::BRIDGE_3, std::make_unique<BridgeBooster>("BRIDGE_3"));
    put(K::DOOR, std::make_unique<BridgeBooster>("DOOR"));
    put(K::DOOR_2, std::make_unique<BridgeBooster>("DOOR_2"));
    put(K::DOOR_3, std::make_unique<BridgeBooster>("DOOR_3"));
    put(K::LEVEL_UP, std::make_unique<LevelUpBooster>());
  }
  static Table& Get() {
    static Table table;
    return table;
  }
};
}  // namespace

void BoosterAsset::Describe(platform::serial::Fields<BoosterAsset>& f) {
  f("name", &BoosterAsset::name);
  f("Type", &BoosterAsset::Type, platform::serial::EnumAsName);
  f("Sprite", &BoosterAsset::Sprite);
  f("PickupTemplate", &BoosterAsset::PickupTemplate, platform::serial::KeepWhenNull);
  f("UnlockLevel", &BoosterAsset::UnlockLevel);
}

IBoosterController& BoosterAsset::Controller() const { return ControllerOf(Type); }

IBoosterController& BoosterAsset::ControllerOf(IGB_Boosters kind) {
  const auto index = static_cast<size_t>(kind);
  auto& controllers = Table::Get().controllers;
  // A negative kind would become a huge index through the unsigned cast, so this one test covers
  // both ends.
  if (index >= controllers.size()) throw platform::MisuseError("BoosterAsset: no controller for booster kind " + std::to_string(index));
  return *controllers[index];
}

void BoosterAsset::CancelAll() {
  // The cast gives null for a controller that has no cancel, such as the magnet's, and it is
  // passed over.
  for (auto& c : Table::Get().controllers)
    if (auto* cancellable = dynamic_cast<ICancellableBooster*>(c.get())) cancellable->Cancel();
}

}  // namespace game
