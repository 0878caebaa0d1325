#pragma once
// "/BuildingService/FinishLevelUpInstantly": completes a running construction at once, for premium.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallFinishLevelUpInstantly : public CallBuildingsClass<CallFinishLevelUpInstantly> {
 public:
  static void Describe(platform::serial::Fields<CallFinishLevelUpInstantly>& f) {
    DescribeMessage(f);
  }

 protected:
  void OnInject() override { command = "/BuildingService/FinishLevelUpInstantly"; }
};

}  // namespace framework
