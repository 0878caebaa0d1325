/*
 * Moves a float between two values over game time, passing the elapsed fraction through an easing
 * curve.
 */
#include "game/gameplay/shell/LevelTween.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace game {

float EvaluateEase(LevelEase ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (ease == LevelEase::OutCubic) {
    // Fast at first, then slowing: t = 0.5 gives 1 - 0.125 = 0.875 of the way.
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
  }
  return t;
}

platform::Routine TweenFloat(std::function<void(float)> set, float from, float to, float duration, LevelEase ease) {
  float elapsed = 0;
  // A duration of 0 or less skips the loop, so nothing is divided by it and `to` is set at once.
  while (elapsed < duration) {
    set(from + (to - from) * EvaluateEase(ease, elapsed / duration));
    co_await platform::WaitNextFrame();
    elapsed += platform::Time::DeltaTime();
  }
  set(to);
}

}  // namespace game
