#pragma once
// Characters and the player record as the game data and the server's dynamic data carry
// them. Records are polymorphic so that a game's own record can derive and be checked.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reactive/ReactiveProperty.h"
#include "platform/serial/Fwd.h"

namespace framework {

// A character template of the static data. Its views copy the lists.
struct CharacterStaticModel {
  virtual ~CharacterStaticModel() = default;
  std::string id;
  std::string name;
  std::string view;
  int32_t rarity = 0;
  int32_t max_level = 0;  // divides the level when a curve is read
  std::vector<std::string> evolution_items;
  std::vector<int32_t> evolution_quantity;
  std::vector<std::string> evolution_resources;
  std::vector<int32_t> evolution_amounts;
  std::string evolution_target;
  std::vector<int32_t> experience_required;
  std::string exp_curve;  // leveling curve id for experience
  std::vector<int32_t> hp;  // health at the bottom and at the top of the curve
  std::string hp_curve;     // leveling curve id for health

  std::vector<std::string> EvolutionItems() const { return evolution_items; }
  std::vector<int32_t> EvolutionQuantity() const { return evolution_quantity; }
  // Ten empty entries for a template that names none.
  std::vector<std::string> EvolutionResources() const {
    return evolution_resources.empty() ? std::vector<std::string>(10) : evolution_resources;
  }
  std::vector<int32_t> EvolutionAmount() const { return evolution_amounts; }
  std::vector<int32_t> ExperienceRequired() const { return experience_required; }
  std::vector<int32_t> HP() const { return hp; }

  static void Describe(platform::serial::Fields<CharacterStaticModel>& f);
};

// A character the player owns; the main character exists before any reply names it.
// Writing level or xp notifies their observers.
struct CharacterDynamicModel {
  virtual ~CharacterDynamicModel() = default;
  std::string id;
  std::string templateId;
  platform::ReactiveProperty<int32_t> level{0};
  platform::ReactiveProperty<int32_t> xp{0};
  int32_t fragments = 0;
  int32_t current_health = 0;
  std::vector<std::string> equipped_items;
  std::vector<std::string> inventories;  // ids of the character's inventories
  static void Describe(platform::serial::Fields<CharacterDynamicModel>& f);
};

// What the player owns, by id.
struct PlayerDynamicModel {
  virtual ~PlayerDynamicModel() = default;
  std::vector<std::string> ownedCharactersId;
  std::vector<std::string> ownedItemsId;
  std::vector<std::string> ownedBuildingsId;
  static void Describe(platform::serial::Fields<PlayerDynamicModel>& f);
};

}  // namespace framework
