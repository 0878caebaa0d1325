#pragma once
// The start-up task that rebuilds the meta game's registries from the player's dynamic
// data and the static game data: buildings, items, inventories, characters (the main
// character too), players, arenas, incremental sales, chests, progress entries and
// statistics; then the sales system rebuilds its own. Every registry is emptied first, so
// a second run leaves one entity per id. A record whose template is missing is left out
// with an error line naming record and template. The sales registries are rebuilt only
// where the sales installer bound them.
#include <memory>

#include "framework/kernel/collections/IWarehouse.h"
#include "framework/kernel/tasks/Task.h"
#include "framework/meta/buildings/Building.h"
#include "framework/meta/characters/CharacterFactory.h"
#include "framework/meta/chests/ChestModel.h"
#include "framework/meta/items/Inventory.h"
#include "framework/meta/items/Item.h"
#include "framework/meta/warehouses/Player.h"
#include "framework/meta/warehouses/SmallModels.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IGameDynamicModel;
class IGameStaticModel;
class ISalesSystem;
class IncrementalSalesWarehouse;

class TaskInitWarehouses : public Task {
 public:
  using CharacterFactoryType = ICharacterFactory<Character, CharacterStaticModel, CharacterDynamicModel>;

  static void Describe(platform::serial::Fields<TaskInitWarehouses>& f);
  void Inject(platform::di::Container& container) override;

  // The whole rebuild; answers false (with an error line) when a model or registry is not
  // bound.
  bool Rebuild();

  static void InitCharacterWarehouse(IGameDynamicModel& gameDynamicModel, IGameStaticModel& gameStaticModel,
                                     IWarehouse<Character>& characterWarehouse, CharacterFactoryType& characterFactory);
  static void InitCharacter(const std::shared_ptr<CharacterDynamicModel>& dynamicModel,
                            IGameStaticModel& gameStaticModel, IWarehouse<Character>& characterWarehouse,
                            CharacterFactoryType& characterFactory);

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<IGameStaticModel> _staticModel;
  std::shared_ptr<IWarehouse<Building>> _buildings;
  std::shared_ptr<IWarehouse<Character>> _characters;
  std::shared_ptr<IWarehouse<Inventory>> _inventories;
  std::shared_ptr<IWarehouse<Item>> _items;
  std::shared_ptr<IWarehouse<Core::Player>> _players;
  std::shared_ptr<IWarehouse<Arena>> _arenas;
  std::shared_ptr<IWarehouse<ChestModel>> _chests;
  std::shared_ptr<IWarehouse<framework::Progress>> _progress;
  std::shared_ptr<IWarehouse<Statistic>> _statistics;
  std::shared_ptr<IncrementalSalesWarehouse> _incrementalSales;
  std::shared_ptr<ISalesSystem> _sales;
  std::shared_ptr<CharacterFactoryType> _characterFactory;
  std::shared_ptr<ChestFactory> _chestFactory;
  std::shared_ptr<Building::Factory> _buildingFactory;
  std::shared_ptr<Item::Factory> _itemFactory;
  std::shared_ptr<Inventory::Factory> _inventoryFactory;
};

}  // namespace framework
