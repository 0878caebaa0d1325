/*
 * Works out how much each kind of modifier adds to its layer and takes off again. The amounts go
 * to the stat through Shift, and the kinds that scale read the layer below through Layer at the
 * moment of the call. Multiply and percentage work their product out afresh on removal, so it
 * cancels only while the layer below is unchanged; the rounded kind remembers its amount instead.
 */
#include "framework/meta/stats/StatModifier.h"


#include "framework/meta/stats/Stat.h"
#include "platform/core/Math.h"

namespace framework {

const std::shared_ptr<StatModifier>& StatModifier::NullModifier() {
  // The namespace is needed: inside this member, plain NullModifier means the function, not the
  // class.
  static const std::shared_ptr<StatModifier> modifier = std::make_shared<framework::NullModifier>();
  return modifier;
}

float StatModifier::Layer(const Stat& stat, EStatValueType layer) { return stat.Layer(layer); }
void StatModifier::Shift(Stat& stat, EStatValueType layer, float delta) { stat.ShiftLayer(layer, delta); }

void AddStatModifier::ApplyTo(Stat& stat) { Shift(stat, valueType, value); }
void AddStatModifier::UnApplyFrom(Stat& stat) { Shift(stat, valueType, -value); }

void MultiplyStatModifier::ApplyTo(Stat& stat) { Shift(stat, valueType, Layer(stat, LayerBelow(valueType)) * value); }
void MultiplyStatModifier::UnApplyFrom(Stat& stat) {
  Shift(stat, valueType, -(Layer(stat, LayerBelow(valueType)) * value));
}

void PercentageStatModifier::ApplyTo(Stat& stat) {
  Shift(stat, valueType, Layer(stat, LayerBelow(valueType)) * percentageValue);
}
void PercentageStatModifier::UnApplyFrom(Stat& stat) {
  Shift(stat, valueType, -(Layer(stat, LayerBelow(valueType)) * percentageValue));
}

void RoundedPercentageStatModifier::ApplyTo(Stat& stat) {
  const float product = Layer(stat, LayerBelow(valueType)) * percentageValue;
  // Kept for the removal, which must not depend on the layer below: 25 % of 10 is 2.5, stored as
  // 2.
  appliedValue = platform::math::RoundHalfEven(product);
  Shift(stat, valueType, appliedValue);
}
void RoundedPercentageStatModifier::UnApplyFrom(Stat& stat) { Shift(stat, valueType, -appliedValue); }

}  // namespace framework
