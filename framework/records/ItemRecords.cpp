/*
 * Binds the JSON keys of item and inventory records to their members and edits an inventory's
 * slots. Lookups scan the slot list from the front and answer the shared null slot when nothing
 * matches, so callers get a reference in either case. SetOrRemoveSlot is the entry that treats an
 * empty id as a removal; it hands the work to RemoveSlot or SetSlot.
 */
#include "framework/records/ItemRecords.h"

#include <algorithm>

#include "platform/serial/Serial.h"

namespace framework {

void ItemStaticModel::Describe(platform::serial::Fields<ItemStaticModel>& f) {
  f("id", &ItemStaticModel::id);
  f("type", &ItemStaticModel::type);
  f("is_stackable", &ItemStaticModel::is_stackable);
  f("stack_size", &ItemStaticModel::stack_size);
  f("categories", &ItemStaticModel::categories);
  f("definition_key", &ItemStaticModel::definition_key);
  f("stats_modified", &ItemStaticModel::stats_modified);
  f("stats_modified_values", &ItemStaticModel::stats_modified_values);
  f("crafting_materials", &ItemStaticModel::crafting_materials);
  f("crafting_amount", &ItemStaticModel::crafting_amount);
  f("crafting_stats", &ItemStaticModel::crafting_stats);
  f("crafting_stats_amount", &ItemStaticModel::crafting_stats_amount);
  f("crafting_currency", &ItemStaticModel::crafting_currency);
  f("crafting_cost", &ItemStaticModel::crafting_cost);
  f("find_in_levels", &ItemStaticModel::find_in_levels);
  f("sell_price", &ItemStaticModel::sell_price);
}

void ItemDynamicModel::Describe(platform::serial::Fields<ItemDynamicModel>& f) {
  f("id", &ItemDynamicModel::id);
  f("templateId", &ItemDynamicModel::templateId);
  f("level", &ItemDynamicModel::level);
  f("quantity", &ItemDynamicModel::quantity);
  f("stats_modified", &ItemDynamicModel::stats_modified);
  f("stats_modified_values", &ItemDynamicModel::stats_modified_values);
  f("inventory", &ItemDynamicModel::inventory);
}

void InventoryStaticModel::Describe(platform::serial::Fields<InventoryStaticModel>& f) {
  f("id", &InventoryStaticModel::id);
  f("affect_owner", &InventoryStaticModel::affect_owner);
  f("size", &InventoryStaticModel::size);
  f("upgrade_resource", &InventoryStaticModel::upgrade_resource);
  f("upgrade_cost", &InventoryStaticModel::upgrade_cost);
  f("slot_groups", &InventoryStaticModel::slot_groups);
}

const Slot& Slot::NullSlot() {
  // One object for the whole program, built on the first call. IsNullSlot compares addresses, so a
  // copy of it no longer counts as null; keep lookup results as references.
  static const Slot none;
  return none;
}

void Slot::Describe(platform::serial::Fields<Slot>& f) {
  f("position", &Slot::position);
  f("itemId", &Slot::itemId);
}

void InventoryDynamicModel::Describe(platform::serial::Fields<InventoryDynamicModel>& f) {
  f("id", &InventoryDynamicModel::id);
  f("templateId", &InventoryDynamicModel::templateId);
  f("level", &InventoryDynamicModel::level);
  f("slots", &InventoryDynamicModel::slots);
}

const Slot& InventoryDynamicModel::GetSlotByPosition(int32_t position) const {
  // The loop variable must be a reference: the result points into slots, and a by-value copy would
  // be gone on return.
  for (const Slot& slot : slots)
    if (slot.position == position) return slot;
  return Slot::NullSlot();
}

const Slot& InventoryDynamicModel::GetSlotByItemId(const std::string& itemId) const {
  for (const Slot& slot : slots)
    if (slot.itemId == itemId) return slot;
  return Slot::NullSlot();
}

// Rewrites in place or appends, so the list keeps insertion order, not position order. With
// positions 1 and 3 held, setting 3 changes that entry and Count stays 2, while setting 2 adds a
// third entry at the end. An append may move the whole vector and invalidate slot references.
void InventoryDynamicModel::SetSlot(int32_t position, const std::string& itemId) {
  for (Slot& slot : slots) {
    if (slot.position != position) continue;
    slot.itemId = itemId;
    return;
  }
  slots.push_back(Slot{position, itemId});
}

void InventoryDynamicModel::RemoveSlot(int32_t position) {
  auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot& slot) { return slot.position == position; });
  // A free position leaves the list untouched, since erasing end() is not allowed. Erasing shifts
  // the later slots down, so references to them no longer name the same slot.
  if (it != slots.end()) slots.erase(it);
}

void InventoryDynamicModel::SetOrRemoveSlot(int32_t position, const std::string& itemId) {
  if (itemId.empty())
    RemoveSlot(position);
  else
    SetSlot(position, itemId);
}

}  // namespace framework
