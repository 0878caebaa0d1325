#pragma once
// Makes modifiers, from their parts or from the texts of the game data:
//   "10"    adds 10 to the given layer
//   "*0.5"  adds half of the layer below to the given layer
//   "%-20"  takes 20 % of the Equipped layer off the Modified layer (rounded on request);
//           percentages always change the Modified layer
// Numbers are read with the point as the decimal separator whatever the device's
// language; a text that is not a finite number gives StatModifier::NullModifier().
#include <memory>
#include <string>
#include <string_view>

#include "framework/meta/stats/StatModifier.h"

namespace framework {

class StatModifierFactory {
 public:
  static std::shared_ptr<StatModifier> Parse(std::string_view v, const StatType& type, bool permanent, bool round,
                                             EStatValueType valueType);

  static std::shared_ptr<StatModifier> CreateAddModifier(const StatType& type, std::string id, float value,
                                                         bool permanent, EStatValueType valueType);
  static std::shared_ptr<StatModifier> CreateMultModifier(const StatType& type, std::string id, float value,
                                                          bool permanent, EStatValueType valueType);
  // An add of -value.
  static std::shared_ptr<StatModifier> CreateSubModifier(const StatType& type, std::string id, float value,
                                                         bool permanent, EStatValueType valueType);
  // A multiply of -value.
  static std::shared_ptr<StatModifier> CreateSubMultModifier(const StatType& type, std::string id, float value,
                                                             bool permanent, EStatValueType valueType);
};

}  // namespace framework
