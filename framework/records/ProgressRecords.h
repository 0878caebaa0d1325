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
  int32_t GetIntValue() const { return int_value; }
  float GetFloatValue() const { return float_value; }
  // string_value, or int_value in decimal when string_value is empty.
  std::string GetStringValue() const { return string_value.empty() ? std::to_string(int_value) : string_value; }
  static void Describe(platform::serial::Fields<StatisticsDynamicModel>& f);
};

// The player's inbox; the inbox system completes it.
struct InBoxModel {
  virtual ~InBoxModel() = default;
  static void Describe(platform::serial::Fields<InBoxModel>& f);
};

}  // namespace framework
