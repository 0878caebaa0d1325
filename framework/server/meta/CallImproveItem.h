#pragma once
// "/ItemService/ImproveItem": raises an item's level ("Id"), paying its materials.
#include <string>

#include "framework/server/meta/CallItemsBase.h"

namespace framework {

class CallImproveItem : public CallClass<CallImproveItem, CallItemsBase> {
 public:
  using Factory = CallCreator<CallImproveItem>;

  static void Describe(platform::serial::Fields<CallImproveItem>& f) { f.Base<CallItemsBase>(); }

  void DynamicItemId(std::string id) { AddParameter("Id", std::move(id)); }

 protected:
  void OnInject() override { command = "/ItemService/ImproveItem"; }
};

}  // namespace framework
