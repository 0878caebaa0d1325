#pragma once
// The definition of one resource: its starting amount, whether it is the premium
// resource, and the table that prices an amount of it in premium. Game data holds the
// same records under the same keys.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"

namespace framework::morvane::resources {

struct ResourceStaticModel {
  std::string id;
  std::string resource;
  bool is_worker = false;
  int32_t initial = 0;
  bool premium = false;
  bool is_primary = false;
  bool interpolate_conversion = false;
  // Thresholds in the resource's own unit (seconds for "time") and the premium price at
  // each; an absent table prices everything at 0, which an empty one does not.
  std::optional<std::vector<int32_t>> premium_conversion_range;
  std::optional<std::vector<int32_t>> premium_conversion_value;
  std::string icon;
  int32_t min_warehouse_capacity = 0;

  static void Describe(platform::serial::Fields<ResourceStaticModel>& f);
};

}  // namespace framework::morvane::resources
