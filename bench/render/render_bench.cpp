// The render phase's visibility pass: every enabled renderer is tested against the main
// camera's frustum each frame, so its cost grows with the renderers in the scenes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace {
using namespace platform;

// A grid of boxes in front of a camera that sees about half of them.
void BuildScene(Engine& engine, int count) {
  SceneObject& cam = engine.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 30, -30});
  cam.GetTransform().SetEulerAngles({45, 0, 0});
  cam.AddComponent<Camera>();
  const int side = static_cast<int>(std::sqrt(static_cast<float>(count))) + 1;
  for (int i = 0; i < count; ++i) {
    SceneObject& o = engine.CreateObject("Box");
    o.GetTransform().SetPosition({static_cast<float>(i % side - side / 2) * 2, 0, static_cast<float>(i / side) * 2});
    o.AddComponent<MeshRenderer>();
  }
}

void BM_VisibilityPass(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Warning);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  BuildScene(engine, n);
  RenderWorld& world = RenderWorld::Of(engine);
  world.UpdateVisibility();
  for (auto _ : state) world.UpdateVisibility();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VisibilityPass)->Arg(1000)->Arg(10000);

// A whole frame with the camera sweeping, so reports are sent as boxes enter and leave.
void BM_FrameWithMovingCamera(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Warning);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  BuildScene(engine, n);
  Transform& cam = engine.Find("Camera")->GetTransform();
  float yaw = 0;
  engine.Frame(1.0f / 60);
  for (auto _ : state) {
    yaw += 1.0f;
    cam.SetEulerAngles({45, yaw, 0});
    engine.Frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithMovingCamera)->Arg(10000);

}  // namespace
