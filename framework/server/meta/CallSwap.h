/*
 * Sends two slot numbers beside the inventory id and time of InventoryCall; with no target
 * inventory to name, both slots belong to the source inventory.
 */
#pragma once
// "/InventoryService/Swap": exchanges the items of two slots of one inventory.
#include <cstdint>
#include <string>

#include "framework/server/meta/InventoryCall.h"

namespace framework {

class CallSwap : public CallClass<CallSwap, InventoryCall> {
 public:
  using Factory = CallCreator<CallSwap>;

  static void Describe(platform::serial::Fields<CallSwap>& f) { f.Base<InventoryCall>(); }

  // Slot numbers travel as decimal text: 3 is sent as "3".
  void SoruceSlotID(int32_t slot) { AddParameter("sourceSlotId", std::to_string(slot)); }
  void TargetSlotID(int32_t slot) { AddParameter("targetSlotId", std::to_string(slot)); }

 protected:
  void OnInject() override { command = "/InventoryService/Swap"; }
};

}  // namespace framework
