#pragma once
// "/InventoryService/Move": moves the item of a slot into a slot of another inventory,
// exchanging it with what that slot held.
#include <cstdint>
#include <string>

#include "framework/server/meta/InventoryCall.h"

namespace framework {

class CallMove : public CallClass<CallMove, InventoryCall> {
 public:
  using Factory = CallCreator<CallMove>;

  static void Describe(platform::serial::Fields<CallMove>& f) { f.Base<InventoryCall>(); }

  void SoruceSlotID(int32_t slot) { AddParameter("sourceSlotId", std::to_string(slot)); }
  void TargetInventoryId(std::string id) { AddParameter("targetInventoryId", std::move(id)); }
  void TargetSlotID(int32_t slot) { AddParameter("targetSlotId", std::to_string(slot)); }

 protected:
  void OnInject() override { command = "/InventoryService/Move"; }
};

}  // namespace framework
