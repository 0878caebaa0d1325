#pragma once
// Decorators that keep a stat's current value inside bounds. An add or multiply modifier
// that would take the current value past a bound is replaced by an add modifier (same
// type, ID and permanence, Modified layer) that takes it exactly to the bound; other
// kinds pass unchanged. The prediction uses the current value also for a multiply,
// which itself multiplies the layer below its own layer.
//
//   MaxStatLockerDecorator        at most the decorated stat's base value
//   MinStatLockerDecorator        at least minValue (the replacement leads to -|minValue|)
//   MaxAndMinStatLockerDecorator  between 0 and the base value
//
// Deleting a modifier deletes the replacements made for it, in order, and the modifier
// itself when it went through unchanged. ClearModifiers clears the decorated stat.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "framework/meta/stats/IStat.h"

namespace framework {

class StatLockerDecorator : public IStat {
 public:
  explicit StatLockerDecorator(std::shared_ptr<IStat> statToDecorate) : statBase(std::move(statToDecorate)) {}

  const StatType& Type() const override { return statBase->Type(); }
  float GetValue(EStatValueType valueType) const override { return statBase->GetValue(valueType); }
  float GetBaseValue() const override { return statBase->GetBaseValue(); }
  float GetCurrentValue() const override { return statBase->GetCurrentValue(); }
  void AddModifier(const std::shared_ptr<StatModifier>& modifier) override;
  void DeleteModifier(const std::shared_ptr<StatModifier>& modifier) override;
  void ClearModifiers() override { statBase->ClearModifiers(); }
  platform::Observable<float> Where(std::function<bool(const float&)> predicate) override {
    return statBase->Where(std::move(predicate));
  }
  platform::Observable<float> SubscribeOnValueChange() override { return statBase->SubscribeOnValueChange(); }
  platform::Observable<float> OnValueDecreased() override { return statBase->OnValueDecreased(); }

  // The replacements made for a modifier, in order; empty for one that passed.
  std::vector<std::shared_ptr<StatModifier>> ReplacementsOf(const std::shared_ptr<StatModifier>& modifier) const;

 protected:
  // The value of the add that replaces a modifier predicted to reach p from the current
  // value c, or none to let it pass.
  virtual std::optional<float> Replacement(float p, float c, float b) const = 0;

  std::shared_ptr<IStat> statBase;

 private:
  std::map<std::shared_ptr<StatModifier>, std::vector<std::shared_ptr<StatModifier>>> _replacements;
  std::map<std::shared_ptr<StatModifier>, int> _passed;  // how often each went through unchanged
};

class MaxStatLockerDecorator : public StatLockerDecorator {
 public:
  explicit MaxStatLockerDecorator(std::shared_ptr<IStat> statToDecorate)
      : StatLockerDecorator(std::move(statToDecorate)) {}

 protected:
  std::optional<float> Replacement(float p, float c, float b) const override;
};

class MinStatLockerDecorator : public StatLockerDecorator {
 public:
  MinStatLockerDecorator(std::shared_ptr<IStat> statToDecorate, float minValue);

  float minValue;
  float absMinValue;

 protected:
  std::optional<float> Replacement(float p, float c, float b) const override;
};

class MaxAndMinStatLockerDecorator : public StatLockerDecorator {
 public:
  explicit MaxAndMinStatLockerDecorator(std::shared_ptr<IStat> statToDecorate)
      : StatLockerDecorator(std::move(statToDecorate)) {}

 protected:
  std::optional<float> Replacement(float p, float c, float b) const override;
};

}  // namespace framework
