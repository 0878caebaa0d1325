/*
 * Places items in numbered slots by writing ids into the inventory record, and turns those ids
 * back into items through the registry. Init works out which category each slot accepts; the
 * placement methods check against that list, then either raise the quantity of a held item of the
 * same template or write the new id into a slot. Services and Init are independent of each other,
 * but without a registry the item lookups find nothing, and without a record nothing can be
 * placed.
 */
#include "framework/meta/items/Inventory.h"

#include <algorithm>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace framework {
namespace {

// The entry at the level, or 0 with an error line naming the list.
int32_t AtLevel(const std::vector<int32_t>& list, int32_t level, const std::string& inventoryId, const char* what) {
  if (level >= 0 && static_cast<std::size_t>(level) < list.size()) return list[static_cast<std::size_t>(level)];
  platform::Log::Error("#Inventory# Inventory " + inventoryId + " has no " + what + " for level " +
                       std::to_string(level));
  return 0;
}

}  // namespace

void Inventory::Inject(platform::di::Container& container) {
  // Either service may be absent, so FindItem and RemoveSlot test the pointers before using them.
  SetServices(container.TryResolve<IWarehouse<Item>>(), container.TryResolve<IGameDynamicModel>());
}

void Inventory::SetServices(std::shared_ptr<IWarehouse<Item>> items, std::shared_ptr<IGameDynamicModel> dynamicModel) {
  _items = std::move(items);
  _dynamicModel = std::move(dynamicModel);
}

void Inventory::Init(std::shared_ptr<const InventoryStaticModel> templateModel,
                     std::shared_ptr<InventoryDynamicModel> record) {
  Template = std::move(templateModel);
  Data = std::move(record);
  // Cleared before the template check, so a second Init without a template leaves no slots from
  // the first.
  _categoriesAllowed.clear();
  if (!Template) return;
  // The last size is taken as the largest, so the list has to ascend: {4, 6, 8} gives 8 slots. A
  // negative entry is raised to 0, since the cast to size_t below would turn it into a huge
  // reserve.
  const int32_t largest = Template->size.empty() ? 0 : std::max(0, Template->size.back());
  if (Template->size.empty()) platform::Log::Error("#Inventory# Inventory template " + Template->id + " has no size");
  std::vector<const ItemCategory*> groups;
  groups.reserve(Template->slot_groups.size());
  for (const std::string& name : Template->slot_groups) groups.push_back(&EnumBaseType::Parse<ItemCategory>(name));
  if (groups.empty() && largest > 0)
    platform::Log::Error("#Inventory# Inventory template " + Template->id + " has no slot groups: no slot accepts items");
  _categoriesAllowed.reserve(static_cast<std::size_t>(largest));
  for (int32_t i = 0; i < largest; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Slots past the named groups repeat the last one: WEAPON, ALL over 4 slots gives WEAPON, ALL,
    // ALL, ALL.
    _categoriesAllowed.push_back(groups.empty()            ? &ItemCategory::NONE
                                 : index < groups.size() ? groups[index]
                                                         : groups.back());
  }
}

int32_t Inventory::Size() const {
  if (!Template) return 0;
  return AtLevel(Template->size, Level(), Template->id, "size");
}

int32_t Inventory::UpgradeCost() const {
  if (!Template) return 0;
  return AtLevel(Template->upgrade_cost, Level(), Template->id, "upgrade cost");
}

std::shared_ptr<Item> Inventory::FindItem(const std::string& itemId) const {
  if (!_items || itemId.empty()) return nullptr;
  return _items->Find(itemId);
}

std::shared_ptr<Item> Inventory::GetItemBySlotPosition(int32_t position) const {
  if (!Data) return nullptr;
  // None can mean a free slot or a slot whose id the registry does not know.
  const Slot& slot = Data->GetSlotByPosition(position);
  return slot.IsNullSlot() ? nullptr : FindItem(slot.itemId);
}

std::shared_ptr<Item> Inventory::GetItemById(const std::string& itemId) const {
  return Contains(itemId) ? FindItem(itemId) : nullptr;
}

bool Inventory::Contains(const std::string& itemId) const {
  // Asks the record alone, so an id missing from the registry still counts as contained while
  // GetItemById answers none for it.
  return Data && !itemId.empty() && !Data->GetSlotByItemId(itemId).IsNullSlot();
}

std::vector<std::shared_ptr<Item>> Inventory::GetItems() const {
  std::vector<std::shared_ptr<Item>> items;
  if (!Data) return items;
  for (const Slot& slot : Data->slots)
    if (auto item = FindItem(slot.itemId)) items.push_back(std::move(item));
  return items;
}

std::shared_ptr<Item> Inventory::GetitemByTemplate(const std::string& templateName) const {
  if (!Data) return nullptr;
  std::shared_ptr<Item> last;
  for (const Slot& slot : Data->slots) {
    auto item = FindItem(slot.itemId);
    if (!item || item->TemplateId() != templateName) continue;
    if (item->Quantity() > 0) return item;
    // Overwritten on each empty match, so quantities 0, 0 answer the second item, while 0, 4, 0
    // return the middle one at once.
    last = std::move(item);
  }
  return last;
}

bool Inventory::IsValidSlot(int32_t slotIndex, const Item* item) const {
  if (!item || !Data) return false;
  // Checked against the largest size, not Size(), and before the index is used below.
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= _categoriesAllowed.size()) {
    platform::Log::Error("#Inventory# Inventory " + Id() + " has no slot " + std::to_string(slotIndex));
    return false;
  }
  const ItemCategory& category = *_categoriesAllowed[static_cast<std::size_t>(slotIndex)];
  if (!(category == ItemCategory::ALL) && !item->HasCategory(category)) return false;
  const Slot& slot = Data->GetSlotByPosition(slotIndex);
  if (slot.IsNullSlot() || slot.itemId.empty()) return true;
  const auto held = FindItem(slot.itemId);
  // An occupied slot whose item is not registered refuses everything, because its template cannot
  // be compared.
  return held && held->TemplateId() == item->TemplateId();
}

int32_t Inventory::FindFreeValidSlotForItem(const Item* item) const {
  // A null item or a missing record fails in every slot and ends in -1.
  for (std::size_t i = 0; i < _categoriesAllowed.size(); ++i)
    if (IsValidSlot(static_cast<int32_t>(i), item)) return static_cast<int32_t>(i);
  return -1;
}

bool Inventory::DoAddItemAtSlot(int32_t slotPosition, const std::shared_ptr<Item>& item) {
  if (!item || !Data) return false;
  // Must come before the template lookup: an item already in a slot would otherwise find itself
  // and add its own quantity, turning 2 into 4.
  if (Contains(item->Id())) return false;
  if (auto held = GetitemByTemplate(item->TemplateId())) {
    // Adding 3 to a held 2 gives 5; an added quantity of 0 counts as 1. The slot position is not
    // used here, and the added item is not taken out of the registry.
    held->SetQuantity(held->Quantity() + std::max(item->Quantity(), 1));
    return true;
  }
  Data->SetSlot(slotPosition, item->Id());
  return true;
}

bool Inventory::AddItem(const std::shared_ptr<Item>& item) {
  // The position only proves that some slot would accept the item. If its template is held
  // elsewhere, the quantity goes there and this slot stays free.
  const int32_t position = FindFreeValidSlotForItem(item.get());
  if (position < 0) return false;
  return DoAddItemAtSlot(position, item);
}

bool Inventory::AddItemAtSlot(int32_t slotPosition, const std::shared_ptr<Item>& item) {
  if (!IsValidSlot(slotPosition, item.get())) return false;
  return DoAddItemAtSlot(slotPosition, item);
}

void Inventory::SetOrRemoveSlot(int32_t position, const std::string& itemId) {
  if (Data) Data->SetOrRemoveSlot(position, itemId);
}

void Inventory::RemoveSlot(int32_t slotId) {
  if (!Data) return;
  const Slot& slot = Data->GetSlotByPosition(slotId);
  // Copied before the slot is freed, because the id is still needed to delete the item afterwards.
  const std::string itemId = slot.IsNullSlot() ? std::string() : slot.itemId;
  Data->RemoveSlot(slotId);
  if (_items) _items->Unregister(itemId);
  if (_dynamicModel && !itemId.empty()) _dynamicModel->RemoveItem(itemId);
}

void Inventory::Remove(const Item& item) {
  if (!Data) return;
  const Slot& slot = Data->GetSlotByItemId(item.Id());
  if (!slot.IsNullSlot()) Data->RemoveSlot(slot.position);
}

void Inventory::Remove(const Slot& slot) {
  // Only the position counts: whatever the record holds there now is freed, even if the argument
  // names another item.
  if (Data) Data->RemoveSlot(slot.position);
}

int32_t Inventory::GetSlotPostion(const std::shared_ptr<Item>& item) {
  if (!item) return -1;
  std::string id = item->Id();
  if (auto held = GetitemByTemplate(item->TemplateId())) {
    id = held->Id();
  } else if (_items) {
    // Registering helps when the record already lists the id but the registry did not know it:
    // with that id in slot 2 the lookup below answers 2. Otherwise it answers -1 and the item
    // stays registered.
    _items->Register(id, item);
  }
  return GetSlotPostion(id);
}

int32_t Inventory::GetSlotPostion(const std::string& itemID) const {
  if (!Data || itemID.empty()) return -1;
  const Slot& slot = Data->GetSlotByItemId(itemID);
  return slot.IsNullSlot() ? -1 : slot.position;
}

}  // namespace framework
