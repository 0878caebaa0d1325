/*
 * Carries out item operations in one pattern: look up the objects, refuse bad input with an error
 * code, create the server call, change the local models, fill the call and send it. The call is
 * created before the first change, so a missing CallFactory refuses the operation with nothing
 * altered. For moves, swaps and removals the reply handler compares the dynamic model's records
 * with values captured at the time of the local change; improving and crafting pass the server's
 * answer to a callback instead. The Validate methods change nothing and compare a caller's figures
 * with the local models.
 */
#include "framework/meta/items/ItemSystem.h"

#include <algorithm>
#include <cctype>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/util/RandomIdGenerator.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/meta/CallCraftItem.h"
#include "framework/server/meta/CallImproveItem.h"
#include "framework/server/meta/CallMove.h"
#include "framework/server/meta/CallRemove.h"
#include "framework/server/meta/CallSwap.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace framework {
namespace {

// The number of entries in CategoriesAllowed serves as the slot count: an inventory with four
// entries accepts positions 0 to 3. The sign is tested before the cast, because a negative int32_t
// would turn into a huge unsigned number.
bool ValidPosition(const Inventory& inventory, int32_t position) {
  if (position >= 0 && static_cast<std::size_t>(position) < inventory.CategoriesAllowed().size()) return true;
  platform::Log::Error("#ItemSystem# Inventory " + inventory.Id() + " has no slot " + std::to_string(position));
  return false;
}

// The cast to unsigned char is required: std::tolower has undefined behaviour for negative values,
// which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// A service that cannot be resolved does not stop the injection. The methods test each pointer
// before using it, so an absence shows up later as a refusal, for example NotImplemented without a
// CallFactory or InventoryInvalidInstanceId without the inventory warehouse.
void ItemSystem::Inject(platform::di::Container& container) {
  _staticModel = container.TryResolve<IGameStaticModel>();
  _dynamicModel = container.TryResolve<IGameDynamicModel>();
  _items = container.TryResolve<IWarehouse<Item>>();
  _inventories = container.TryResolve<IWarehouse<Inventory>>();
  _bus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _serverTime = container.TryResolve<ServerTimeController>();
  _calls = container.TryResolve<CallFactory>();
  _itemFactory = container.TryResolve<Item::Factory>();
  _user = container.TryResolve<UserController>();
}

// Yields 0 when there is no ServerTimeController, so calls are still sent, with 0 as their time.
int64_t ItemSystem::Now() const { return _serverTime ? _serverTime->GetServerTimestamp() : 0; }

// Serves both refused calls and accepted calls whose result disagrees. In the second case the
// event carries whatever code the call holds, so the event itself is the signal and not a
// particular code.
void ItemSystem::PostSyncError(const CallBase& call) const {
  if (_bus) _bus->Notify(SyncErrorEvent(call.errorCode));
}

// The choice matters because the two calls differ: CallSwap is given a single inventory id, while
// CallMove is given a source and a target.
int32_t ItemSystem::MoveOrSwap(const std::string& sourceInventoryId, int32_t sourceSlotId,
                               const std::string& targetInventoryId, int32_t targetSlotId) {
  if (sourceInventoryId == targetInventoryId) return Swap(sourceInventoryId, sourceSlotId, targetSlotId);
  return Move(sourceInventoryId, sourceSlotId, targetInventoryId, targetSlotId);
}

// Reads the dynamic model's records, which is where a reply's data ends up, and not the Inventory
// objects. An empty expected id means the slot must be free. After moving "s1" from slot 0 to a
// free slot 3, the source must match "" and the target "s1".
bool ItemSystem::ValidateSlots(const std::string& sourceInventoryId, int32_t sourceSlotId,
                               const std::string& expectedAtSource, const std::string& targetInventoryId,
                               int32_t targetSlotId, const std::string& expectedAtTarget) const {
  if (!_dynamicModel) return false;
  const auto source = _dynamicModel->GetInventory(sourceInventoryId);
  const auto target = _dynamicModel->GetInventory(targetInventoryId);
  if (!source || !target) return false;
  const auto holds = [](const InventoryDynamicModel& record, int32_t position, const std::string& expected) {
    const Slot& slot = record.GetSlotByPosition(position);
    // A free slot may be a null slot or one with an empty item id; both count. When an item is
    // expected, IsNullSlot is tested first so that a null slot cannot match by its id.
    return expected.empty() ? slot.IsNullSlot() || slot.itemId.empty() : !slot.IsNullSlot() && slot.itemId == expected;
  };
  return holds(*source, sourceSlotId, expectedAtSource) && holds(*target, targetSlotId, expectedAtTarget);
}

// Exchanges two slots of one inventory. The source must hold an item with a positive quantity; the
// target may be free, in which case the swap is a plain relocation.
int32_t ItemSystem::Swap(const std::string& inventoryId, int32_t sourceSlotId, int32_t targetSlotId) {
  const auto inventory = _inventories ? _inventories->Find(inventoryId) : nullptr;
  if (!inventory || !inventory->Data) return ErrorCodes::InventoryInvalidInstanceId;
  if (!ValidPosition(*inventory, sourceSlotId) || !ValidPosition(*inventory, targetSlotId))
    return ErrorCodes::InventoryInvalidSlot;
  const auto sourceItem = inventory->GetItemBySlotPosition(sourceSlotId);
  if (!sourceItem) return ErrorCodes::InventoryInvalidSlot;
  if (sourceItem->Quantity() <= 0) return ErrorCodes::ItemsNoQuantity;
  auto call = _calls ? _calls->Create<CallSwap>() : nullptr;
  if (!call) return ErrorCodes::NotImplemented;

  const auto targetItem = inventory->GetItemBySlotPosition(targetSlotId);
  // Both ids are copied before either slot is written, since the first write replaces what the
  // source slot held. The reply handler also needs them after this method has returned, so it
  // captures them by value.
  const std::string sourceId = sourceItem->Id();
  const std::string targetId = targetItem ? targetItem->Id() : std::string();
  // An empty targetId, from a free target, clears the source slot.
  inventory->SetOrRemoveSlot(sourceSlotId, targetId);
  inventory->SetOrRemoveSlot(targetSlotId, sourceId);

  call->SourceInventoryId(inventoryId);
  call->SoruceSlotID(sourceSlotId);
  call->TargetSlotID(targetSlotId);
  call->Time(Now());
  call->Call(
      [this, inventoryId, sourceSlotId, targetSlotId, sourceId, targetId](CallBase& reply) {
        // The expectations are crossed: the source slot should now hold what the target held, and
        // the other way round.
        if (!ValidateSlots(inventoryId, sourceSlotId, targetId, inventoryId, targetSlotId, sourceId))
          PostSyncError(reply);
      },
      [this](CallBase& reply) { PostSyncError(reply); });
  return ErrorCodes::ItemsNone;
}

// Exchanges slots across two inventories with the same sequence as Swap. Both inventories and both
// positions are checked before anything is written, so a refusal cannot leave one side changed.
int32_t ItemSystem::Move(const std::string& sourceInventoryId, int32_t sourceSlotId,
                         const std::string& targetInventoryId, int32_t targetSlotId) {
  const auto source = _inventories ? _inventories->Find(sourceInventoryId) : nullptr;
  const auto target = _inventories ? _inventories->Find(targetInventoryId) : nullptr;
  if (!source || !target || !source->Data || !target->Data) return ErrorCodes::InventoryInvalidInstanceId;
  if (!ValidPosition(*source, sourceSlotId) || !ValidPosition(*target, targetSlotId))
    return ErrorCodes::InventoryInvalidSlot;
  const auto moved = source->GetItemBySlotPosition(sourceSlotId);
  if (!moved) return ErrorCodes::InventoryInvalidSlot;
  if (moved->Quantity() <= 0) return ErrorCodes::ItemsNoQuantity;
  auto call = _calls ? _calls->Create<CallMove>() : nullptr;
  if (!call) return ErrorCodes::NotImplemented;

  // A plain exchange of the two slots: stacking onto an item of the same template here
  // would count the moved quantity twice once the slots are exchanged.
  const auto received = target->GetItemBySlotPosition(targetSlotId);
  const std::string movedId = moved->Id();
  const std::string receivedId = received ? received->Id() : std::string();
  source->SetOrRemoveSlot(sourceSlotId, receivedId);
  target->SetOrRemoveSlot(targetSlotId, movedId);

  call->SourceInventoryId(sourceInventoryId);
  call->SoruceSlotID(sourceSlotId);
  call->TargetInventoryId(targetInventoryId);
  call->TargetSlotID(targetSlotId);
  call->Time(Now());
  call->Call(
      [this, sourceInventoryId, sourceSlotId, targetInventoryId, targetSlotId, movedId, receivedId](CallBase& reply) {
        // Passes receivedId for the source and movedId for the target, so an item that turned up
        // anywhere else in the reply's data is reported.
        if (!ValidateSlots(sourceInventoryId, sourceSlotId, receivedId, targetInventoryId, targetSlotId, movedId))
          PostSyncError(reply);
      },
      [this](CallBase& reply) { PostSyncError(reply); });
  return ErrorCodes::ItemsNone;
}

// Takes part of a stack or the whole stack. Removing 2 of 5 leaves the item in its slot with 3;
// removing 5 of 5 clears the slot.
int32_t ItemSystem::Remove(const std::string& inventoryId, int32_t slotId, int32_t quantity) {
  const auto inventory = _inventories ? _inventories->Find(inventoryId) : nullptr;
  if (!inventory || !inventory->Data) return ErrorCodes::InventoryInvalidInstanceId;
  const auto item = inventory->GetItemBySlotPosition(slotId);
  if (!item) return ErrorCodes::InventoryInvalidSlot;
  if (quantity <= 0 || item->Quantity() < quantity) return ErrorCodes::ItemsNoQuantity;
  auto call = _calls ? _calls->Create<Calls::CallRemove>() : nullptr;
  if (!call) return ErrorCodes::NotImplemented;

  const std::string itemId = item->Id();
  // Stays 0 only when the whole stack goes: the check above guarantees that a partial removal
  // leaves at least 1. The reply handler relies on this to tell the two cases apart.
  int32_t left = 0;
  if (quantity == item->Quantity()) {
    inventory->RemoveSlot(slotId);
  } else {
    left = item->Quantity() - quantity;
    item->SetQuantity(left);
  }

  call->SourceInventoryId(inventoryId);
  call->ItemId(itemId);
  call->Quantity(quantity);
  call->Time(Now());
  call->Call(
      [this, inventoryId, slotId, itemId, left](CallBase& reply) {
        const auto record = _dynamicModel ? _dynamicModel->GetInventory(inventoryId) : nullptr;
        bool agrees = record != nullptr;
        if (agrees) {
          const Slot& slot = record->GetSlotByPosition(slotId);
          // For a whole stack the slot must be free. For a part, the same item must still be there
          // with exactly the computed remainder: with 3 expected, a record that says 7 raises the
          // sync error.
          if (left == 0) {
            agrees = slot.IsNullSlot() || slot.itemId.empty();
          } else {
            const auto itemRecord = _dynamicModel->GetItem(itemId);
            agrees = !slot.IsNullSlot() && slot.itemId == itemId && itemRecord && itemRecord->quantity == left;
          }
        }
        if (!agrees) PostSyncError(reply);
      },
      [this](CallBase& reply) { PostSyncError(reply); });
  return ErrorCodes::ItemsNone;
}

// Matches each material name with an item in the inventory and adds up what is needed per item. It
// changes no quantity, so callers can refuse on its answer and subtract only after it succeeds. On
// a refusal, needs may be partly filled and must not be used.
int32_t ItemSystem::CheckMaterials(const ItemStaticModel& templateModel, const Inventory& inventory,
                                   std::vector<Need>& needs) const {
  const auto& materials = templateModel.crafting_materials;
  const auto& amounts = templateModel.crafting_amount;
  // A first material containing "none", in upper or lower case, marks a template that cannot be
  // made from materials, just as an empty list does.
  if (materials.empty() || Lower(materials.front()).find("none") != std::string::npos)
    return ErrorCodes::ItemsInvalidOperation;
  if (amounts.size() < materials.size()) {
    platform::Log::Error("#ItemSystem# Item template " + templateModel.id + " has " + std::to_string(amounts.size()) +
                         " crafting amounts for " + std::to_string(materials.size()) + " materials");
    return ErrorCodes::ItemsInvalidOperation;
  }
  needs.clear();
  for (std::size_t i = 0; i < materials.size(); ++i) {
    if (amounts[i] < 0) return ErrorCodes::ItemsInvalidOperation;
    auto item = inventory.GetitemByTemplate(materials[i]);
    if (!item) return ErrorCodes::ItemsSourceItemNotFound;
    auto same = std::find_if(needs.begin(), needs.end(), [&](const Need& need) { return need.item == item; });
    if (same == needs.end()) same = needs.insert(needs.end(), Need{item, 0});
    // Compares with what earlier entries left over. With 3 ore and the entries ore 2 and ore 2,
    // the first passes and the second is refused, as 2 is more than 3 - 2. Subtracting here also
    // avoids overflowing a sum of two large amounts.
    if (amounts[i] > item->Quantity() - same->amount) return ErrorCodes::ItemsCraftingInsufficientItems;
    same->amount += amounts[i];
  }
  return ErrorCodes::ItemsNone;
}

// Consumes the materials and raises the level before the server has answered. The success handler
// compares no records; it just reports true.
int32_t ItemSystem::ImproveItem(const std::string& itemId, const std::shared_ptr<Inventory>& resourcesInventory,
                                Answer callback) {
  const auto item = _items && !itemId.empty() ? _items->Find(itemId) : nullptr;
  if (!item || !item->Template || !item->Data) return ErrorCodes::ItemsInvalidInstanceId;
  if (!resourcesInventory) return ErrorCodes::InventoryInvalidInstanceId;
  std::vector<Need> needs;
  if (const int32_t refused = CheckMaterials(*item->Template, *resourcesInventory, needs);
      refused != ErrorCodes::ItemsNone)
    return refused;
  auto call = _calls ? _calls->Create<CallImproveItem>() : nullptr;
  if (!call) return ErrorCodes::NotImplemented;

  // A material used up to 0 keeps its slot here, unlike in doCraftItem, which takes it out of the
  // inventory.
  for (const Need& need : needs) need.item->SetQuantity(need.item->Quantity() - need.amount);
  item->LevelUp();

  call->DynamicItemId(itemId);
  call->Time(Now());
  call->Call(
      [callback](CallBase&) {
        if (callback) callback(true);
      },
      [this, callback](CallBase& reply) {
        if (callback) callback(false);
        PostSyncError(reply);
      });
  return ErrorCodes::ItemsNone;
}

int32_t ItemSystem::CraftItem(const std::shared_ptr<Item>& item, const std::shared_ptr<Inventory>& resorucesInventory,
                              Answer OnFinish, int32_t quantity) {
  if (!item) return ErrorCodes::ItemsInvalidInstanceId;
  return doCraftItem(item->Id(), item->TemplateId(), resorucesInventory, std::move(OnFinish), quantity);
}

int32_t ItemSystem::CraftItem(const std::string& templateId, const std::shared_ptr<Inventory>& resorucesInventory,
                              Answer OnFinish, int32_t quantity) {
  const auto held = resorucesInventory ? resorucesInventory->GetitemByTemplate(templateId) : nullptr;
  return doCraftItem(held ? held->Id() : std::string(), templateId, resorucesInventory, std::move(OnFinish), quantity);
}

// Both CraftItem overloads end here. An itemId found in the warehouse selects that instance and
// its own template; an empty or unknown id falls back to templateId and leads to a new instance.
// Currency is checked before materials, so a player short of both gets the currency code.
int32_t ItemSystem::doCraftItem(const std::string& itemId, const std::string& templateId,
                                const std::shared_ptr<Inventory>& resourcesInventory, Answer OnFinish,
                                int32_t quantity) {
  if (!resourcesInventory) return ErrorCodes::InventoryInvalidInstanceId;
  std::shared_ptr<Item> instance = _items && !itemId.empty() ? _items->Find(itemId) : nullptr;
  std::shared_ptr<const ItemStaticModel> templateModel =
      instance && instance->Template ? instance->Template : (_staticModel ? _staticModel->GetItem(templateId) : nullptr);
  if (!templateModel) {
    platform::Log::Error("#ItemSystem# No item template " + templateId + " to craft");
    return ErrorCodes::ItemsInvalidOperation;
  }
  // A negative cost would add currency when it is negated further down.
  if (templateModel->crafting_cost < 0) return ErrorCodes::ItemsInvalidOperation;
  const std::string& currency = templateModel->crafting_currency;
  const int32_t cost = templateModel->crafting_cost;
  // Without a UserController the balance counts as 0, so just templates that cost nothing pass.
  if ((_user ? _user->GetResourceAmount(currency) : 0) < cost) return ErrorCodes::ItemsCraftingNotEnoughResources;
  std::vector<Need> needs;
  if (const int32_t refused = CheckMaterials(*templateModel, *resourcesInventory, needs);
      refused != ErrorCodes::ItemsNone)
    return refused;
  auto call = _calls ? _calls->Create<CallCraftItem>() : nullptr;
  if (!call) return ErrorCodes::NotImplemented;

  // Every check has passed: only now is a new instance made and stored.
  if (!instance) {
    instance = CreateNewItem(templateModel->id);
    if (_dynamicModel) _dynamicModel->SetItem(instance->Id(), instance->Data);
    if (_items) _items->Register(instance->Id(), instance);
  }
  if (_user && cost != 0) _user->AddResourceAmount(currency, -cost);
  // Materials go before the crafted item is stored, so a slot freed by a used-up material can take
  // the result. The amount test keeps an item that was already at 0 and of which nothing was
  // needed.
  for (const Need& need : needs) {
    need.item->SetQuantity(need.item->Quantity() - need.amount);
    if (need.item->Quantity() == 0 && need.amount > 0) resourcesInventory->Remove(*need.item);
  }
  if (resourcesInventory->CanStoreItem(instance.get())) resourcesInventory->AddItem(instance);

  call->Time(Now());
  call->StaticItemId(templateModel->id);
  call->DynamicItemId(instance->Id());
  call->TargetInventory(resourcesInventory->Id());
  call->Quantity(quantity);
  call->Call(
      [OnFinish](CallBase&) {
        if (OnFinish) OnFinish(true);
      },
      [this, OnFinish](CallBase& reply) {
        // The sync error goes out before the answer; ImproveItem does these two steps in the
        // opposite order, and callers can observe the difference.
        PostSyncError(reply);
        if (OnFinish) OnFinish(false);
      });
  return ErrorCodes::ItemsNone;
}

std::shared_ptr<Item> ItemSystem::CreateNewItem(const std::string& templateId) {
  auto record = std::make_shared<ItemDynamicModel>();
  record->templateId = templateId;
  // Draws ids until the dynamic model knows none of that name. The caller has to store the item
  // there for later draws to avoid its id.
  do {
    record->id = RandomIdGenerator::GenerateNewId();
  } while (_dynamicModel && _dynamicModel->GetItem(record->id));
  std::shared_ptr<const ItemStaticModel> templateModel = _staticModel ? _staticModel->GetItem(templateId) : nullptr;
  std::shared_ptr<Item> item = _itemFactory ? _itemFactory->Create(templateModel, record) : std::make_shared<Item>();
  // Init gives the item its template and record also when no factory was resolved and a default
  // Item was made. The quantity is set after that, once there is a record behind it.
  item->Init(templateModel, record);
  item->SetQuantity(1);
  return item;
}

// Compares the caller's figure with the full quantity held, not with the recipe's amount: with 5
// ore in the inventory and a recipe for 2, the map must say 5. Entries for items that are not
// materials are ignored.
bool ItemSystem::MaterialsMatch(const ItemStaticModel& templateModel, const Materials& usedMaterials,
                                const Inventory& inventory, bool logMismatch) const {
  for (const std::string& material : templateModel.crafting_materials) {
    const auto item = inventory.GetitemByTemplate(material);
    const auto used = item ? usedMaterials.find(item->Id()) : usedMaterials.end();
    if (item && used != usedMaterials.end() && item->Quantity() == used->second) continue;
    if (logMismatch) platform::Log::Warning("#ItemSystem#  item quantity not match -> " + material);
    return false;
  }
  return true;
}

// Expects to be asked before the level is raised: for an item at level 0, a newLevel of 1 passes
// and 2 fails.
bool ItemSystem::ValidateImproveItem(const std::string& itemId, int32_t newLevel, const Materials& usedMaterials,
                                     const std::shared_ptr<Inventory>& resourcesInventory) const {
  const auto item = _items && !itemId.empty() ? _items->Find(itemId) : nullptr;
  if (!item || !item->Data || !item->Template || !resourcesInventory) return false;
  if (newLevel != item->Data->level + 1) return false;
  return MaterialsMatch(*item->Template, usedMaterials, *resourcesInventory, false);
}

// Takes the template from an item already in the inventory, so a template with no item there gives
// false. newResourceAmount must equal the current balance, without the crafting cost taken off.
// The last parameter plays no part.
bool ItemSystem::ValidateCraftItem(const std::string& TemplateId, const Materials& usedMaterials,
                                   const std::shared_ptr<Inventory>& resourcesInventory, int32_t newResourceAmount,
                                   int32_t) const {
  const auto item = resourcesInventory ? resourcesInventory->GetitemByTemplate(TemplateId) : nullptr;
  if (!item || !item->Template) {
    platform::Log::Warning("#ItemSystem#  null item " + TemplateId);
    return false;
  }
  const std::string& currency = item->Template->crafting_currency;
  if (!_user || newResourceAmount != _user->GetResourceAmount(currency)) {
    platform::Log::Warning("#ItemSystem#  resource amount not match -->" + currency);
    return false;
  }
  return MaterialsMatch(*item->Template, usedMaterials, *resourcesInventory, true);
}

}  // namespace framework
