#pragma once
// "BuildingService/Create": creates a building of a template; "templateId" names it.
#include <string>

#include "framework/server/meta/CallBuildingsBase.h"

namespace framework {

class CallCreate : public CallBuildingsClass<CallCreate> {
 public:
  static void Describe(platform::serial::Fields<CallCreate>& f) {
    DescribeMessage(f);
  }

  void StaticId(std::string templateId) { AddParameter("templateId", std::move(templateId)); }

 protected:
  void OnInject() override { command = "BuildingService/Create"; }
};

}  // namespace framework
