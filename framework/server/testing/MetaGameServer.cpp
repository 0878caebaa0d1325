/*
 * Answers the building, inventory and item commands of the reference server from state held in
 * memory: an engine for buildings and resources, and maps of inventories and items. The
 * constructor registers the commands. Each request runs under one mutex, is checked, changes the
 * records and ends in Refused or in Done, which writes the touched records and all resources into
 * the reply. SetStaticData clears the engine before loading templates, so it belongs before
 * PutBuilding and SetResources. The registered handlers hold a pointer to this object, which must
 * outlive their use.
 */
#include "framework/server/testing/MetaGameServer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>

#include "framework/server/ErrorCodes.h"

namespace framework::testing {
namespace {

using platform::serial::Json;
using morvane::buildings::BuildingDynamicModel;
using morvane::buildings::BuildingStaticModel;
using morvane::resources::ResourceStaticModel;

// A missing or non-string parameter reads as empty text. The handlers have no separate error for
// that; they go on and look the text up like any other id.
std::string RequestText(const ServerRequest& request, std::string_view key) {
  const Json* value = platform::serial::FindMember(request.parameters, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// A number sent as decimal text or as a JSON number.
std::optional<int64_t> Number(const ServerRequest& request, std::string_view key) {
  const Json* value = platform::serial::FindMember(request.parameters, key);
  if (!value) return std::nullopt;
  if (value->is_number_integer()) return value->get<int64_t>();
  if (!value->is_string()) return std::nullopt;
  const std::string& text = value->get_ref<const std::string&>();
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text has to be one number that fits: "12" and "-3" are read, while "12a", "+12", "
  // 12", empty text and values beyond 64 bits give nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

template <class T>
std::vector<std::shared_ptr<T>> ReadArray(const Json& gameData, std::string_view key) {
  std::vector<std::shared_ptr<T>> records;
  const Json* list = platform::serial::FindMember(gameData, key);
  // A missing or wrongly typed list counts as empty, so game data without that section still
  // loads.
  if (!list || !list->is_array()) return records;
  for (const Json& entry : *list) {
    auto record = std::make_shared<T>();
    // An entry that does not populate is left out and the rest of the list is still read.
    if (platform::serial::Populate(*record, entry).ok()) records.push_back(std::move(record));
  }
  return records;
}

// Swaps the contents of two slots, which may lie in the same inventory. An empty id stands for an
// empty slot, so moving "a" onto a free slot leaves the source slot free.
void Exchange(InventoryDynamicModel& source, int32_t sourceSlot, InventoryDynamicModel& target, int32_t targetSlot) {
  const Slot& from = source.GetSlotByPosition(sourceSlot);
  const Slot& to = target.GetSlotByPosition(targetSlot);
  // Both ids are copied before either slot is written: from and to are references into the
  // inventories, and the first write could change what they show.
  const std::string moved = from.IsNullSlot() ? std::string() : from.itemId;
  const std::string received = to.IsNullSlot() ? std::string() : to.itemId;
  source.SetOrRemoveSlot(sourceSlot, received);
  target.SetOrRemoveSlot(targetSlot, moved);
}

}  // namespace

MetaGameServer::MetaGameServer(ReferenceServer& server) {
  AddBuildingCommands(server);
  AddItemCommands(server);
}

void MetaGameServer::SetStaticData(const Json& gameData) {
  std::lock_guard lock(_mutex);
  _engine.Clear();
  _engine.SetTemplates(ReadArray<BuildingStaticModel>(gameData, "buildings"));
  _engine.resources->InitWithArray(ReadArray<ResourceStaticModel>(gameData, "resources"));
  // Templates of earlier data are dropped, while the inventories and items already put in stay. Of
  // two records with the same id the later one wins.
  _itemTemplates.clear();
  for (auto& record : ReadArray<ItemStaticModel>(gameData, "items")) _itemTemplates[record->id] = record;
  _inventoryTemplates.clear();
  for (auto& record : ReadArray<InventoryStaticModel>(gameData, "inventories")) _inventoryTemplates[record->id] = record;
}

void MetaGameServer::SetMainBuildingTemplate(std::string templateId) {
  std::lock_guard lock(_mutex);
  _mainBuildingTemplate = std::move(templateId);
}

void MetaGameServer::SetResources(const std::map<std::string, int32_t>& amounts) {
  std::lock_guard lock(_mutex);
  // Sets only the resources named in the map; other amounts stay as they are.
  for (const auto& [id, amount] : amounts) _engine.resources->Set(id, amount);
}

void MetaGameServer::PutBuilding(const BuildingDynamicModel& record) {
  std::lock_guard lock(_mutex);
  // The engine gets its own copy, so a test that goes on changing its record does not alter the
  // server's state.
  _engine.SetData({std::make_shared<BuildingDynamicModel>(record)});
}

void MetaGameServer::PutInventory(const InventoryDynamicModel& record) {
  std::lock_guard lock(_mutex);
  _inventories[record.id] = std::make_shared<InventoryDynamicModel>(record);
}

void MetaGameServer::PutItem(const ItemDynamicModel& record) {
  std::lock_guard lock(_mutex);
  _items[record.id] = std::make_shared<ItemDynamicModel>(record);
}

int32_t MetaGameServer::Resource(const std::string& id) const {
  std::lock_guard lock(_mutex);
  return _engine.resources->Get(id);
}

std::shared_ptr<const BuildingDynamicModel> MetaGameServer::Building(const std::string& id) const {
  std::lock_guard lock(_mutex);
  const auto found = _engine.GetData(id);
  // Returns a copy made under the lock: the caller can read it freely while later requests change
  // the original, and changes to it do not reach the server.
  return found ? std::make_shared<BuildingDynamicModel>(*found) : nullptr;
}

std::shared_ptr<const InventoryDynamicModel> MetaGameServer::Inventory(const std::string& id) const {
  std::lock_guard lock(_mutex);
  auto it = _inventories.find(id);
  return it == _inventories.end() ? nullptr : std::make_shared<InventoryDynamicModel>(*it->second);
}

std::shared_ptr<const ItemDynamicModel> MetaGameServer::Item(const std::string& id) const {
  std::lock_guard lock(_mutex);
  auto it = _items.find(id);
  return it == _items.end() ? nullptr : std::make_shared<ItemDynamicModel>(*it->second);
}

// Builds the accepted reply from the ids a handler touched. The caller must hold the lock. The
// resources go under playerKey, which is "player" for building and inventory commands and "model"
// for improving and crafting.
ServerReply MetaGameServer::Done(const Changes& changes, const char* playerKey) const {
  Json members = Json::object();
  platform::serial::AppendMember(members, "message", "ok");
  Json dynamicData = Json::object();
  const auto section = [&](const char* key, const std::vector<std::string>& ids, auto find) {
    // A section without touched ids is left out altogether, not written as an empty object.
    if (ids.empty()) return;
    Json records = Json::object();
    for (const std::string& id : ids)
      if (const auto record = find(id)) platform::serial::AppendMember(records, id, platform::serial::Write(*record));
    platform::serial::AppendMember(dynamicData, key, std::move(records));
  };
  section("buildings", changes.buildings, [&](const std::string& id) { return _engine.GetData(id); });
  section("inventories", changes.inventories, [&](const std::string& id) {
    auto it = _inventories.find(id);
    return it == _inventories.end() ? nullptr : it->second;
  });
  section("items", changes.items, [&](const std::string& id) {
    auto it = _items.find(id);
    return it == _items.end() ? nullptr : it->second;
  });
  platform::serial::AppendMember(members, "dynamicData", std::move(dynamicData));
  Json resources = Json::object();
  // Lists each resource the engine holds, not only those the command changed.
  for (const auto& [id, amount] : _engine.resources->resources) platform::serial::AppendMember(resources, id, amount);
  Json player = Json::object();
  platform::serial::AppendMember(player, "resources", std::move(resources));
  platform::serial::AppendMember(members, playerKey, std::move(player));
  return ServerReply::Ok(std::move(members));
}

// ---- Buildings ----

void MetaGameServer::AddBuildingCommands(ReferenceServer& server) {
  // The frame around each building command: read the time, advance the engine, run the operation,
  // then report the building or the refusal. An operation gets the id by reference and may replace
  // it, and it may fill in a collected amount.
  const auto add = [&](const std::string& command, auto operation) {
    server.AddCommand(
        command,
        [this, operation, command](const ServerRequest& request, ReferenceServer&) {
          std::lock_guard lock(_mutex);
          const auto time = Number(request, "Time");
          // Without a readable "Time" the request is refused before the engine is touched.
          if (!time) return Refused(ErrorCodes::BadParameters);
          // The engine's clock is moved first, so that the operation is judged at the time the
          // request names.
          _engine.UpdateTime(*time);
          std::string id = RequestText(request, "Id");
          int32_t collected = 0;
          if (!operation(id, request, collected)) {
            // The engine leaves the reason in its last operation; the general code serves when
            // there is none.
            const auto record = _engine.lastOperation;
            return Refused(record ? record->errorCode : ErrorCodes::BuildingsInvalidOperation);
          }
          // The id is read after the operation, so the reply names the building the operation
          // worked on even where it replaced the one requested.
          ServerReply reply = Done(Changes{{id}, {}, {}}, "player");
          if (command == "BuildingService/Collect")
            platform::serial::AppendMember(reply.members, "productionValue", collected);
          platform::serial::AppendMember(reply.members, "buildingId", id);
          return reply;
        },
        true);
  };
  // The level a level-up aims at: a building at level 2 gives 3. An unknown id gives 0 and is left
  // to the engine's Build call to judge.
  const auto nextLevel = [this](const std::string& id) {
    const auto record = _engine.GetData(id);
    return record ? record->level + 1 : 0;
  };
  add("BuildingService/Create", [this](std::string& id, const ServerRequest& request, int32_t&) {
    return _engine.Create(id, RequestText(request, "templateId"));
  });
  add("BuildingService/CreateInstantly", [this](std::string& id, const ServerRequest& request, int32_t&) {
    return _engine.CreateInstantly(id, RequestText(request, "templateId"));
  });
  add("BuildingService/CreateMainBuilding", [this](std::string& id, const ServerRequest&, int32_t&) {
    // The request's own id is overwritten: the main building has a fixed id in the engine, and its
    // template comes from SetMainBuildingTemplate, not from the request.
    id = _engine.main_building_id;
    return _engine.Create(id, _mainBuildingTemplate);
  });
  add("BuildingService/LevelUp", [this, nextLevel](std::string& id, const ServerRequest&, int32_t&) {
    return _engine.Build(id, nextLevel(id));
  });
  add("BuildingService/LevelUpInstantly", [this, nextLevel](std::string& id, const ServerRequest&, int32_t&) {
    return _engine.BuildInstantly(id, nextLevel(id));
  });
  add("BuildingService/CancelLevelUp",
      [this](std::string& id, const ServerRequest&, int32_t&) { return _engine.CancelBuild(id); });
  add("BuildingService/FinishLevelUp",
      [this](std::string& id, const ServerRequest&, int32_t&) { return _engine.FinishBuild(id); });
  add("BuildingService/FinishLevelUpInstantly",
      [this](std::string& id, const ServerRequest&, int32_t&) { return _engine.FinishBuildInstantly(id); });
  // The template's produce_when_full picks the engine's production method. A building that is
  // unknown or has no template takes the combined one.
  const auto produce = [this](const std::string& id) {
    const auto record = _engine.GetData(id);
    const auto found = record ? _engine.GetTemplate(record->templateId) : nullptr;
    if (found && found->produce_when_full) return _engine.ProduceResources(id);
    return _engine.ProduceCombinedResources(id);
  };
  add("BuildingService/Produce", [this, produce](std::string& id, const ServerRequest&, int32_t&) {
    // The result of producing is not looked at: the command succeeds for any building the engine
    // knows, even if nothing was produced.
    produce(id);
    return _engine.GetData(id) != nullptr;
  });
  add("BuildingService/Collect", [this, produce](std::string& id, const ServerRequest&, int32_t& collected) {
    if (!_engine.GetData(id)) {
      _engine.CollectResources(id);  // writes the refusal
      return false;
    }
    // Production is brought up to the request's time before collecting, so the amount handed over
    // includes what has accrued until then.
    produce(id);
    // The amount travels back through the reference and becomes "productionValue" in the reply.
    collected = _engine.CollectResources(id);
    return true;
  });
  add("BuildingService/Boost",
      [this](std::string& id, const ServerRequest&, int32_t&) { return _engine.BoostProduction(id); });
}

// ---- Inventories and items ----

void MetaGameServer::AddItemCommands(ReferenceServer& server) {
  // The lock is taken here, around the member function, so the handlers below run with it held and
  // must not take it themselves.
  const auto add = [&](const char* command, ServerReply (MetaGameServer::*handler)(const ServerRequest&)) {
    server.AddCommand(
        command,
        [this, handler](const ServerRequest& request, ReferenceServer&) {
          std::lock_guard lock(_mutex);
          return (this->*handler)(request);
        },
        true);
  };
  add("InventoryService/Swap", &MetaGameServer::Swap);
  add("InventoryService/Move", &MetaGameServer::Move);
  add("InventoryService/Remove", &MetaGameServer::Remove);
  add("ItemService/ImproveItem", &MetaGameServer::Improve);
  add("Item/Craft", &MetaGameServer::Craft);
}

ServerReply MetaGameServer::Swap(const ServerRequest& request) {
  const std::string id = RequestText(request, "dynamicInventoryId");
  auto it = _inventories.find(id);
  const auto source = Number(request, "sourceSlotId");
  const auto target = Number(request, "targetSlotId");
  if (it == _inventories.end()) return Refused(ErrorCodes::InventoryInvalidInstanceId);
  // Only the source slot has to be filled. A free target is accepted, and the swap then amounts to
  // a move.
  if (!source || !target || it->second->GetSlotByPosition(static_cast<int32_t>(*source)).IsNullSlot())
    return Refused(ErrorCodes::InventoryInvalidSlot);
  Exchange(*it->second, static_cast<int32_t>(*source), *it->second, static_cast<int32_t>(*target));
  return Done(Changes{{}, {id}, {}}, "player");
}

// Works between two inventories by exchange: an item already in the target slot is not overwritten
// but goes back to the source slot.
ServerReply MetaGameServer::Move(const ServerRequest& request) {
  const std::string sourceId = RequestText(request, "dynamicInventoryId");
  const std::string targetId = RequestText(request, "targetInventoryId");
  auto source = _inventories.find(sourceId);
  auto target = _inventories.find(targetId);
  const auto sourceSlot = Number(request, "sourceSlotId");
  const auto targetSlot = Number(request, "targetSlotId");
  // Both ids are checked before either iterator is followed.
  if (source == _inventories.end() || target == _inventories.end())
    return Refused(ErrorCodes::InventoryInvalidInstanceId);
  if (!sourceSlot || !targetSlot || source->second->GetSlotByPosition(static_cast<int32_t>(*sourceSlot)).IsNullSlot())
    return Refused(ErrorCodes::InventoryInvalidSlot);
  Exchange(*source->second, static_cast<int32_t>(*sourceSlot), *target->second, static_cast<int32_t>(*targetSlot));
  // Both inventories changed, so both go into the reply.
  return Done(Changes{{}, {sourceId, targetId}, {}}, "player");
}

ServerReply MetaGameServer::Remove(const ServerRequest& request) {
  const std::string inventoryId = RequestText(request, "dynamicInventoryId");
  const std::string itemId = RequestText(request, "dynamicItemId");
  const auto quantity = Number(request, "quantity");
  auto inventory = _inventories.find(inventoryId);
  if (inventory == _inventories.end()) return Refused(ErrorCodes::InventoryInvalidInstanceId);
  // The slot is found by the item's id, and the quantity is kept on the item record, not in the
  // slot; both must exist for the removal to go on.
  const Slot& slot = inventory->second->GetSlotByItemId(itemId);
  auto item = _items.find(itemId);
  if (slot.IsNullSlot() || item == _items.end()) return Refused(ErrorCodes::InventoryInvalidSlot);
  // From a stack of 5, removing 5 is allowed, while 6, 0, a negative or an unreadable quantity is
  // refused.
  if (!quantity || *quantity <= 0 || item->second->quantity < *quantity) return Refused(ErrorCodes::ItemsNoQuantity);
  item->second->quantity -= static_cast<int32_t>(*quantity);
  if (item->second->quantity == 0) {
    // An emptied stack loses its slot and then its record. The reply therefore names only the
    // inventory, as there is no item left to write.
    inventory->second->RemoveSlot(slot.position);
    _items.erase(item);
    return Done(Changes{{}, {inventoryId}, {}}, "player");
  }
  return Done(Changes{{}, {inventoryId}, {itemId}}, "player");
}

// Finds the item of a template in slot order. The first stack with something in it wins; a used-up
// one is returned only when there is no better. Callers can so tell "no such item" (null) from
// "not enough": quantities 0 and 4 give the stack of 4, a lone 0 gives that empty stack.
std::shared_ptr<ItemDynamicModel> MetaGameServer::ItemOfTemplate(const InventoryDynamicModel& inventory,
                                                                 const std::string& templateId) const {
  std::shared_ptr<ItemDynamicModel> last;
  for (const Slot& slot : inventory.slots) {
    // Slots that are empty or name an item without a record find nothing here and are passed over.
    auto it = _items.find(slot.itemId);
    if (it == _items.end() || it->second->templateId != templateId) continue;
    if (it->second->quantity > 0) return it->second;
    last = it->second;
  }
  return last;
}

ServerReply MetaGameServer::Improve(const ServerRequest& request) {
  const std::string itemId = RequestText(request, "Id");
  auto item = _items.find(itemId);
  if (item == _items.end()) return Refused(ErrorCodes::ItemsInvalidInstanceId);
  auto templateModel = _itemTemplates.find(item->second->templateId);
  if (templateModel == _itemTemplates.end()) return Refused(ErrorCodes::ItemsInvalidOperation);
  // The materials come from the inventory that holds the item.
  std::string inventoryId;
  for (const auto& [id, inventory] : _inventories)
    if (!inventory->GetSlotByItemId(itemId).IsNullSlot()) inventoryId = id;
  if (inventoryId.empty()) return Refused(ErrorCodes::InventoryInvalidInstanceId);
  const ItemStaticModel& t = *templateModel->second;
  // Each material needs an amount at the same index; a shorter amount list would be read past its
  // end in the loop below.
  if (t.crafting_materials.empty() || t.crafting_amount.size() < t.crafting_materials.size())
    return Refused(ErrorCodes::ItemsInvalidOperation);
  Changes changes{{}, {inventoryId}, {itemId}};
  // Checking and taking are separate passes, so a refusal changes nothing. With 5 of the first
  // material (3 needed) and 1 of the second (2 needed), the call is refused and the first is still
  // at 5.
  std::vector<std::pair<std::shared_ptr<ItemDynamicModel>, int32_t>> take;
  for (std::size_t i = 0; i < t.crafting_materials.size(); ++i) {
    auto material = ItemOfTemplate(*_inventories[inventoryId], t.crafting_materials[i]);
    if (!material) return Refused(ErrorCodes::ItemsSourceItemNotFound);
    if (material->quantity < t.crafting_amount[i]) return Refused(ErrorCodes::ItemsCraftingInsufficientItems);
    take.emplace_back(material, t.crafting_amount[i]);
  }
  for (auto& [material, amount] : take) {
    // A material that reaches 0 keeps its slot and its record here, unlike in Craft, and the reply
    // shows it with quantity 0.
    material->quantity -= amount;
    changes.items.push_back(material->id);
  }
  // Improving costs materials only; no resource is charged.
  item->second->level += 1;
  return Done(changes, "model");
}

// The lowest position that is free and whose group accepts the item, or -1 when there is none or
// the inventory's template is unknown or has no size.
int32_t MetaGameServer::FreeSlotFor(const InventoryDynamicModel& inventory, const ItemStaticModel& item) const {
  auto found = _inventoryTemplates.find(inventory.templateId);
  if (found == _inventoryTemplates.end() || found->second->size.empty()) return -1;
  const InventoryStaticModel& t = *found->second;
  // The number of slots is the last entry of the template's size list.
  for (int32_t i = 0; i < t.size.back(); ++i) {
    if (t.slot_groups.empty()) return -1;
    // Positions beyond the group list use its last group: with two groups, position 0 takes the
    // first and positions 1, 2, 3 and so on take the second.
    const std::string group = Upper(t.slot_groups[std::min<std::size_t>(static_cast<std::size_t>(i), t.slot_groups.size() - 1)]);
    // Group and categories are compared in upper case, so their spelling in the data may differ in
    // case; "ALL" accepts any item.
    const bool accepts = group == "ALL" || std::any_of(item.categories.begin(), item.categories.end(),
                                                       [&](const std::string& c) { return Upper(c) == group; });
    const Slot& slot = inventory.GetSlotByPosition(i);
    if (accepts && (slot.IsNullSlot() || slot.itemId.empty())) return i;
  }
  return -1;
}

ServerReply MetaGameServer::Craft(const ServerRequest& request) {
  const std::string templateId = RequestText(request, "item");
  const std::string itemId = RequestText(request, "dynamic_id");
  const std::string inventoryId = RequestText(request, "craft_inventory");
  auto templateModel = _itemTemplates.find(templateId);
  auto inventory = _inventories.find(inventoryId);
  if (templateModel == _itemTemplates.end()) return Refused(ErrorCodes::ItemsInvalidOperation);
  if (inventory == _inventories.end()) return Refused(ErrorCodes::InventoryInvalidInstanceId);
  const ItemStaticModel& t = *templateModel->second;
  // The price is only compared here. It is charged further down, once the materials have been
  // checked too, so a refused craft costs nothing.
  if (_engine.resources->Get(t.crafting_currency) < t.crafting_cost)
    return Refused(ErrorCodes::ItemsCraftingNotEnoughResources);
  if (t.crafting_materials.empty() || t.crafting_amount.size() < t.crafting_materials.size())
    return Refused(ErrorCodes::ItemsInvalidOperation);
  Changes changes{{}, {inventoryId}, {}};
  // Collected first and taken later, as in Improve: each refusal below must come before the first
  // change.
  std::vector<std::pair<std::shared_ptr<ItemDynamicModel>, int32_t>> take;
  for (std::size_t i = 0; i < t.crafting_materials.size(); ++i) {
    auto material = ItemOfTemplate(*inventory->second, t.crafting_materials[i]);
    if (!material) return Refused(ErrorCodes::ItemsSourceItemNotFound);
    if (material->quantity < t.crafting_amount[i]) return Refused(ErrorCodes::ItemsCraftingInsufficientItems);
    take.emplace_back(material, t.crafting_amount[i]);
  }
  // From here on nothing is refused, so the charge, the materials and the new item go through
  // together.
  _engine.resources->Set(t.crafting_currency, _engine.resources->Get(t.crafting_currency) - t.crafting_cost);
  for (auto& [material, amount] : take) {
    material->quantity -= amount;
    // A used-up stack gives up its slot, which the crafted item may then take. Its record stays in
    // _items, so the reply can still show it with quantity 0.
    if (material->quantity == 0) inventory->second->RemoveSlot(inventory->second->GetSlotByItemId(material->id).position);
    changes.items.push_back(material->id);
  }
  // Looked up after the materials are taken, so it sees the inventory without the stacks just used
  // up. If the template is already held, that stack grows by one and the reply carries its id, not
  // the requested "dynamic_id".
  if (auto held = ItemOfTemplate(*inventory->second, templateId)) {
    held->quantity += 1;
    changes.items.push_back(held->id);
  } else {
    auto made = std::make_shared<ItemDynamicModel>();
    // A new item takes the id the request chose, so caller and server know it by the same name.
    made->id = itemId;
    made->templateId = templateId;
    made->quantity = 1;
    made->inventory = inventoryId;
    _items[itemId] = made;
    // The template's categories decide the slot, and the search comes after used-up materials have
    // left theirs.
    const int32_t slot = FreeSlotFor(*inventory->second, t);
    if (slot >= 0) inventory->second->SetSlot(slot, itemId);
    changes.items.push_back(itemId);
  }
  return Done(changes, "model");
}

}  // namespace framework::testing
