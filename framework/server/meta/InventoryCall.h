#pragma once
// The base of the inventory calls: "dynamicInventoryId" (the source inventory) and
// "time" (Unix seconds as decimal text), with the session of the moment it was made; the
// reply fills the live dynamic data ("dynamicData") in place, its "message" and the
// "inventoryId" it names.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/di/Container.h"

namespace framework {

class InventoryCall : public CallSessionAtCreation {
 public:
  std::shared_ptr<IGameDynamicModel> dynamicData;
  std::string message;
  std::string inventoryId;

  static void Describe(platform::serial::Fields<InventoryCall>& f) {
    f.Base<CallSessionAtCreation>();
    f("dynamicData", &InventoryCall::dynamicData);
    f("message", &InventoryCall::message);
    f("inventoryId", &InventoryCall::inventoryId);
  }

  void SourceInventoryId(std::string id) { AddParameter("dynamicInventoryId", std::move(id)); }
  void Time(int64_t time) { AddParameter("time", std::to_string(time)); }

  void Inject(platform::di::Container& container) override {
    dynamicData = container.TryResolve<IGameDynamicModel>();
    CallSessionAtCreation::Inject(container);
  }
};

}  // namespace framework
