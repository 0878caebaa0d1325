#pragma once
// A placed building. Clock values are 64-bit Unix seconds so they do not wrap in 2038;
// the JSON is the same.
#include <cstdint>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework::morvane::buildings {

struct BuildingDynamicModel {
  std::string id;
  std::string templateId;
  int32_t level = 0;  // highest completed level; -1 until the first construction completes
  int32_t storedResources = 0;
  int64_t lastProductionTime = 0;
  int64_t startBuildTime = 0;
  int32_t bIsBuilding = 0;
  int32_t bIsBoosted = 0;
  int64_t boostStartTime = 0;
  int32_t position = 0;  // the caller's; the rules never read it

  static void Describe(platform::serial::Fields<BuildingDynamicModel>& f);
};

}  // namespace framework::morvane::buildings
