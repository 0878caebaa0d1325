#pragma once
// "Item/Craft": crafts an item instance of a template into an inventory, paying its
// currency and materials. "quantity" is a JSON number.
#include <cstdint>
#include <string>

#include "framework/server/meta/CallItemsBase.h"

namespace framework {

class CallCraftItem : public CallClass<CallCraftItem, CallItemsBase> {
 public:
  using Factory = CallCreator<CallCraftItem>;

  static void Describe(platform::serial::Fields<CallCraftItem>& f) { f.Base<CallItemsBase>(); }

  void DynamicItemId(std::string id) { AddParameter("dynamic_id", std::move(id)); }
  void StaticItemId(std::string id) { AddParameter("item", std::move(id)); }
  void Quantity(int32_t quantity) { AddParameter("quantity", quantity); }
  void TargetInventory(std::string id) { AddParameter("craft_inventory", std::move(id)); }

 protected:
  void OnInject() override { command = "Item/Craft"; }
};

}  // namespace framework
