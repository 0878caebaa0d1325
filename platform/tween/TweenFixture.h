#pragma once
// Test fixture for tweens: a fixed step of a quarter second (exact in binary, so times
// and values compare exactly), a float to animate and a trace of callbacks by frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/EngineFixture.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace platform::tween {

// Runs hooks given by the test in OnFrame and OnLateFrame.
class Hooks : public Component {
 public:
  std::function<void()> frame;
  std::function<void()> late;

 protected:
  void OnFrame() override {
    if (frame) frame();
  }
  void OnLateFrame() override {
    if (late) late();
  }
};

class TweenTest : public platform::testing::EngineTest {
 protected:
  static constexpr float STEP = 0.25f;

  void Frames(int n = 1) { Step(n, STEP); }
  // Appends "what@frame" to the trace.
  std::function<void()> Mark(std::string what) {
    return [this, what] { trace.push_back(what + "@" + std::to_string(Time::FrameCount())); };
  }
  // value from its current value to end, linear.
  Tween ValueTo(float end, float duration) {
    return To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
  }

  TweenManager& tweens = engine.Module<TweenManager>();
  float value = 0;
  std::vector<std::string> trace;
};

}  // namespace platform::tween
