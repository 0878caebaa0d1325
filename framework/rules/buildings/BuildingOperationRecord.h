#pragma once
// The record of one buildings operation: the instance and template concerned, the
// resources it moved (amounts[i] of resources[i]) and the experience it earned. Made
// new, filled once, then only read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/rules/buildings/OperationRecord.h"

namespace framework::morvane::buildings::records {

struct BuildingOperationRecord : morvane::records::OperationRecord {
  std::optional<std::string> buildingDataId;
  std::optional<std::string> buildingTemplateId;
  std::vector<std::string> resources;
  std::vector<int32_t> amounts;
  int32_t xp = 0;

  static void Describe(platform::serial::Fields<BuildingOperationRecord>& f);
};

}  // namespace framework::morvane::buildings::records
