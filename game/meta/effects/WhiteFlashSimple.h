#pragma once
// A full-screen overlay that flashes with two quick pulses, once on request or over and
// over at random intervals. It runs on unscaled time, so a paused game still flashes.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Image;
}

namespace game {

class WhiteFlashSimple : public platform::Component {
 public:
  static constexpr float MIN_PULSE_TIME = 0.0001f;

  platform::Ref<platform::ui::Image> overlayImage;
  float alpha1 = 1, on1 = 0.04f, off1 = 0.1f;
  float alpha2 = 0.7f, on2 = 0.03f, off2 = 0.12f;
  bool loop = false;
  platform::Vec2 intervalRange{6, 16};
  bool startOnEnable = true;

  // One double flash now; one in progress starts over.
  void Flash();
  void SetLoop(bool enabled);
  void SetIntervalRange(float minSeconds, float maxSeconds) { intervalRange = {minSeconds, maxSeconds}; }
  bool IsFlashing() const { return _flashRoutine.IsRunning(); }
  bool IsLooping() const { return _loopRoutine.IsRunning(); }

  static void Describe(platform::serial::Fields<WhiteFlashSimple>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void SetAlpha(float alpha);
  platform::Routine Pulse(float peak, float rise, float fall);
  platform::Routine DoubleFlash();
  platform::Routine FlashOnce();
  platform::Routine LoopFlashes();

  platform::RoutineHandle _loopRoutine;
  platform::RoutineHandle _flashRoutine;
};

}  // namespace game
