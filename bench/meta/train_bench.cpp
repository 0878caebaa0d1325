// The train and its ribbons: PathRibbonQuads::Rebuild over 4, 32 and 256 control points
// (smoothed, adaptive), one frame of 50 ribbons, and one physics step of a running train
// with 5, 20 and 80 wagons (it should grow linearly with the wagons).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/GameComponents.h"
#include "game/gameplay/snake/Followers.h"
#include "game/meta/effects/PathRibbonQuads.h"
#include "game/meta/train/TrainController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponents.h"
#include "platform/serial/Serial.h"

namespace {

using platform::Vec3;

// The two ribbon benchmarks share this flat path, whose points lie 2 apart in x and swing 1.5 to
// either side in z, so it turns at every inner point. One calls Rebuild directly, the other runs
// whole engine frames. The train benchmark makes a first wagon by hand and a template for the
// others, starts the train, lengthens it, and lets it run before timing its frames. Ribbons and
// train alike are set up on an inactive object that is activated once its fields are filled in.
std::vector<Vec3> Zigzag(int n) {
  std::vector<Vec3> points;
  for (int i = 0; i < n; ++i) points.emplace_back(static_cast<float>(i) * 2, 0, (i % 2) ? 1.5f : -1.5f);
  return points;
}

void BM_RibbonRebuild(benchmark::State& state) {
  platform::Engine engine;
  game::RegisterGameComponents();
  platform::SceneObject& o = engine.CreateObject("Ribbon");
  // Inactive while the component is added and configured, so activation finds the path already
  // set.
  o.SetActive(false);
  auto& ribbon = o.AddComponent<game::PathRibbonQuads>();
  ribbon.useChildrenAsPath = false;
  ribbon.localPoints = Zigzag(static_cast<int>(state.range(0)));
  o.SetActive(true);
  for (auto _ : state) ribbon.Rebuild();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RibbonRebuild)->Arg(4)->Arg(32)->Arg(256);

void BM_FrameOfFiftyRibbons(benchmark::State& state) {
  platform::Engine engine;
  game::RegisterGameComponents();
  for (int i = 0; i < 50; ++i) {
    platform::SceneObject& o = engine.CreateObject("Ribbon");
    o.SetActive(false);
    auto& ribbon = o.AddComponent<game::PathRibbonQuads>();
    ribbon.useChildrenAsPath = false;
    ribbon.localPoints = Zigzag(8);
    o.SetActive(true);
  }
  // Takes the first frame of the fifty new ribbons out of the timing. Nothing changes their points
  // afterwards, so the loop measures frames of unchanged ribbons.
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameOfFiftyRibbons);

void BM_TrainPhysicsStep(benchmark::State& state) {
  platform::Engine engine;
  // The registrations come before the wagon template, which names its components only as text.
  platform::RegisterPhysicsComponents();
  platform::RegisterRenderComponents();
  game::RegisterGameComponents();
  auto wagonJson = std::make_shared<platform::serial::Json>(platform::serial::Json::parse(
      R"({"object": {"name": "Wagon", "tag": "Wagon", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
          {"type": "WagonController"}, {"type": "PointAllocator"}]}})"));
  auto wagon = std::make_shared<platform::Template>("Wagon", wagonJson);
  platform::SceneObject& first = engine.CreateObject("FirstWagon");
  first.AddComponent<platform::Rigidbody>();
  first.AddComponent<platform::BoxCollider>();
  first.AddComponent<game::PointAllocator>();
  platform::SceneObject& loco = engine.CreateObject("Train");
  loco.SetActive(false);
  loco.AddComponent<platform::Rigidbody>();
  loco.AddComponent<platform::BoxCollider>();
  auto& train = loco.AddComponent<game::TrainController>();
  // The hand-built wagon is the end of the train at the start, so the train has a last wagon
  // before any is added.
  train._lastWagon.Reset(&first);
  train._wagonTemplate = {{"Wagon", wagon}, {"Wagon", wagon}};
  train._wagonCollisionsEnabled = false;  // a long train on a circle crosses itself
  loco.SetActive(true);
  engine.Frame(1.0f / 60);
  train.SpawnAndInitilizeRecording(Vec3(0, 0, 1), platform::Quat(1, 0, 0, 0));
  train.OnEndOfStartSequence();
  // Starts at 1 because the hand-built wagon counts: for 5 wagons, AddWagon is called 4 times.
  for (int i = 1; i < state.range(0); ++i) train.AddWagon();
  // Written once and left alone, so the steering stays the same through the run-in and the timed
  // frames.
  platform::InputSystem::Of(engine).Action("Move").WriteValue(platform::Vec2(0.2f, 1));
  // The frame time equals the physics step: one step a frame.
  for (int i = 0; i < 60 * 20; ++i) engine.Frame(0.02f);
  // By now 1,200 frames, or 24 simulated seconds, have passed, so the figure is for a running
  // train and not for its start.
  for (auto _ : state) engine.Frame(0.02f);
  // The wagon count is the N against which the linear fit is made.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TrainPhysicsStep)->Arg(5)->Arg(20)->Arg(80)->Complexity(benchmark::oN);

}  // namespace
