#pragma once
// "/BuildingService/Boost": boosts a building's production, for premium.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallBoost : public CallBuildingsClass<CallBoost> {
 public:
  static void Describe(platform::serial::Fields<CallBoost>& f) {
    DescribeMessage(f);
  }

 protected:
  void OnInject() override { command = "/BuildingService/Boost"; }
};

}  // namespace framework
