/*
 * Ties the purchase entries and the icon table to their serialized names and looks up booster
 * icons.
 */
#include "game/meta/purchases/PurchasesDatabase.h"

#include "game/meta/purchases/SerializableDictionarySerial.h"
#include "platform/serial/Serial.h"

namespace game {

void PurchaseData::Describe(platform::serial::Fields<PurchaseData>& f) {
  f("id", &PurchaseData::id);
  f("type", &PurchaseData::type);
  f("icon", &PurchaseData::icon);
}

void PurchasesDatabase::Describe(platform::serial::Fields<PurchasesDatabase>& f) {
  f("purchaseData", &PurchasesDatabase::purchaseData);
  f("boostersIcons", &PurchasesDatabase::boostersIcons);
}

// An unknown id and an id stored with an empty sprite give the same empty string.
std::string PurchasesDatabase::GetIconForBooster(const std::string& boosterId) const {
  const std::string* icon = boostersIcons.Find(boosterId);
  return icon ? *icon : std::string();
}

}  // namespace game
