/*
 * Defines the named constants of item types and item categories, and for each class a table
 * pairing every name with the address of its constant. Other code holds pointers to these objects,
 * as Item and Inventory do, so they live for the whole program. A new value needs a declaration, a
 * definition here and a row in the table.
 */
#include "framework/meta/items/ItemEnums.h"

#include <array>

namespace framework {

const ItemType ItemType::NONE("NONE");
const ItemType ItemType::ITEM("ITEM");
const ItemType ItemType::CRAFTING("CRAFTING");
const ItemType ItemType::PETFRAGMENT("PETFRAGMENT");
const ItemType ItemType::SLOTITEM("SLOTITEM");
const ItemType ItemType::CHEST("CHEST");

std::span<const EnumField> ItemType::DeclaredFields() {
  // The table is static because the returned span only points at it and would dangle over a local
  // array. The count has to grow with the list: too small does not compile, too large leaves blank
  // rows at the end.
  static const std::array<EnumField, 6> fields{{{"NONE", &NONE},
                                                {"ITEM", &ITEM},
                                                {"CRAFTING", &CRAFTING},
                                                {"PETFRAGMENT", &PETFRAGMENT},
                                                {"SLOTITEM", &SLOTITEM},
                                                {"CHEST", &CHEST}}};
  return fields;
}

// CHEST and CRAFTING exist here and in ItemType as separate objects; a category is compared only
// with categories.
const ItemCategory ItemCategory::NONE("NONE");
const ItemCategory ItemCategory::WEAPON("WEAPON");
const ItemCategory ItemCategory::SHIELD("SHIELD");
const ItemCategory ItemCategory::HEAD("HEAD");
const ItemCategory ItemCategory::CHEST("CHEST");
const ItemCategory ItemCategory::FEET("FEET");
const ItemCategory ItemCategory::ONE_HAND("ONE_HAND");
const ItemCategory ItemCategory::EQUIPPABLE("EQUIPPABLE");
const ItemCategory ItemCategory::CONSUMABLE("CONSUMABLE");
const ItemCategory ItemCategory::CRAFTING("CRAFTING");
const ItemCategory ItemCategory::FRAGMENTS("FRAGMENTS");
// Inventory tests for ALL on the slot's side only: a slot of ALL takes every item, but an item
// listing just ALL does not fit a WEAPON slot.
const ItemCategory ItemCategory::ALL("ALL");

std::span<const EnumField> ItemCategory::DeclaredFields() {
  static const std::array<EnumField, 12> fields{{{"NONE", &NONE},
                                                 {"WEAPON", &WEAPON},
                                                 {"SHIELD", &SHIELD},
                                                 {"HEAD", &HEAD},
                                                 {"CHEST", &CHEST},
                                                 {"FEET", &FEET},
                                                 {"ONE_HAND", &ONE_HAND},
                                                 {"EQUIPPABLE", &EQUIPPABLE},
                                                 {"CONSUMABLE", &CONSUMABLE},
                                                 {"CRAFTING", &CRAFTING},
                                                 {"FRAGMENTS", &FRAGMENTS},
                                                 {"ALL", &ALL}}};
  return fields;
}

}  // namespace framework
