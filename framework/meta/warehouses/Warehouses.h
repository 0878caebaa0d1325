#pragma once
// The registries of the meta game's entities, rebuilt by TaskInitWarehouses. Each answers
// for its own entities when they count as resolved; the chest registry lives with the
// chests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/data/ICharacterLevels.h"
#include "framework/meta/buildings/Building.h"
#include "framework/meta/characters/Character.h"
#include "framework/meta/chests/ChestModel.h"
#include "framework/meta/items/Inventory.h"
#include "framework/meta/items/Item.h"
#include "framework/meta/warehouses/Player.h"
#include "framework/meta/warehouses/SmallModels.h"
#include "platform/di/Injectable.h"

namespace framework {

class BuildingWarehouse : public DataWarehouse<Building> {
 public:
  using Interfaces = std::tuple<IWarehouse<Building>>;
};

class ItemWarehouse : public DataWarehouse<Item> {
 public:
  using Interfaces = std::tuple<IWarehouse<Item>>;
};

// Holds the item registry, which the inventories' items come from.
class InventoryWarehouse : public DataWarehouse<Inventory>, public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<IWarehouse<Inventory>>;
  void Inject(platform::di::Container& container) override;

  std::shared_ptr<IWarehouse<Item>> items;
};

// A character whose template names an evolution target is resolved once that target is
// registered here; it becomes the character's EvolutionTarget. Tells the profile a
// registered character's level.
class CharacterWarehouse : public DataWarehouse<Character>, public ICharacterLevels {
 public:
  using Interfaces = std::tuple<IWarehouse<Character>, ICharacterLevels>;
  using DataWarehouse<Character>::ResolveReferences;

  std::optional<int32_t> CharacterLevel(const std::string& characterId) const override;

 protected:
  bool ResolveReferences(const Pointer& model) override;
};

// A player is resolved when every id of its ownedCharactersId names a registered
// character; OwnedCharacters is refilled on each pass, so each found character is there
// once.
class PlayerWarehouse : public DataWarehouse<Core::Player>, public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<IWarehouse<Core::Player>>;
  using DataWarehouse<Core::Player>::ResolveReferences;
  void Inject(platform::di::Container& container) override;

  std::shared_ptr<IWarehouse<Character>> characters;

 protected:
  bool ResolveReferences(const Pointer& model) override;
};

class ProgressWarehouse : public DataWarehouse<Progress> {
 public:
  using Interfaces = std::tuple<IWarehouse<Progress>>;
};

class ArenasWarehouse : public DataWarehouse<Arena> {
 public:
  using Interfaces = std::tuple<IWarehouse<Arena>>;
};

class StatisticsWarehouse : public DataWarehouse<Statistic> {
 public:
  using Interfaces = std::tuple<IWarehouse<Statistic>>;
};

}  // namespace framework
