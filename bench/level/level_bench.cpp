// The level at scale, from the real templates. The stress field: the player and nine
// rivals held at 40 segments (invulnerable, so no snake is cut, and growing no segment
// while they eat) among collectables of which a quarter are animals, inside four level
// edges. The field keeps its density as it grows, so what each snake and animal has near
// stays the same and the cost should grow linearly with the count. Each frame is timed
// beside a step of the physics benchmark's bare Bullet scene, in turn, so the figures
// are ratios taken under the same machine load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/physics/BareBulletScene.h"
#include "app/Host.h"
#include "app/HostOptions.h"
#include "game/GameComponents.h"
#include "game/gameplay/collectables/CollectableBehaviours.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/RenderComponents.h"

namespace {

using game::SnakeController;
using platform::Vec3;

constexpr int RIVALS = 9;
constexpr int SEGMENTS = 40;

struct StressField {
  platform::Engine engine;
  std::vector<SnakeController*> snakes;

  explicit StressField(int collectables) {
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    platform::Resources::SetRoot(SNAKE_BENCH_ASSETS);
    platform::Random::Seed(11);
    platform::RegisterRenderComponents();
    game::RegisterGameComponents();
    engine.CreateObject("Camera").AddComponent<platform::FollowCamera>().followOffset = Vec3(0, 20, -12);
    const float half = std::sqrt(static_cast<float>(collectables));  // four square units each
    for (int side = 0; side < 4; ++side) {
      // The level's edges, as the level templates author them: trigger boxes that turn
      // animals back.
      const bool alongX = side < 2;
      const float at = (side % 2 ? -1.0f : 1.0f) * (half + 0.5f);
      platform::SceneObject& edge = engine.CreateObject("SnakeBoundary");
      edge.GetTransform().SetPosition(alongX ? Vec3(0, 0, at) : Vec3(at, 0, 0));
      const Vec3 size = alongX ? Vec3(2 * half + 2, 2, 1) : Vec3(1, 2, 2 * half + 2);
      edge.AddComponent<platform::BoxCollider>(platform::BoxColliderSettings{.size = size, .isTrigger = true});
      edge.AddComponent<game::TerrainBoundary>();
    }
    auto food = platform::Resources::LoadTemplate("Collectables/Food/Berry");
    auto animal = platform::Resources::LoadTemplate("Collectables/Animals/Mouse");
    for (int i = 0; i < collectables; ++i) {
      const Vec3 at(platform::Random::Range(-half, half), 0, platform::Random::Range(-half, half));
      platform::Instantiate(i % 4 == 0 ? *animal : *food, at, platform::math::Identity());
    }
    Add("Snakes/PlayerSnake", Vec3(0, 0, 0));
    for (int i = 0; i < RIVALS; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / RIVALS;
      Add("Snakes/RivalSnake", Vec3(0.6f * half * std::cos(a), 0, 0.6f * half * std::sin(a)));
    }
    const float frame = 1.0f / 60;
    engine.Frame(frame);
    engine.Frame(frame);  // chains laid out after the first physics step
    for (SnakeController* s : snakes) {
      const int have = static_cast<int>(s->View()->Segments().size()) - 1;
      if (SEGMENTS > have) s->OnLevelUp(SEGMENTS - have);
      s->LevelSystem()->_levelsPerSegment = 0;  // eating grows no segment from here on
      s->ActivateInvulnerability(1e6f);
    }
    platform::InputSystem::Of(engine).Action("Move").WriteValue(platform::Vec2(0.6f, 0.8f));
    // Long enough for every trail to reach its full length and the animals to be about.
    for (int i = 0; i < 240; ++i) engine.Frame(frame);
  }
  void Add(const char* path, const Vec3& at) {
    platform::SceneObject* o = platform::Instantiate(path);
    SnakeController* s = o->GetComponent<SnakeController>();
    s->SpawnAndInitilizeRecording(at, platform::math::Identity());
    snakes.push_back(s);
  }
  // One frame that holds exactly one physics step.
  void Step() { engine.Frame(platform::Time::FixedDeltaTime()); }
  int Segments() const {
    int n = 0;
    for (SnakeController* s : snakes) n += static_cast<int>(s->View()->Segments().size());
    return n;
  }
};

// Every case runs the same frames from the same start, so no case measures a later state.
constexpr int FRAMES = 300;

// Steps the field and the bare scene in turn; the field's time over the bare step's.
double StepBesideBare(benchmark::State& state, StressField& field, bench_scene::BareScene& bare, int collectables) {
  using Clock = std::chrono::steady_clock;
  Clock::duration fieldTime{}, bareTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    field.Step();
    const auto t1 = Clock::now();
    bare.Step();
    fieldTime += t1 - t0;
    bareTime += Clock::now() - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double fieldUs = std::chrono::duration<double, std::micro>(fieldTime).count() / n;
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / n;
  state.SetItemsProcessed(state.iterations() * collectables);
  state.counters["frame_us"] = fieldUs;
  state.counters["bare_bullet_us"] = bareUs;
  state.counters["over_bare_bullet"] = fieldUs / bareUs;
  state.counters["segments"] = field.Segments();
  state.counters["touching"] = platform::PhysicsWorld::Of(field.engine).LastStep().touchingPairs;
  return fieldUs / bareUs;
}

void BM_StressFrame(benchmark::State& state) {
  StressField field(2000);
  bench_scene::BareScene bare;
  StepBesideBare(state, field, bare, 2000);
}
BENCHMARK(BM_StressFrame)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

// The doubling series: each case also reports its ratio to the bare step over that of
// the case of half its count ("per_doubling"; 2 is linear), so the load of the machine
// while either ran cancels out.
void BM_StressFrameByCount(benchmark::State& state) {
  static std::map<int, double> overBare;
  const int count = static_cast<int>(state.range(0));
  StressField field(count);
  bench_scene::BareScene bare;
  const double ratio = StepBesideBare(state, field, bare, count);
  state.SetComplexityN(count);
  if (auto half = overBare.find(count / 2); half != overBare.end()) state.counters["per_doubling"] = ratio / half->second;
  overBare[count] = ratio;
}
BENCHMARK(BM_StressFrameByCount)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity(benchmark::oN)
    ->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

// Level 10 played headless for 180 s of simulated time by the host, start-up included.
void BM_Level10Run(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "snake_level_bench";
  std::string error;
  auto options = app::ParseHostOptions(
      {"run", "--headless", "--level", "10", "--seconds", "180", "--quiet", "--seed", "7", "--data-dir", data.string()},
      error);
  if (!options) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::Resources::SetRoot(SNAKE_BENCH_ASSETS);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);  // a new player each run
    state.ResumeTiming();
    if (app::RunHost(*options) != 0) state.SkipWithError("the run failed");
  }
}
BENCHMARK(BM_Level10Run)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
