#pragma once
// What a stat measures, and the three layers a stat keeps.
#include <cstdint>
#include <span>

#include "framework/kernel/data/EnumBaseType.h"

namespace framework {

// The layers of a stat: the unit's own value, the value with its equipment, the final
// value with every other effect. The layer below Character is Character itself.
enum class EStatValueType : int32_t { Character = 0, Equipped = 1, Modified = 2 };

inline EStatValueType LayerBelow(EStatValueType layer) {
  return layer == EStatValueType::Modified ? EStatValueType::Equipped : EStatValueType::Character;
}

class StatType : public EnumBaseType {
 public:
  using EnumBaseType::EnumBaseType;
  static const StatType NONE, HP, MAX_HP;
  static std::span<const EnumField> DeclaredFields();
  const EnumBaseType& GetDefaultValue() const override { return NONE; }
};

}  // namespace framework
