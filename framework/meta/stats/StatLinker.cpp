/*
 * Turns a layer of the linked stat into a whole-number shift of the same layer on the target.
 */
#include "framework/meta/stats/StatLinker.h"

#include <cmath>
#include <limits>

#include "framework/meta/stats/Stat.h"

namespace framework {

// Stat befriends StatLinker, and friendship is not inherited, so derived linkers reach ShiftLayer
// through here.
void StatLinker::Shift(framework::Stat& stat, EStatValueType layer, float delta) { stat.ShiftLayer(layer, delta); }

int32_t RatioBasedLinker::Value() const {
  if (!Stat) return 0;
  const float product = Stat->GetValue(valueType) * ratio;
  if (!std::isfinite(product)) return 0;
  constexpr float LIMIT = 2147483520.0f;  // the largest float below 2^31
  // The clamp keeps the cast within int32_t range. A layer of -7 at ratio 0.5 gives -3.5, then -3.
  return static_cast<int32_t>(std::trunc(std::fmax(-LIMIT, std::fmin(LIMIT, product))));
}

void RatioBasedLinker::ApplyTo(framework::Stat& statToApply) {
  Shift(statToApply, valueType, static_cast<float>(Value()));
}
void RatioBasedLinker::UnApplyFrom(framework::Stat& statToApply) {
  Shift(statToApply, valueType, -static_cast<float>(Value()));
}

}  // namespace framework
