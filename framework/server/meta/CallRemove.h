#pragma once
// "/InventoryService/Remove": takes a quantity of an item out of an inventory. The
// friends' call of the same name is another type.
#include <cstdint>
#include <string>

#include "framework/server/meta/InventoryCall.h"

namespace framework::Calls {

class CallRemove : public CallClass<CallRemove, InventoryCall> {
 public:
  using Factory = CallCreator<CallRemove>;

  static void Describe(platform::serial::Fields<CallRemove>& f) { f.Base<InventoryCall>(); }

  void Quantity(int32_t quantity) { AddParameter("quantity", std::to_string(quantity)); }
  void ItemId(std::string id) { AddParameter("dynamicItemId", std::move(id)); }

 protected:
  void OnInject() override { command = "/InventoryService/Remove"; }
};

}  // namespace framework::Calls
