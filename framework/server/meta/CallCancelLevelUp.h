/*
 * Gives the shared building call its own command path and reply type, while CallBuildingsBase
 * supplies the building id, time and reply targets.
 */
#pragma once
// "/BuildingService/CancelLevelUp": cancels a running construction.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallCancelLevelUp : public CallBuildingsClass<CallCancelLevelUp> {
 public:
  static void Describe(platform::serial::Fields<CallCancelLevelUp>& f) {
    DescribeMessage(f);
  }

 protected:
  void OnInject() override { command = "/BuildingService/CancelLevelUp"; }
};

}  // namespace framework
