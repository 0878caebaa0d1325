#pragma once
// "/BuildingService/FinishLevelUp": completes a construction whose time has run out.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallFinishLevelUp : public CallBuildingsClass<CallFinishLevelUp> {
 public:
  static void Describe(platform::serial::Fields<CallFinishLevelUp>& f) {
    DescribeMessage(f);
  }

 protected:
  void OnInject() override { command = "/BuildingService/FinishLevelUp"; }
};

}  // namespace framework
