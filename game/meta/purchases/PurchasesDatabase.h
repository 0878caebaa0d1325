#pragma once
// Which real-money products the game's purchase screens show, of which kind and with which
// picture; what each contains and costs comes from its in-app record and the store.
#include <string>
#include <vector>

#include "game/meta/purchases/SerializableDictionary.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"

namespace game {

// The kind of a purchase entry, also the shop's section kind.
enum class ePurchaseType { IN_APP_COINS = 0, STARTER_PACK = 1, PACKS = 2, NO_ADS_PACK = 3, NO_ADS = 4 };
// Beside the type: every reader of a record with one must see its names.
PLATFORM_SERIAL_ENUM_NAMES(ePurchaseType, IN_APP_COINS, STARTER_PACK, PACKS, NO_ADS_PACK, NO_ADS)

struct PurchaseData {
  std::string id;  // an in-app record id
  ePurchaseType type = ePurchaseType::IN_APP_COINS;
  std::string icon;  // the coin pack's icon or the pack's illustration
  static void Describe(platform::serial::Fields<PurchaseData>& f);
};

struct PurchasesDatabase {
  std::vector<PurchaseData> purchaseData;
  // Booster reward id (and "infinite_lives") to its sprite.
  SerializableDictionary<std::string, std::string> boostersIcons;

  // The sprite of that id, or empty.
  std::string GetIconForBooster(const std::string& boosterId) const;

  static void Describe(platform::serial::Fields<PurchasesDatabase>& f);
};

}  // namespace game
