// The widget module's per-frame and per-change costs: pooled widgets respawned and
// ticked, a paginator stepping its pages, bars animating.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "modules/ui/Paginator.h"
#include "modules/ui/ProgressBars.h"
#include "modules/ui/UIModuleComponents.h"
#include "modules/ui/WidgetPool.h"
#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiComponents.h"

namespace {
using namespace platform;
using namespace modules::ui;

// Measures pooled rows, a paginator and progress bars, each in a fresh World holding an engine and
// a canvas. World registers the component types, Child adds objects under the canvas, and
// MakeTemplate turns JSON into the prefabs from which the pools make their widgets. Pools,
// paginator and bars are wired by setting their fields first and calling Initialize afterwards.
// The row benchmarks call the pool directly, while the paginator and bar benchmarks advance
// through engine frames.
constexpr float DT = 1.0f / 60;

// Does next to nothing when ticked, so the timings reflect the pool's own work rather than the
// widget's.
class Row : public PooledWidget<int> {
 public:
  float elapsed = 0;
  static void Describe(serial::Fields<Row>&) {}

 protected:
  void TickInternal(float deltaTime) override { elapsed += deltaTime; }
};
class RowPool : public WidgetPool<Row> {};

std::shared_ptr<const Template> MakeTemplate(const char* text) {
  return std::make_shared<Template>("Bench/Template",
                                    std::make_shared<const serial::Json>(serial::Json::parse(text)));
}

struct World {
  World() {
    Log::SetMinimumLevel(LogLevel::Warning);
    ui::RegisterUiComponents();
    RegisterWidgetUIComponents();
    // Row templates refer to the type by this name, so it must be registered before a pool makes
    // its first row.
    ComponentRegistry::Register<Row>("Bench.Row");
    engine.Module<tween::TweenManager>();
    SceneObject& c = engine.CreateObject("Canvas");
    c.AddComponent<ui::RectTransform>();
    c.AddComponent<ui::Canvas>();
    canvas = &c;
  }
  // The engine owns the new object, so the reference must not outlive this World.
  SceneObject& Child(const char* name) {
    SceneObject& o = engine.CreateObject(name, &canvas->GetTransform());
    o.AddComponent<ui::RectTransform>();
    return o;
  }
  Engine engine;
  SceneObject* canvas = nullptr;
};

// The template and initial size are set before Initialize, since the pool is set up from them.
// Making size equal to the number later spawned prepares the rows outside the timed loop.
RowPool& MakeRowPool(World& w, int size) {
  RowPool& pool = w.Child("Rows").AddComponent<RowPool>();
  pool._template.asset = MakeTemplate(R"({"object": {"name": "Row", "components": [
    {"type": "RectTransform"}, {"type": "Bench.Row"}]}})");
  pool._initialSize = size;
  pool.Initialize();
  return pool;
}

void BM_RespawnPooledWidgets(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  RowPool& pool = MakeRowPool(w, n);
  // The loop begins with a despawn, so a full set has to be out before the first iteration.
  pool.SpawnWidgets(n);
  for (auto _ : state) {
    // Returning all n rows before asking for n again lets the same rows be reused and keeps the
    // count level between iterations.
    pool.DespawnWidgets();
    pool.SpawnWidgets(n);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RespawnPooledWidgets)->Arg(100);

void BM_TickPooledWidgets(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  RowPool& pool = MakeRowPool(w, n);
  pool.SpawnWidgets(n);
  // Ticks the pool by hand, without an engine frame, so nothing but the rows' update is timed.
  for (auto _ : state) pool.Tick(DT);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TickPooledWidgets)->Arg(100);

void BM_PaginatorSteps(benchmark::State& state) {
  World w;
  const int pages = static_cast<int>(state.range(0));
  SceneObject& row = w.Child("Paginator");
  PageIndicatorWidgetPool& pool = w.Child("Dots").AddComponent<PageIndicatorWidgetPool>();
  // "On" and "Off" in the animation's settings are the names of the two children below, and must
  // change together with them. Their differing sizes, 40 and 20, give the selection change
  // something to animate.
  pool._template.asset = MakeTemplate(R"({"object": {"name": "Dot", "components": [
    {"type": "RectTransform"},
    {"type": "Modules.UI.PageIndicatorWidget", "settings": {"_selectionAnimation": "."}},
    {"type": "Modules.UI.PageIndicatorScaleAnimation", "settings": {"_selected": "On", "_unselected": "Off"}}],
    "children": [{"name": "On", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [40, 40]}}]},
                 {"name": "Off", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [20, 20]}}]}]}})");
  PaginatorWidget& paginator = row.AddComponent<PaginatorWidget>();
  paginator._pageIndicatorWidgetsPool = &pool;
  // Each iteration takes as many steps as there are pages. With wrapping, 20 steps from page 0 end
  // on page 0 again, so all iterations do the same work; without it, later steps would have no
  // next page.
  paginator._enableCyclicSelection = true;
  paginator.Initialize();
  paginator.ShowPageIndicators(pages);
  paginator.Select(0);
  w.engine.Frame(DT);
  // One step and the frames of its change, for every page.
  for (auto _ : state) {
    for (int i = 0; i < pages; ++i) {
      paginator.SelectNextPage();
      // Seven frames are about 0.117 seconds of game time. With 20 pages, one iteration runs 140
      // frames, and an item is one step together with its seven frames.
      for (int f = 0; f < 7; ++f) w.engine.Frame(DT);
    }
  }
  state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_PaginatorSteps)->Arg(20);

// The amount is a plain field, so the benchmark can change it between refreshes; the maximum is
// fixed at 100, which makes 10 and 90 a tenth and nine tenths of a bar.
struct Amount : IProgressBarModel {
  double current = 0;
  double CurrentAmount() const override { return current; }
  double MaxAmount() const override { return 100; }
};

void BM_BarsAnimatingThroughAFrame(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  std::vector<ProgressBarWidget*> bars;
  // Keeps a handle on each model, at the same index as its bar, so the loop can change the amount
  // that bar shows.
  std::vector<std::shared_ptr<Amount>> models;
  for (int i = 0; i < n; ++i) {
    SceneObject& o = w.Child("Bar");
    ProgressBarWidget& bar = o.AddComponent<ProgressBarWidget>();
    bar._progressSlider = &w.Child("Slider").AddComponent<ui::Slider>();
    models.push_back(std::make_shared<Amount>());
    bar.SetData(models.back());
    bar.Initialize();
    bars.push_back(&bar);
  }
  int frame = 0;
  for (auto _ : state) {
    // Every bar has an animation under way; a new one starts when the last ended.
    if (frame++ % 60 == 0) {
      // Starting the animations is set-up work; with the timer paused, only the frames that
      // advance them are counted.
      state.PauseTiming();
      for (int i = 0; i < n; ++i) {
        // Amounts go from 0 to 90, then 10, then 90 again, so each refresh has a long way to move.
        models[static_cast<size_t>(i)]->current = models[static_cast<size_t>(i)]->current > 50 ? 10 : 90;
        bars[static_cast<size_t>(i)]->RefreshAnimated(0.9f);
      }
      state.ResumeTiming();
    }
    w.engine.Frame(DT);
  }
  // An item is one bar advanced by one frame.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BarsAnimatingThroughAFrame)->Arg(100);

}  // namespace
