// The world camera's Tick in the two costly states: a drag whose target lies past a bound
// (every tick places the camera, finds the bound crossed and searches back: up to 150
// placements and 20 bisections), and a glide; and one tap-to-select pick among 1,000
// gameplay colliders (the UI check, syncing moved colliders and one filtered ray).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "modules/guidance/camera/CameraBounds3d.h"
#include "modules/guidance/camera/CameraService.h"
#include "modules/guidance/camera/SelectService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/render/Camera.h"

namespace {

using namespace platform;
using modules::guidance::CameraBounds3d;

constexpr float DT = 1.0f / 60.0f;

// A camera at (0, 10, -10), pitched 45 degrees, on a fixed portrait screen. The setup is the same
// for each benchmark, so they start from one pose.
struct Rig {
  Rig() {
    Screen::Set(1080, 1920, 326);
    SceneObject& o = engine.CreateObject("World Camera");
    o.SetTag(Camera::MAIN_CAMERA_TAG);
    o.GetTransform().SetPosition(Vec3(0, 10, -10));
    o.GetTransform().SetRotation(math::Euler(45, 0, 0));
    o.AddComponent<Camera>();
    drag = &o.AddComponent<CameraBounds3d>();
    // The camera's distance from the origin: 10 * 10 + 10 * 10 = 200, so about 14.14.
    drag->Distance = std::sqrt(200.0f);
    drag->Initialize();
    start = o.GetTransform().Position();
  }
  // The screen size is set through static calls and would outlive the rig, so it is put back for
  // whatever runs next.
  ~Rig() { Screen::ResetToDefaults(); }
  // Marks the allowed area with two plain objects, whose transforms the camera keeps as pointers;
  // the engine owns the objects.
  void Bounds(const Vec3& lower, const Vec3& upper) {
    SceneObject& lo = engine.CreateObject("Lower");
    lo.GetTransform().SetPosition(lower);
    SceneObject& hi = engine.CreateObject("Upper");
    hi.GetTransform().SetPosition(upper);
    drag->lowerBound = &lo.GetTransform();
    drag->upperBound = &hi.GetTransform();
  }

  Engine engine;
  CameraBounds3d* drag = nullptr;
  Vec3 start{0};
};

void BM_CameraTickDragPastABound(benchmark::State& state) {
  Rig rig;
  rig.Bounds(Vec3(-20, 0, -15), Vec3(20, 0, 40));
  Transform& t = rig.drag->GetTransform();
  for (auto _ : state) {
    // Tick moves the camera, so position, status and target are set again on each pass; otherwise
    // only the first pass would start from a fresh drag.
    t.SetPosition(rig.start);
    rig.drag->_status = CameraBounds3d::enumStatus::SWIPE;
    // The start has x near 0 and the upper bound is at x = 20, so a target 60 further along x lies
    // well past it.
    rig.drag->_targetPosition = rig.start + Vec3(60, 0, 0);
    rig.drag->Tick(DT);
    benchmark::DoNotOptimize(t.Position());
  }
}
BENCHMARK(BM_CameraTickDragPastABound);

void BM_CameraTickGlide(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    // Starts a new glide whenever the last has ended, so each timed tick begins in the gliding
    // state.
    if (rig.drag->_status != CameraBounds3d::enumStatus::INTERTIA) {
      rig.drag->_status = CameraBounds3d::enumStatus::INTERTIA;
      rig.drag->_lastMove = Vec3(4, 0, 2);
    }
    rig.drag->Tick(DT);
    benchmark::DoNotOptimize(rig.drag->GetTransform().Position());
  }
}
BENCHMARK(BM_CameraTickGlide);

struct NoListener : modules::guidance::ISelectServiceEventsListener {
  void OnSceneObjectSelected(SceneObject&) override {}
};

void BM_TapAmong1000Colliders(benchmark::State& state) {
  Rig rig;
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = rig.engine.CreateObject("Crate");
    // One crate in four goes on the default layer, so the ray's filter has something to reject:
    // 250 of the 1,000, leaving 750 on the gameplay layer.
    o.SetLayer(i % 4 == 1 ? Layers::DEFAULT : Layers::GAMEPLAY);
    // Lays out 25 rows of 40, two units apart: x runs from -40 to 38 and z from -10 to 38. Crate
    // 220 (column 20, row 5) stands at (0, 0.5, 0), on the gameplay layer.
    o.GetTransform().SetPosition(Vec3(static_cast<float>(i % 40) * 2 - 40, 0.5f, static_cast<float>(i / 40) * 2 - 10));
    o.AddComponent<BoxCollider>();
  }
  rig.engine.Frame(DT);
  auto camera = std::make_shared<modules::guidance::CameraService>(rig.drag, nullptr);
  modules::guidance::SelectService select(std::make_shared<NoListener>(), camera);
  int hits = 0;
  // Taps the centre of the 1080 by 1920 screen; changing the screen size means changing this point
  // too.
  for (auto _ : state) hits += select.Pick(Vec2(540, 960)) != nullptr;
  benchmark::DoNotOptimize(hits);
  // Reports 1 if any pick found a crate, so a run that timed only misses can be told from the
  // figures.
  state.counters["hit"] = hits > 0 ? 1 : 0;
}
BENCHMARK(BM_TapAmong1000Colliders);

}  // namespace
