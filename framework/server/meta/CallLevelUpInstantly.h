#pragma once
// "/BuildingService/LevelUpInstantly": builds a building's next level at once, for premium.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallLevelUpInstantly : public CallBuildingsClass<CallLevelUpInstantly> {
 public:
  static void Describe(platform::serial::Fields<CallLevelUpInstantly>& f) {
    DescribeMessage(f);
  }

 protected:
  void OnInject() override { command = "/BuildingService/LevelUpInstantly"; }
};

}  // namespace framework
