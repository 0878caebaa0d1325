#include "framework/records/CharacterRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void CharacterStaticModel::Describe(platform::serial::Fields<CharacterStaticModel>& f) {
  f("id", &CharacterStaticModel::id);
}

void CharacterDynamicModel::Describe(platform::serial::Fields<CharacterDynamicModel>& f) {
  f("id", &CharacterDynamicModel::id);
}

void PlayerDynamicModel::Describe(platform::serial::Fields<PlayerDynamicModel>& f) {
  f("ownedCharactersId", &PlayerDynamicModel::ownedCharactersId);
  f("ownedItemsId", &PlayerDynamicModel::ownedItemsId);
  f("ownedBuildingsId", &PlayerDynamicModel::ownedBuildingsId);
}

}  // namespace framework
