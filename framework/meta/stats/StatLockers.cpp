/*
 * Decides, at the moment a modifier is added, whether it goes to the decorated stat as it is or as
 * a substitute that stops at a bound. AddModifier predicts the result, the subclass's Replacement
 * judges it, and two maps remember what was sent so that DeleteModifier can take it back.
 */
#include "framework/meta/stats/StatLockers.h"

#include <cmath>

#include "framework/meta/stats/StatModifier.h"

namespace framework {

void StatLockerDecorator::AddModifier(const std::shared_ptr<StatModifier>& modifier) {
  if (!modifier) {
    statBase->AddModifier(modifier);
    return;
  }
  const float c = statBase->GetCurrentValue();
  const float b = statBase->GetBaseValue();
  std::optional<float> replacement;
  if (dynamic_cast<const AddStatModifier*>(modifier.get()))
    replacement = Replacement(c + modifier->value, c, b);
  else if (dynamic_cast<const MultiplyStatModifier*>(modifier.get()))
    replacement = Replacement(c + c * modifier->value, c, b);
  if (!replacement) {
    ++_passed[modifier];
    statBase->AddModifier(modifier);
    return;
  }
  auto made = std::make_shared<AddStatModifier>(*modifier->type, modifier->ID, *replacement, modifier->IsPermanent,
                                                EStatValueType::Modified);
  _replacements[modifier].push_back(made);
  statBase->AddModifier(made);
}

// One call takes back all adds of this modifier, and both maps can hold it: from 60 under 100, a
// first +30 passes to 90 and a second is replaced by 10; deletion returns to 60.
void StatLockerDecorator::DeleteModifier(const std::shared_ptr<StatModifier>& modifier) {
  if (!modifier) return;
  if (auto it = _replacements.find(modifier); it != _replacements.end()) {
    const auto made = std::move(it->second);
    _replacements.erase(it);
    for (const auto& replacement : made) statBase->DeleteModifier(replacement);
  }
  if (auto it = _passed.find(modifier); it != _passed.end()) {
    for (int i = 0; i < it->second; ++i) statBase->DeleteModifier(modifier);
    _passed.erase(it);
  }
}

std::vector<std::shared_ptr<StatModifier>> StatLockerDecorator::ReplacementsOf(
    const std::shared_ptr<StatModifier>& modifier) const {
  auto it = _replacements.find(modifier);
  return it == _replacements.end() ? std::vector<std::shared_ptr<StatModifier>>() : it->second;
}

std::optional<float> MaxStatLockerDecorator::Replacement(float p, float c, float b) const {
  // If c is already above b, even a lowering modifier can be replaced: c 120, b 100 and an add of
  // -5 predict 115, so the replacement is -20.
  if (p > b) return b - c;
  return std::nullopt;
}

MinStatLockerDecorator::MinStatLockerDecorator(std::shared_ptr<IStat> statToDecorate, float minValue)
    : StatLockerDecorator(std::move(statToDecorate)), minValue(minValue), absMinValue(std::fabs(minValue)) {}

std::optional<float> MinStatLockerDecorator::Replacement(float p, float c, float) const {
  if (p < minValue) return -(c + absMinValue);
  return std::nullopt;
}

std::optional<float> MaxAndMinStatLockerDecorator::Replacement(float p, float c, float b) const {
  // Both comparisons are strict, so a modifier that lands exactly on a bound passes unchanged.
  if (p > b) return b - c;
  if (p < 0) return -c;
  return std::nullopt;
}

}  // namespace framework
