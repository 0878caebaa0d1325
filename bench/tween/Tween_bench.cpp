// What the frame pays to advance running tweens: 5,000 value tweens (half float, half
// Vec3, through getters and setters), and 5,000 transform moves for comparison. Each
// iteration is one engine frame, whose other phases are empty here.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace platform;
using namespace platform::tween;

constexpr int COUNT = 5000;
constexpr float DT = 1.0f / 60.0f;

void BM_AdvanceFloatAndVec3Tweens(benchmark::State& state) {
  Engine engine;
  std::vector<float> floats(COUNT / 2, 0.0f);
  std::vector<Vec3> vectors(COUNT / 2, Vec3(0));
  for (float& f : floats)
    To([&f] { return f; }, [&f](float v) { f = v; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
  for (Vec3& v : vectors)
    To([&v] { return v; }, [&v](const Vec3& x) { v = x; }, Vec3(1, 2, 3), 3.0f)
        .SetEase(Ease::OutBack)
        .SetLoops(-1, LoopType::Yoyo);
  engine.Frame(DT);
  for (auto _ : state) {
    engine.Frame(DT);
    benchmark::DoNotOptimize(floats.data());
    benchmark::DoNotOptimize(vectors.data());
  }
  state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_AdvanceFloatAndVec3Tweens);

void BM_AdvanceTransformMoves(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < COUNT; ++i) {
    Transform& t = engine.CreateObject("mover").GetTransform();
    Move(t, {1, 2, 3}, 2.0f).SetLoops(-1, LoopType::Yoyo);
  }
  engine.Frame(DT);
  for (auto _ : state) engine.Frame(DT);
  state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_AdvanceTransformMoves);

}  // namespace
