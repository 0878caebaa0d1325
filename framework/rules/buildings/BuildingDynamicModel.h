#pragma once
// A placed building. Clock values are 64-bit Unix seconds so they do not wrap in 2038;
// the JSON is the same.
#include <array>
#include <cstdint>
#include <optional>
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

  // What the start of the running construction took from the warehouse, so a cancel
  // gives back exactly that, a free start nothing. Written only while it is held; a
  // construction read from data without it gives back the level's full costs.
  struct Payment {
    std::string resource;
    int32_t amount = 0;
    static void Describe(platform::serial::Fields<Payment>& f);
  };
  std::optional<std::array<Payment, 2>> constructionPaid;

  static void Describe(platform::serial::Fields<BuildingDynamicModel>& f);
};

}  // namespace framework::morvane::buildings
