#pragma once
// Modifiers change one layer of a stat by a fixed amount, a multiple or a percentage of
// the layer below; UnApplyFrom undoes ApplyTo. Products are single precision.
//
// A stat keeps its modifiers by identity (shared_ptr), so one modifier object is added
// and deleted as itself.
#include <memory>
#include <string>

#include "framework/meta/stats/StatType.h"

namespace framework {

class Stat;

class StatModifier {
 public:
  StatModifier(const StatType& type, std::string id, float value, bool permanent, EStatValueType valueType)
      : type(&type), value(value), ID(std::move(id)), valueType(valueType), IsPermanent(permanent) {}
  virtual ~StatModifier() = default;

  const StatType* type;  // the stat it is meant for
  float value;
  std::string ID;
  EStatValueType valueType;  // the layer it changes
  bool IsPermanent;

  float GetValue() const { return value; }

  virtual void ApplyTo(Stat& stat) = 0;
  virtual void UnApplyFrom(Stat& stat) = 0;

  // Type NONE, value 0, ID "null modifier", the Modified layer; it does nothing, and a
  // stat does not keep it.
  static const std::shared_ptr<StatModifier>& NullModifier();

 protected:
  // The stat's layers, changed without recomputing the layers above.
  static float Layer(const Stat& stat, EStatValueType layer);
  static void Shift(Stat& stat, EStatValueType layer, float delta);
};

class AddStatModifier : public StatModifier {
 public:
  using StatModifier::StatModifier;
  void ApplyTo(Stat& stat) override;
  void UnApplyFrom(Stat& stat) override;
};

// Adds the layer below times the value; removal subtracts the product of that moment.
class MultiplyStatModifier : public StatModifier {
 public:
  using StatModifier::StatModifier;
  void ApplyTo(Stat& stat) override;
  void UnApplyFrom(Stat& stat) override;
};

// Adds value percent of the layer below; removal subtracts the percentage of that moment.
class PercentageStatModifier : public StatModifier {
 public:
  PercentageStatModifier(const StatType& type, std::string id, float value, bool permanent, EStatValueType valueType)
      : StatModifier(type, std::move(id), value, permanent, valueType), percentageValue(value / 100.0f) {}
  float percentageValue;
  void ApplyTo(Stat& stat) override;
  void UnApplyFrom(Stat& stat) override;
};

// Adds value percent of the layer below rounded to a whole number, halves to the even
// neighbour (2.5 -> 2, 3.5 -> 4); removal subtracts exactly what was added.
class RoundedPercentageStatModifier : public StatModifier {
 public:
  RoundedPercentageStatModifier(const StatType& type, std::string id, float value, bool permanent,
                                EStatValueType valueType)
      : StatModifier(type, std::move(id), value, permanent, valueType), percentageValue(value / 100.0f) {}
  float percentageValue;
  float appliedValue = 0;
  void ApplyTo(Stat& stat) override;
  void UnApplyFrom(Stat& stat) override;
};

class NullModifier : public StatModifier {
 public:
  NullModifier() : StatModifier(StatType::NONE, "null modifier", 0, false, EStatValueType::Modified) {}
  void ApplyTo(Stat&) override {}
  void UnApplyFrom(Stat&) override {}
};

}  // namespace framework
