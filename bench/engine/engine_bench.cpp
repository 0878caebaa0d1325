// Frame cost with many components, and template instantiation.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace {
using namespace platform;

// Overrides OnFrame with a tiny body, so the measured cost is mostly that of reaching each
// component.
class Ticking : public Component {
 public:
  float value = 0;
  void OnFrame() override { value += Time::DeltaTime(); }
};

// Has no OnFrame of its own, so it shows what a component costs a frame merely by existing.
// Describe ties the "value" key, which the template below sets, to the field.
class Idle : public Component {
 public:
  int value = 0;
  static void Describe(serial::Fields<Idle>& f) { f("value", &Idle::value); }
};

template <class T>
void FrameWith(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Warning);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine.CreateObject("o").AddComponent<T>();
  // One frame before the timing takes up any work that new components cause only once.
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_FrameUpdatingComponents(benchmark::State& state) { FrameWith<Ticking>(state); }
void BM_FrameIdleComponents(benchmark::State& state) { FrameWith<Idle>(state); }
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000);
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);

void BM_InstantiateTemplate(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Warning);
  // The name must match the "type" written into the template's children below.
  ComponentRegistry::Register<Idle>("BenchIdle");
  const int n = static_cast<int>(state.range(0));
  // A root with n - 1 children in groups of ten, each with a component and settings.
  auto json = std::make_shared<serial::Json>();
  serial::Json root = {{"name", "Root"}, {"children", serial::Json::array()}};
  // With n = 1000, 999 / 10 gives 99 groups of one parent and nine children, so the tree has 990
  // objects and the root, 991 in all.
  for (int g = 0; g < (n - 1) / 10; ++g) {
    serial::Json group = {{"name", "G" + std::to_string(g)}, {"children", serial::Json::array()}};
    for (int c = 0; c < 9; ++c)
      group["children"].push_back({{"name", "C" + std::to_string(c)},
                                   {"position", {c, 0, g}},
                                   {"components", {{{"type", "BenchIdle"}, {"settings", {{"value", c}}}}}}});
    root["children"].push_back(std::move(group));
  }
  (*json)["object"] = std::move(root);
  Template t("bench", json);
  Engine engine;
  for (auto _ : state) {
    SceneObject* o = Instantiate(t);
    // Destruction is kept out of the time but done on every pass, so copies do not pile up and
    // each instantiation meets the same scene.
    state.PauseTiming();
    engine.DestroyNow(*o);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InstantiateTemplate)->Arg(1000);

}  // namespace
