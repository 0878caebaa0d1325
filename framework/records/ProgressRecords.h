#pragma once
// Progress entries, server statistics and the inbox of the player's dynamic data.
#include <cstdint>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

// Stored under the template id it counts the progress of.
struct ProgressDynamicModel {
  virtual ~ProgressDynamicModel() = default;
  std::string id;
  int32_t currentLevel = 0;
  static void Describe(platform::serial::Fields<ProgressDynamicModel>& f);
};

// One server statistic.
struct StatisticsDynamicModel {
  virtual ~StatisticsDynamicModel() = default;
  std::string id;
  int32_t int_value = 0;
  std::string string_value;
  float float_value = 0.0f;
  static void Describe(platform::serial::Fields<StatisticsDynamicModel>& f);
};

// The player's inbox; the inbox system completes it.
struct InBoxModel {
  virtual ~InBoxModel() = default;
  static void Describe(platform::serial::Fields<InBoxModel>& f);
};

}  // namespace framework
