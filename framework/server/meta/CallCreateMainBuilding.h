#pragma once
// "/BuildingService/CreateMainBuilding": creates the main building; the server knows its id and template.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallCreateMainBuilding : public CallBuildingsClass<CallCreateMainBuilding> {
 public:
  static void Describe(platform::serial::Fields<CallCreateMainBuilding>& f) {
    DescribeMessage(f);
  }

 protected:
  void OnInject() override { command = "/BuildingService/CreateMainBuilding"; }
};

}  // namespace framework
