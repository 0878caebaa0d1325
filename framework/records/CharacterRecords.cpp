/*
 * Binds the keys of character and player records to their members, with one Describe per record
 * for the serializer to work from. The key strings are part of the data format: a member can be
 * renamed freely, but a changed key no longer matches existing data.
 */
#include "framework/records/CharacterRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void CharacterStaticModel::Describe(platform::serial::Fields<CharacterStaticModel>& f) {
  f("id", &CharacterStaticModel::id);
  f("name", &CharacterStaticModel::name);
  f("view", &CharacterStaticModel::view);
  f("rarity", &CharacterStaticModel::rarity);
  f("max_level", &CharacterStaticModel::max_level);
  f("evolution_items", &CharacterStaticModel::evolution_items);
  f("evolution_quantity", &CharacterStaticModel::evolution_quantity);
  f("evolution_resources", &CharacterStaticModel::evolution_resources);
  f("evolution_amounts", &CharacterStaticModel::evolution_amounts);
  f("evolution_target", &CharacterStaticModel::evolution_target);
  f("experience_required", &CharacterStaticModel::experience_required);
  f("exp_curve", &CharacterStaticModel::exp_curve);
  f("hp", &CharacterStaticModel::hp);
  f("hp_curve", &CharacterStaticModel::hp_curve);
}

// Key styles are mixed here, templateId beside current_health, so copy a key exactly as it stands.
// level and xp are bound as reactive properties, not as plain integers.
void CharacterDynamicModel::Describe(platform::serial::Fields<CharacterDynamicModel>& f) {
  f("id", &CharacterDynamicModel::id);
  f("templateId", &CharacterDynamicModel::templateId);
  f("level", &CharacterDynamicModel::level);
  f("xp", &CharacterDynamicModel::xp);
  f("fragments", &CharacterDynamicModel::fragments);
  f("current_health", &CharacterDynamicModel::current_health);
  f("equipped_items", &CharacterDynamicModel::equipped_items);
  f("inventories", &CharacterDynamicModel::inventories);
}

// These lists carry ids only; PlayerWarehouse::ResolveReferences turns ownedCharactersId into
// pointers to registered characters.
void PlayerDynamicModel::Describe(platform::serial::Fields<PlayerDynamicModel>& f) {
  f("ownedCharactersId", &PlayerDynamicModel::ownedCharactersId);
  f("ownedItemsId", &PlayerDynamicModel::ownedItemsId);
  f("ownedBuildingsId", &PlayerDynamicModel::ownedBuildingsId);
}

}  // namespace framework
