/*
 * Turns the records of the game models into entities and fills the registries with them. Inject
 * collects the services, leaving unbound ones null, and DoStart runs a single Rebuild and
 * completes the task. Rebuild checks that the required services are there, empties the registries
 * and refills them kind by kind. Within a kind the entities are registered first and open
 * references resolved after, and the sales are refreshed once everything else is in place.
 */
#include "framework/meta/warehouses/TaskInitWarehouses.h"

#include <string>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/server/sales/Sale.h"
#include "framework/server/sales/SalesSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

namespace framework {
namespace {

// A record whose template is unknown costs only its own entity: the error is logged and the caller
// carries on with the rest.
void MissingTemplate(const char* kind, const std::string& id, const std::string& templateId) {
  platform::Log::Error("#Warehouses# No template " + templateId + " for " + kind + " " + id + ": left out");
}

// Each record of the ids with its template, made into an entity by make and registered
// under the id; then the pending entities are resolved.
template <class T, class FindRecord, class FindTemplate, class Make>
void Fill(const char* kind, const IGameDynamicModel::Ids& ids, IWarehouse<T>& warehouse, FindRecord findRecord,
          FindTemplate findTemplate, Make make) {
  for (const std::string& id : ids) {
    auto record = findRecord(id);
    // An id without a record is passed over silently, unlike a missing template, which is logged.
    if (!record) continue;
    auto templateModel = findTemplate(record->templateId);
    if (!templateModel) {
      MissingTemplate(kind, id, record->templateId);
      continue;
    }
    // Both pointers are moved away here, so the record must not be read after this line. A null
    // entity from the factory isn't registered.
    if (auto entity = make(std::move(templateModel), std::move(record))) warehouse.Register(id, std::move(entity));
  }
  // Done after the loop, so that a reference finds its entity wherever that stood among the ids.
  warehouse.ResolvePending();
}

}  // namespace

void TaskInitWarehouses::Describe(platform::serial::Fields<TaskInitWarehouses>& f) { f.Base<Task>(); }

// An unbound service leaves a null pointer instead of stopping the injection, so that Rebuild can
// name all the missing ones in one message. The incremental sales and the sales system are
// optional and aren't in that check.
void TaskInitWarehouses::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _dynamicModel = container.TryResolve<IGameDynamicModel>();
  _staticModel = container.TryResolve<IGameStaticModel>();
  _buildings = container.TryResolve<IWarehouse<Building>>();
  _characters = container.TryResolve<IWarehouse<Character>>();
  _inventories = container.TryResolve<IWarehouse<Inventory>>();
  _items = container.TryResolve<IWarehouse<Item>>();
  _players = container.TryResolve<IWarehouse<Core::Player>>();
  _arenas = container.TryResolve<IWarehouse<Arena>>();
  _chests = container.TryResolve<IWarehouse<ChestModel>>();
  _progress = container.TryResolve<IWarehouse<framework::Progress>>();
  _statistics = container.TryResolve<IWarehouse<Statistic>>();
  _incrementalSales = container.TryResolve<IncrementalSalesWarehouse>();
  _sales = container.TryResolve<ISalesSystem>();
  _characterFactory = container.TryResolve<CharacterFactoryType>();
  _chestFactory = container.TryResolve<ChestFactory>();
  _buildingFactory = container.TryResolve<Building::Factory>();
  _itemFactory = container.TryResolve<Item::Factory>();
  _inventoryFactory = container.TryResolve<Inventory::Factory>();
}

// The result of Rebuild isn't used: the task completes either way, and a failed rebuild shows only
// in the log.
void TaskInitWarehouses::DoStart() {
  Rebuild();
  Complete();
}

// Returns false before touching any registry if a required service is missing, so the old contents
// stay whole. It starts from empty registries and can therefore be run again, as after a restart.
bool TaskInitWarehouses::Rebuild() {
  std::string missing;
  // Gathers the names into one list, with the separator only before later ones: two missing models
  // give "the dynamic game model, the static game model".
  auto need = [&missing](const auto& service, const char* name) {
    if (!service) missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
  need(_dynamicModel, "the dynamic game model");
  need(_staticModel, "the static game model");
  need(_buildings, "the building registry");
  need(_characters, "the character registry");
  need(_inventories, "the inventory registry");
  need(_items, "the item registry");
  need(_players, "the player registry");
  need(_arenas, "the arena registry");
  need(_chests, "the chest registry");
  need(_progress, "the progress registry");
  need(_statistics, "the statistics registry");
  need(_characterFactory, "the character factory");
  need(_chestFactory, "the chest factory");
  need(_buildingFactory, "the building factory");
  need(_itemFactory, "the item factory");
  need(_inventoryFactory, "the inventory factory");
  if (!missing.empty()) {
    platform::Log::Error("#Warehouses# " + ToString() + " can't rebuild the registries: not bound: " + missing);
    return false;
  }
  IGameDynamicModel& dynamic = *_dynamicModel;
  IGameStaticModel& statics = *_staticModel;

  // Every registry is emptied, the chests' too: a chest kept from before a restart would
  // hold a stale record.
  _buildings->Clear();
  _inventories->Clear();
  _items->Clear();
  _players->Clear();
  _arenas->Clear();
  _chests->Clear();
  _progress->Clear();
  _statistics->Clear();

  Fill<Building>(
      "building", dynamic.Buildings(), *_buildings, [&](const std::string& id) { return dynamic.GetBuilding(id); },
      [&](const std::string& t) { return statics.GetBuilding(t); },
      [&](auto t, auto r) { return _buildingFactory->Create(std::move(t), std::move(r)); });
  Fill<Item>(
      "item", dynamic.Items(), *_items, [&](const std::string& id) { return dynamic.GetItem(id); },
      [&](const std::string& t) { return statics.GetItem(t); },
      [&](auto t, auto r) { return _itemFactory->Create(std::move(t), std::move(r)); });
  // Inventories follow the items, so the entities they refer to are already registered.
  Fill<Inventory>(
      "inventory", dynamic.Inventories(), *_inventories,
      [&](const std::string& id) { return dynamic.GetInventory(id); },
      [&](const std::string& t) { return statics.GetInventory(t); },
      [&](auto t, auto r) { return _inventoryFactory->Create(std::move(t), std::move(r)); });

  // The character registry isn't among those emptied above, because this call clears it itself.
  InitCharacterWarehouse(dynamic, statics, *_characters, *_characterFactory);

  for (const std::string& id : dynamic.Players()) {
    auto player = std::make_shared<Core::Player>();
    player->Init(dynamic.GetPlayer(id));
    // Set before registering, because the player can't take an id from its record.
    player->SetId(id);
    _players->Register(id, std::move(player));
  }
  _players->ResolvePending();

  // Arenas come from the static data alone, so they have a template but no record of a player's
  // own.
  for (const std::string& id : statics.Arenas())
    if (auto arena = statics.GetArena(id)) _arenas->Register(id, std::make_shared<Arena>(std::move(arena)));
  _arenas->ResolveAllReferences();

  // Emptied like the chests: an incremental sale kept from before a restart would hold a
  // stale record.
  if (_incrementalSales) {
    _incrementalSales->Clear();
    for (const std::string& id : dynamic.IncrementalSales())
      if (auto record = dynamic.GetIncrementalSale(id)) {
        // The sale is made empty and tied to its record before it is registered, so the registry
        // doesn't receive one without a record.
        auto sale = std::make_shared<IncrementalSale>();
        sale->AssociateWith(std::move(record));
        _incrementalSales->Register(id, std::move(sale));
      }
    _incrementalSales->ResolvePending();
  }

  // Player chests and free chests go into one registry and differ only in how a record is found.
  // They are registered under the record's own id, so the two kinds share one set of keys. A chest
  // without a record or template is left out without a message.
  auto addChests = [&](const IGameDynamicModel::Ids& ids, auto find) {
    for (const std::string& id : ids) {
      auto record = find(id);
      if (!record) continue;
      auto templateModel = statics.GetChest(record->templateId);
      if (!templateModel) continue;
      auto chest = _chestFactory->Create();
      // The record is passed on without a move, because its id is still needed on the next line.
      chest->Init(record, std::move(templateModel));
      _chests->Register(record->id, std::move(chest));
    }
  };
  addChests(dynamic.PlayerChests(), [&](const std::string& id) { return dynamic.GetPlayerChest(id); });
  addChests(dynamic.FreeChests(), [&](const std::string& id) { return dynamic.GetFreeChest(id); });
  _chests->ResolvePending();

  // Progress entries and statistics, so the quests' goals over them can be met.
  for (const std::string& id : dynamic.Progress())
    if (auto record = dynamic.GetProgressByTemplateId(id))
      _progress->Register(id, std::make_shared<framework::Progress>(record));
  // The ids of the progress list are template ids, and the entries were registered under those, so
  // a lookup goes by template.
  _progress->ResolvePending();
  for (const std::string& id : dynamic.Statistics())
    if (auto record = dynamic.GetStatistic(id)) _statistics->Register(id, std::make_shared<Statistic>(record));
  _statistics->ResolvePending();
  // Comes last, so that the sales system sees the registries already filled.
  if (_sales) _sales->RefreshWarehouses();
  return true;
}

// Works on its arguments alone and not on the task's own services. The listed characters and the
// main character take the same path through InitCharacter.
void TaskInitWarehouses::InitCharacterWarehouse(IGameDynamicModel& gameDynamicModel, IGameStaticModel& gameStaticModel,
                                                IWarehouse<Character>& characterWarehouse,
                                                CharacterFactoryType& characterFactory) {
  characterWarehouse.Clear();
  for (const std::string& id : gameDynamicModel.Characters())
    InitCharacter(gameDynamicModel.GetCharacter(id), gameStaticModel, characterWarehouse, characterFactory);
  // The model keeps an empty main character until a reply fills it: nothing to build then.
  if (auto main = gameDynamicModel.GetMainCharacter(); main && !main->templateId.empty())
    InitCharacter(main, gameStaticModel, characterWarehouse, characterFactory);
  // Waits for the main character too, so that references to it can be resolved.
  characterWarehouse.ResolvePending();
}

// Registers one character under its record's id. A null record is ignored, and an unknown template
// is logged and leaves the character out.
void TaskInitWarehouses::InitCharacter(const std::shared_ptr<CharacterDynamicModel>& dynamicModel,
                                       IGameStaticModel& gameStaticModel, IWarehouse<Character>& characterWarehouse,
                                       CharacterFactoryType& characterFactory) {
  if (!dynamicModel) return;
  auto templateModel = gameStaticModel.GetCharacter(dynamicModel->templateId);
  if (!templateModel) {
    MissingTemplate("character", dynamicModel->id, dynamicModel->templateId);
    return;
  }
  characterWarehouse.Register(dynamicModel->id, characterFactory.Create(std::move(templateModel), dynamicModel));
}

}  // namespace framework
