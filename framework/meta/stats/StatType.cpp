/*
 * Defines the stat types and a table, built on the first call, that pairs each name with its
 * object.
 */
#include "framework/meta/stats/StatType.h"

#include <array>

namespace framework {

const StatType StatType::NONE("NONE");
const StatType StatType::HP("HP");
const StatType StatType::MAX_HP("MAX_HP");

std::span<const EnumField> StatType::DeclaredFields() {
  static const std::array<EnumField, 3> fields{{{"NONE", &NONE}, {"HP", &HP}, {"MAX_HP", &MAX_HP}}};
  return fields;
}

}  // namespace framework
