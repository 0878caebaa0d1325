#pragma once
// The face of every stat, and of the decorators that stand in front of one.
#include <functional>
#include <memory>

#include "framework/meta/stats/StatType.h"
#include "platform/reactive/Observable.h"

namespace framework {

class StatModifier;
class StatLinker;

class IStat {
 public:
  virtual ~IStat() = default;

  virtual const StatType& Type() const = 0;
  // The value of that layer.
  virtual float GetValue(EStatValueType valueType) const = 0;
  // The Equipped layer.
  virtual float GetBaseValue() const = 0;
  // The Modified layer.
  virtual float GetCurrentValue() const = 0;
  virtual void AddModifier(const std::shared_ptr<StatModifier>& modifier) = 0;
  virtual void DeleteModifier(const std::shared_ptr<StatModifier>& modifier) = 0;
  virtual void ClearModifiers() = 0;
  // Streams of the current value: filtered, all of it, and the drops.
  virtual platform::Observable<float> Where(std::function<bool(const float&)> predicate) = 0;
  virtual platform::Observable<float> SubscribeOnValueChange() = 0;
  virtual platform::Observable<float> OnValueDecreased() = 0;
};

class IStatLinkable {
 public:
  virtual ~IStatLinkable() = default;
  virtual void AddLinker(const std::shared_ptr<StatLinker>& linker) = 0;
  virtual void RemoveLinker(const std::shared_ptr<StatLinker>& linker) = 0;
  virtual void ClearLinkers() = 0;
};

}  // namespace framework
