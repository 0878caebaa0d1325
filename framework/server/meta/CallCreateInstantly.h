#pragma once
// "/BuildingService/CreateInstantly": creates and completes a building at once, for premium.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallCreateInstantly : public CallBuildingsClass<CallCreateInstantly> {
 public:
  static void Describe(platform::serial::Fields<CallCreateInstantly>& f) {
    DescribeMessage(f);
  }

  void StaticId(std::string templateId) { AddParameter("templateId", std::move(templateId)); }

 protected:
  void OnInject() override { command = "/BuildingService/CreateInstantly"; }
};

}  // namespace framework
