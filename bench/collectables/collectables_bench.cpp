// Per-frame and per-physics-step cost of a level's collectables with their behaviours and
// the snakes' contacts, from the real templates. The field keeps its density as it grows,
// so what each snake touches stays the same and the cost should grow linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/GameComponents.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/snake/SnakeController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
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

struct Field {
  platform::Engine engine;

  explicit Field(int collectables) {
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    platform::Resources::SetRoot(SNAKE_BENCH_ASSETS);
    platform::RegisterRenderComponents();
    game::RegisterGameComponents();
    engine.CreateObject("Camera").AddComponent<platform::FollowCamera>().followOffset = Vec3(0, 20, -12);
    const float half = 0.5f * std::sqrt(static_cast<float>(collectables)) * 2.0f;  // four square units each
    auto food = platform::Resources::LoadTemplate("Collectables/Food/Berry");
    auto animal = platform::Resources::LoadTemplate("Collectables/Animals/Mouse");
    for (int i = 0; i < collectables; ++i) {
      const Vec3 at(platform::Random::Range(-half, half), 0, platform::Random::Range(-half, half));
      platform::Instantiate(i % 4 == 0 ? *animal : *food, at, platform::math::Identity());
    }
    Add("Snakes/PlayerSnake", Vec3(0, 0, 0));
    for (int i = 0; i < 8; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
      Add("Snakes/RivalSnake", Vec3(0.6f * half * std::cos(a), 0, 0.6f * half * std::sin(a)));
    }
    platform::InputSystem::Of(engine).Action("Move").WriteValue(platform::Vec2(0.6f, 0.8f));
    for (int i = 0; i < 120; ++i) engine.Frame(FRAME);
  }
  void Add(const char* path, const Vec3& at) {
    platform::SceneObject* o = platform::Instantiate(path);
    o->GetComponent<SnakeController>()->SpawnAndInitilizeRecording(at, platform::math::Identity());
  }
};

void BM_CollectablesFrame(benchmark::State& state) {
  Field field(2000);
  for (auto _ : state) field.engine.Frame(FRAME);
  state.SetItemsProcessed(state.iterations() * 2000);
}
// The snakes eat and grow as frames pass, so every case runs the same number of frames
// from the same start: otherwise a case that runs longer measures longer snakes.
constexpr int FRAMES = 300;

BENCHMARK(BM_CollectablesFrame)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_CollectablesPhysicsStep(benchmark::State& state) {
  Field field(2000);
  const float step = platform::Time::FixedDeltaTime();
  for (auto _ : state) field.engine.Frame(step);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_CollectablesPhysicsStep)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_CollectablesFrameByCount(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Field field(count);
  for (auto _ : state) field.engine.Frame(FRAME);
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_CollectablesFrameByCount)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity(benchmark::oN)
    ->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace
