// Per-frame and per-physics-step cost of the snakes, from their real templates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/GameComponents.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/RenderComponents.h"

namespace {

using game::SnakeController;
using platform::Vec3;

constexpr float FRAME = 1.0f / 60;

// A level's worth of snakes, each grown to `segments` body segments and running.
struct Level {
  platform::Engine engine;
  std::vector<SnakeController*> snakes;

  Level(int rivals, int segments, bool withPlayer) {
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    platform::Resources::SetRoot(SNAKE_BENCH_ASSETS);
    platform::RegisterRenderComponents();
    game::RegisterGameComponents();
    engine.CreateObject("Camera").AddComponent<platform::FollowCamera>().followOffset = Vec3(0, 20, -12);
    if (withPlayer) Add("Snakes/PlayerSnake", Vec3(0, 0, -15));
    for (int i = 0; i < rivals; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(rivals, 1));
      Add("Snakes/RivalSnake", Vec3(18 * std::cos(a), 0, 18 * std::sin(a)));
    }
    engine.Frame(FRAME);
    engine.Frame(FRAME);  // chains laid out after the first physics step
    for (SnakeController* s : snakes) {
      const int have = static_cast<int>(s->View()->Segments().size()) - 1;
      if (segments > have) s->OnLevelUp(segments - have);
    }
    platform::InputSystem::Of(engine).Action("Move").WriteValue(platform::Vec2(0.6f, 0.8f));
    // Long enough for every trail to reach its full length.
    for (int i = 0; i < 600; ++i) engine.Frame(FRAME);
  }
  void Add(const char* path, const Vec3& at) {
    platform::SceneObject* o = platform::Instantiate(path);
    SnakeController* s = o->GetComponent<SnakeController>();
    s->SpawnAndInitilizeRecording(at, platform::math::Identity());
    snakes.push_back(s);
  }
};

// One frame of game time (0 or 1 physics step at 50 Hz inside a 60 Hz frame).
void BM_LevelFrame(benchmark::State& state) {
  Level level(8, 40, true);
  for (auto _ : state) level.engine.Frame(FRAME);
  state.SetItemsProcessed(state.iterations() * 9 * 40);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// A frame exactly one physics step long: the steering, one step of the bodies, the
// trails and the chains.
void BM_LevelPhysicsStep(benchmark::State& state) {
  Level level(8, 40, true);
  const float step = platform::Time::FixedDeltaTime();
  for (auto _ : state) level.engine.Frame(step);
  state.SetItemsProcessed(state.iterations() * 9 * 40);
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond);

// One snake from 10 to 200 segments: the cost per segment should stay flat (linear total).
void BM_SnakePhysicsStepBySegments(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  Level level(1, segments, false);
  const float step = platform::Time::FixedDeltaTime();
  for (auto _ : state) level.engine.Frame(step);
  state.SetItemsProcessed(state.iterations() * segments);
  state.SetComplexityN(segments);
}
BENCHMARK(BM_SnakePhysicsStepBySegments)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
