/*
 * Easing functions turn normalised time into progress, mostly as closed formulas chosen by one
 * switch in Evaluate. Evaluate deals with the curve ease and both ends of the range first, so the
 * formulas see only times strictly between 0 and 1. The elastic and flash shapes need more steps
 * and live in local helpers, which read the overshoot argument as an amplitude or a step count.
 * Nothing here keeps state, so results depend on the arguments alone.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace platform::tween {
namespace {

constexpr float HALF_PI = math::PI * 0.5f;
constexpr float TWO_PI = math::PI * 2.0f;

// A decaying sine wave. The shift s makes the sine equal -1/amplitude where the time term is 0, so
// the out form starts at 1 - 1 = 0 and the in form ends at 1. For the out form with amplitude 1
// and period 0.3, s is 0.075; at t = 0.15 the sine is 1 and the result is 2^-1.5 + 1, about 1.354.
float Elastic(float t, float amplitude, float period, bool in) {
  if (period <= 0) period = 0.3f;
  float s;
  // Below 1, 1 / amplitude would leave the domain of asin. A quarter period is what the other
  // branch gives at exactly 1.
  if (amplitude < 1) {
    amplitude = 1;
    s = period / 4;
  } else {
    s = period / TWO_PI * std::asin(1 / amplitude);
  }
  if (in) {
    t -= 1;
    return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * TWO_PI / period));
  }
  return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * TWO_PI / period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
  if (period <= 0) period = 0.45f;
  float s;
  if (amplitude < 1) {
    amplitude = 1;
    s = period / 4;
  } else {
    s = period / TWO_PI * std::asin(1 / amplitude);
  }
  // Time now runs from -1 to 1, with the in half below 0 and the out half from 0 on. Both halves
  // give 0.5 at 0, so they join without a jump.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * TWO_PI / period);
  return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * TWO_PI / period) * 0.5f + 1;
}

// Halves round away from zero, so 2.5 gives 3 steps. The minimum of 1 keeps the divisions by steps
// valid for zero or negative input.
int FlashSteps(float overshoot) { return std::max(1, static_cast<int>(std::lround(overshoot))); }

// Expects the odd step that forms the peak. With 3 steps, period 1 weighs steps 1 and 3 as 1/3 and
// 1; period -1 weighs them as 1 and 1/3.
float FlashWeight(int step, int steps, float period) {
  period = math::Clamp(period, -1, 1);
  if (period > 0) return 1 - period * static_cast<float>(steps - step) / static_cast<float>(steps);
  if (period < 0) return 1 + period * static_cast<float>(step - 1) / static_cast<float>(steps);
  return 1;
}

// Odd steps rise from 0 to their peak, even steps fall back to 0.
float Flash(float t, float overshoot, float period) {
  const int steps = FlashSteps(overshoot);
  const float scaled = t * static_cast<float>(steps);
  // Rounding up puts a boundary in the step that ends there: with 2 steps, t = 0.5 is the end of
  // step 1 and gives the full peak. The clamp turns step 0, reached at t = 0, into step 1.
  const int step = std::clamp(static_cast<int>(std::ceil(scaled)), 1, steps);
  const float local = scaled - static_cast<float>(step - 1);
  const float up = (step % 2 != 0) ? local : 1 - local;
  if (period == 0) return up;
  // A falling step borrows the weight of the rise before it; with a weight of its own the value
  // would jump at the peak.
  const int peakStep = (step % 2 != 0) ? step : step - 1;
  return up * FlashWeight(peakStep, steps, period);
}

}  // namespace

float DefaultOvershoot(Ease type) {
  switch (type) {
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic: return 1;
    case Ease::Flash: return static_cast<float>(DEFAULT_FLASH_STEPS);
    default: return DEFAULT_OVERSHOOT;
  }
}

// A t that is not a number fails the t > 0 test and answers 0, unless a usable curve takes it
// first.
float Evaluate(Ease type, float t, float overshoot, float period, const AnimationCurve* curve) {
  // The curve is handled before the exact ends because its first and last values need not be 0 and
  // 1. A null or empty one carries on below as Linear.
  if (type == Ease::Curve) {
    if (!curve || curve->Empty()) type = Ease::Linear;
    else return curve->Evaluate(math::Clamp01(t));
  }
  // The ends are exact, so a finished tween lands on its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) {
    // Where Flash ends depends on its step count: at period 0, two steps end at 0 and three at 1.
    if (type == Ease::Flash) return Flash(1, overshoot, period);
    return 1;
  }
  const float s = overshoot;
  switch (type) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * HALF_PI);
    case Ease::OutSine: return std::sin(t * HALF_PI);
    case Ease::InOutSine: return -0.5f * (std::cos(math::PI * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    // The second half is the first one turned around: at t = 0.75, 2 - 2t is 0.5 and the result is
    // 1 - 0.125 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 0.5f * (2 - 2 * t) * (2 - 2 * t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 - 2 * t;
      return 1 - 0.5f * u * u * u;
    }
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t)) : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    // The bracket is negative while t is below s / (s + 1), which is the pull back before the
    // start. With s = 0 a plain cubic is left.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // Both halves must use the same s2: it cancels where they meet, at u = 1 and u = -1, leaving
      // 0.5 on either side.
      const float s2 = s * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
      u -= 2;
      return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case Ease::InElastic: return Elastic(t, overshoot, period, true);
    case Ease::OutElastic: return Elastic(t, overshoot, period, false);
    case Ease::InOutElastic: return InOutElastic(t, overshoot, period);
    case Ease::Flash: return Flash(t, overshoot, period);
    case Ease::Curve: break;
  }
  // Only a value outside the enum gets here, since Curve has by now returned or become Linear; it
  // reads as linear.
  return t;
}

// The names must match the enumerators letter for letter, because the tests compare them with the
// serialised names. A new ease needs its case here as well as in Evaluate.
const char* ToString(Ease type) {
  switch (type) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::Flash: return "Flash";
    case Ease::Curve: return "Curve";
  }
  return "?";
}

}  // namespace platform::tween
