/*
 * Flashes an image by moving its alpha from routines. A double flash is two pulses, each a
 * straight rise to a peak and a fall to 0. Flash and the loop run it under separate handles, so
 * either can be stopped alone, but both write the same alpha. Disabling stops both and clears the
 * overlay.
 */
#include "game/meta/effects/WhiteFlashSimple.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"

namespace game {

void WhiteFlashSimple::Describe(platform::serial::Fields<WhiteFlashSimple>& f) {
  f("overlayImage", &WhiteFlashSimple::overlayImage);
  f("alpha1", &WhiteFlashSimple::alpha1);
  f("on1", &WhiteFlashSimple::on1);
  f("off1", &WhiteFlashSimple::off1);
  f("alpha2", &WhiteFlashSimple::alpha2);
  f("on2", &WhiteFlashSimple::on2);
  f("off2", &WhiteFlashSimple::off2);
  f("loop", &WhiteFlashSimple::loop);
  f("intervalRange", &WhiteFlashSimple::intervalRange);
  f("startOnEnable", &WhiteFlashSimple::startOnEnable);
}

void WhiteFlashSimple::SetAlpha(float alpha) {
  if (platform::ui::Image* image = overlayImage.Get()) image->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

platform::Routine WhiteFlashSimple::Pulse(float peak, float rise, float fall) {
  // A rise of 0 would skip its loop and never show the peak; the floor gives it at least one pass.
  rise = std::max(rise, MIN_PULSE_TIME);
  fall = std::max(fall, MIN_PULSE_TIME);
  for (float t = 0; t < rise;) {
    // Time is added before the alpha is set, so the last pass clamps to 1 and lands exactly on the
    // peak. A rise of 0.04 s at 60 frames a second takes three passes.
    t += platform::Time::UnscaledDeltaTime();
    SetAlpha(peak * std::clamp(t / rise, 0.0f, 1.0f));
    co_await platform::WaitNextFrame();
  }
  for (float t = 0; t < fall;) {
    t += platform::Time::UnscaledDeltaTime();
    SetAlpha(peak - peak * std::clamp(t / fall, 0.0f, 1.0f));
    co_await platform::WaitNextFrame();
  }
}

platform::Routine WhiteFlashSimple::DoubleFlash() {
  co_await Pulse(alpha1, on1, off1);
  co_await Pulse(alpha2, on2, off2);
  SetAlpha(0);
}

platform::Routine WhiteFlashSimple::FlashOnce() { co_await DoubleFlash(); }

void WhiteFlashSimple::Flash() {
  if (!overlayImage) return;
  StopRoutine(_flashRoutine);
  _flashRoutine = StartRoutine(FlashOnce());
}

platform::Routine WhiteFlashSimple::LoopFlashes() {
  while (loop) {
    // The bounds in either order.
    const float low = std::min(intervalRange.x, intervalRange.y);
    const float high = std::max(intervalRange.x, intervalRange.y);
    const float wait = platform::Random::Effects().Range(low, high);
    // Counted by hand in unscaled time, so the wait runs on in a paused game and ends within a
    // frame once loop is cleared.
    for (float waited = 0; waited < wait && loop;) {
      co_await platform::WaitEndOfFrame();
      waited += platform::Time::UnscaledDeltaTime();
    }
    if (!loop) break;
    co_await DoubleFlash();
  }
}

void WhiteFlashSimple::SetLoop(bool enabled) {
  loop = enabled;
  // A loop already running is kept, so a second call doesn't double the flashes. On a disabled
  // component only the flag is set, and OnEnabled starts the loop if startOnEnable allows it.
  if (loop && !_loopRoutine.IsRunning() && IsActiveAndEnabled()) _loopRoutine = StartRoutine(LoopFlashes());
  if (!loop) StopRoutine(_loopRoutine);
}

void WhiteFlashSimple::OnEnabled() {
  if (loop && startOnEnable && !_loopRoutine.IsRunning()) _loopRoutine = StartRoutine(LoopFlashes());
}

void WhiteFlashSimple::OnDisabled() {
  StopRoutine(_loopRoutine);
  StopRoutine(_flashRoutine);
  SetAlpha(0);
}

}  // namespace game
