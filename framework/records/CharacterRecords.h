#pragma once
// Characters and the player record as the game data and the server's dynamic data carry
// them. The meta-game systems complete these records; the game models read only `id`.
// Records are polymorphic so that a game's own record can derive and be checked.
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"

namespace framework {

// A character template of the static data.
struct CharacterStaticModel {
  virtual ~CharacterStaticModel() = default;
  std::string id;
  static void Describe(platform::serial::Fields<CharacterStaticModel>& f);
};

// A character the player owns; the main character exists before any reply names it.
struct CharacterDynamicModel {
  virtual ~CharacterDynamicModel() = default;
  std::string id;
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
