#pragma once
// "/BuildingService/Collect": collects a building's store; the reply says how much ("productionValue").
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallCollect : public CallBuildingsClass<CallCollect> {
 public:
  int32_t productionValue = 0;

  static void Describe(platform::serial::Fields<CallCollect>& f) {
    DescribeMessage(f);
    f("productionValue", &CallCollect::productionValue);
  }

 protected:
  void OnInject() override { command = "/BuildingService/Collect"; }
};

}  // namespace framework
