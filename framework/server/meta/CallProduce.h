/*
 * Adds no parameter of its own: it sets the command path on injection and leaves describing the
 * message to DescribeMessage.
 */
#pragma once
// "/BuildingService/Produce": credits a building's production.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallProduce : public CallBuildingsClass<CallProduce> {
 public:
  static void Describe(platform::serial::Fields<CallProduce>& f) {
    DescribeMessage(f);
  }

 protected:
  void OnInject() override { command = "/BuildingService/Produce"; }
};

}  // namespace framework
