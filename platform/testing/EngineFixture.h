#pragma once
#include <vector>
// One engine per test, stepped by hand with a fixed clock.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/testing/Recorder.h"

namespace platform::testing {

// While it lives, a component whose hook throws (the engine logs Engine::HOOK_FAILURE and
// disables it) fails the running test, unless the test captures the log with LogCapture
// to assert on that line.
class HookFailuresFailTheTest {
 public:
  HookFailuresFailTheTest() {
    _previous = Log::SetHook([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error && line.starts_with(Engine::HOOK_FAILURE)) ADD_FAILURE() << line;
      if (_previous) _previous(level, line);
    });
  }
  ~HookFailuresFailTheTest() { Log::SetHook(std::move(_previous)); }
  HookFailuresFailTheTest(const HookFailuresFailTheTest&) = delete;
  HookFailuresFailTheTest& operator=(const HookFailuresFailTheTest&) = delete;

 private:
  Log::Hook _previous;
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  EngineTest() { Random::Seed(1); }

  void Step(int frames = 1, float dt = DT) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  void StepSeconds(float seconds, float dt = DT) { engine.RunFor(seconds, dt); }
  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    return engine.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
  }

  HookFailuresFailTheTest hookFailures;  // outlives the engine
  Journal journal;  // before the engine: destroy hooks still write into it
  Engine engine;
  std::vector<Connection> connections;  // listeners a test keeps to its end
};

}  // namespace platform::testing
