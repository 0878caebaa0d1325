#pragma once
// One engine per test, stepped by hand with a fixed clock.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/testing/Recorder.h"

namespace platform::testing {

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

  Journal journal;  // before the engine: destroy hooks still write into it
  Engine engine;
};

}  // namespace platform::testing
