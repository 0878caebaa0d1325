#include "framework/records/ProgressRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void ProgressDynamicModel::Describe(platform::serial::Fields<ProgressDynamicModel>& f) {
  f("id", &ProgressDynamicModel::id);
  f("currentLevel", &ProgressDynamicModel::currentLevel);
}

void StatisticsDynamicModel::Describe(platform::serial::Fields<StatisticsDynamicModel>& f) {
  f("id", &StatisticsDynamicModel::id);
  f("int_value", &StatisticsDynamicModel::int_value);
  f("string_value", &StatisticsDynamicModel::string_value);
  f("float_value", &StatisticsDynamicModel::float_value);
}

void InBoxModel::Describe(platform::serial::Fields<InBoxModel>&) {}

}  // namespace framework
