#pragma once
// Items and inventories: templates of the static data and what the player holds. The
// meta-game systems complete these records.
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

struct ItemStaticModel {
  virtual ~ItemStaticModel() = default;
  std::string id;
  static void Describe(platform::serial::Fields<ItemStaticModel>& f);
};

struct ItemDynamicModel {
  virtual ~ItemDynamicModel() = default;
  std::string id;
  std::string templateId;
  static void Describe(platform::serial::Fields<ItemDynamicModel>& f);
};

struct InventoryStaticModel {
  virtual ~InventoryStaticModel() = default;
  std::string id;
  static void Describe(platform::serial::Fields<InventoryStaticModel>& f);
};

struct InventoryDynamicModel {
  virtual ~InventoryDynamicModel() = default;
  std::string id;
  std::string templateId;  // the inventory template's id
  static void Describe(platform::serial::Fields<InventoryDynamicModel>& f);
};

}  // namespace framework
