#pragma once
// The kinds and categories of items, as the game data names them.
#include <span>

#include "framework/kernel/data/EnumBaseType.h"

namespace framework {

class ItemType : public EnumBaseType {
 public:
  using EnumBaseType::EnumBaseType;
  static const ItemType NONE, ITEM, CRAFTING, PETFRAGMENT, SLOTITEM, CHEST;
  static std::span<const EnumField> DeclaredFields();
  const EnumBaseType& GetDefaultValue() const override { return NONE; }
};

// ALL on an inventory slot accepts every item.
class ItemCategory : public EnumBaseType {
 public:
  using EnumBaseType::EnumBaseType;
  static const ItemCategory NONE, WEAPON, SHIELD, HEAD, CHEST, FEET, ONE_HAND, EQUIPPABLE, CONSUMABLE, CRAFTING,
      FRAGMENTS, ALL;
  static std::span<const EnumField> DeclaredFields();
  const EnumBaseType& GetDefaultValue() const override { return NONE; }
};

}  // namespace framework
