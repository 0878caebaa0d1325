#pragma once
// Eases: the shape of a tween's progress over its duration, as functions of normalised
// time t in [0, 1] that answer 0 at t = 0 and 1 at t = 1 (Flash with an even number of
// steps ends at 0, a curve ends where its last key is).
//
// DEFAULT_EASE is the one default of the library: every tween that sets no ease moves
// with OutQuad. Sequences are the exception: their own ease defaults to Linear, so the
// tweens inside keep their times.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/serial/EnumNames.h"

namespace platform::tween {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  // Swings between start and end in whole steps: step 1 goes to the end, step 2 back to
  // the start, and so on.
  Flash,
  // The tween's animation curve, evaluated at t.
  Curve,
};

// Content names eases as they are spelled here ("OutSine").
PLATFORM_SERIAL_ENUM_NAMES(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                           InOutCubic, InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic,
                           InOutElastic, Flash, Curve)

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;
inline constexpr int DEFAULT_FLASH_STEPS = 2;

// The ease's parameters. What `overshoot` means depends on the ease:
//  - back eases: how far past the ends they swing (DEFAULT_OVERSHOOT);
//  - elastic eases: the amplitude (1; below 1 counts as 1);
//  - Flash: the number of steps, rounded to a whole number of at least 1 (2: to the end
//    and back).
// `period`:
//  - elastic eases: the period as a fraction of the duration; 0 takes 0.3 (0.45 for
//    InOutElastic);
//  - Flash: the weight of the steps, -1..1. 0 gives every step its full swing; above 0
//    the earlier steps swing less (the last one is full); below 0 the later steps swing
//    less (the first one is full, so an odd count ends short of the end value).
struct EaseSettings {
  Ease type = DEFAULT_EASE;
  float overshoot = DEFAULT_OVERSHOOT;
  float period = 0;
};

// The parameter an ease takes when only its type is given.
float DefaultOvershoot(Ease type);

// Eased progress at normalised time t (clamped to [0, 1]). A curve ease needs its curve;
// without one it reads as Linear.
float Evaluate(Ease type, float t, float overshoot = DEFAULT_OVERSHOOT, float period = 0,
               const AnimationCurve* curve = nullptr);
inline float Evaluate(const EaseSettings& ease, float t, const AnimationCurve* curve = nullptr) {
  return Evaluate(ease.type, t, ease.overshoot, ease.period, curve);
}

const char* ToString(Ease type);

}  // namespace platform::tween
