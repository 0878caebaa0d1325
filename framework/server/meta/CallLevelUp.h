#pragma once
// "/BuildingService/LevelUp": starts the construction of a building's next level.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallLevelUp : public CallBuildingsClass<CallLevelUp> {
 public:
  static void Describe(platform::serial::Fields<CallLevelUp>& f) {
    DescribeMessage(f);
  }

 protected:
  void OnInject() override { command = "/BuildingService/LevelUp"; }
};

}  // namespace framework
