#pragma once
// Items and inventories: templates of the static data and what the player holds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"

namespace framework {

// An item template. Its views copy the lists.
struct ItemStaticModel {
  virtual ~ItemStaticModel() = default;
  std::string id;
  std::string type;  // an ItemType name
  bool is_stackable = false;
  int32_t stack_size = 0;
  std::vector<std::string> categories;  // ItemCategory names
  std::string definition_key;           // localisation key of the description
  std::vector<std::string> stats_modified;
  std::vector<std::string> stats_modified_values;
  std::vector<std::string> crafting_materials;  // item templates consumed by crafting or improving
  std::vector<int32_t> crafting_amount;
  std::vector<std::string> crafting_stats;
  std::vector<int32_t> crafting_stats_amount;
  std::string crafting_currency;
  int32_t crafting_cost = 0;
  std::vector<std::string> find_in_levels;
  std::vector<int32_t> sell_price;  // the first entry is the price

  std::vector<std::string> Categories() const { return categories; }
  std::vector<std::string> StatsModified() const { return stats_modified; }
  std::vector<std::string> StatsModifiedValues() const { return stats_modified_values; }
  std::vector<std::string> CraftingMaterials() const { return crafting_materials; }
  std::vector<int32_t> CraftingAmount() const { return crafting_amount; }
  std::vector<std::string> CraftingStats() const { return crafting_stats; }
  std::vector<int32_t> CraftingStatsAmount() const { return crafting_stats_amount; }
  // Empty for a template without the list.
  std::vector<std::string> FindInLevels() const { return find_in_levels; }
  // 0 for an empty list.
  int32_t SellPrice() const { return sell_price.empty() ? 0 : sell_price.front(); }

  static void Describe(platform::serial::Fields<ItemStaticModel>& f);
};

// One item instance: its level (counted from 0), quantity and the stat changes of this
// instance (names and modifier texts, parallel lists).
struct ItemDynamicModel {
  virtual ~ItemDynamicModel() = default;
  std::string id;
  std::string templateId;
  int32_t level = 0;
  int32_t quantity = 0;
  std::vector<std::string> stats_modified;
  std::vector<std::string> stats_modified_values;
  std::string inventory;  // the inventory holding it
  static void Describe(platform::serial::Fields<ItemDynamicModel>& f);
};

// An inventory template: slots per level, the upgrade price per level, the category each
// slot accepts (the last applies to every further slot) and whether the items affect
// the owner.
struct InventoryStaticModel {
  virtual ~InventoryStaticModel() = default;
  std::string id;
  bool affect_owner = false;
  std::vector<int32_t> size;  // the last entry is the largest
  std::string upgrade_resource;
  std::vector<int32_t> upgrade_cost;
  std::vector<std::string> slot_groups;
  static void Describe(platform::serial::Fields<InventoryStaticModel>& f);
};

// One occupied slot. NullSlot() (position -1, no item) stands for the absence of a slot
// and is told by identity.
struct Slot {
  int32_t position = -1;
  std::string itemId;

  static const Slot& NullSlot();
  bool IsNullSlot() const { return this == &NullSlot(); }

  static void Describe(platform::serial::Fields<Slot>& f);
};

// The player's inventory: its level and occupied slots, at most one per position (JSON
// replaces "slots" whole; a record that repeats a position answers the first of them).
// Slot references stay valid until the slots change.
struct InventoryDynamicModel {
  virtual ~InventoryDynamicModel() = default;
  std::string id;
  std::string templateId;  // the inventory template's id
  int32_t level = 0;
  std::vector<Slot> slots;

  // The slot, or Slot::NullSlot().
  const Slot& GetSlotByPosition(int32_t position) const;
  // The first slot holding the id, or Slot::NullSlot().
  const Slot& GetSlotByItemId(const std::string& itemId) const;
  // The slot at the position gets the id; a new slot when the position is free.
  void SetSlot(int32_t position, const std::string& itemId);
  void RemoveSlot(int32_t position);
  void RemoveSlot(const Slot& slot) { RemoveSlot(slot.position); }
  // An empty id frees the position, any other is set there.
  void SetOrRemoveSlot(int32_t position, const std::string& itemId);
  int32_t Count() const { return static_cast<int32_t>(slots.size()); }

  static void Describe(platform::serial::Fields<InventoryDynamicModel>& f);
};

}  // namespace framework
