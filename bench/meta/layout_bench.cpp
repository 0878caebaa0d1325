// A flex layout pass over n children (wrapping with grow, one shrinking line, and either
// with the move and resize tweens on) against the horizontal layout group on the same
// children. Each pass follows a change of the first child's preferred width.
#include <benchmark/benchmark.h>

#include <type_traits>

#include "game/meta/layout/FlexItem.h"
#include "game/meta/layout/FlexLayoutGroup.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace {
using namespace platform;
using namespace platform::ui;

// Row holds an engine with one layout group and its children, and both benchmarks go through the
// same Build and Pass, so only the group type and its settings differ. Build must come before
// Pass, which uses the root and first pointers that Build fills in. One engine frame runs after
// the group is configured and before the timing; the timed loop then forces the rebuild directly
// and runs no further frame.
constexpr float DT = 1.0f / 60;

// Passed as the benchmark's second argument, whose name is "shrink", so the values 0 and 1 also
// read as off and on in the case names.
enum Mode { WRAP_GROW = 0, SHRINK = 1 };

struct Row {
  Engine engine;
  RectTransform* root = nullptr;
  LayoutElement* first = nullptr;
  template <class Group>
  Group& Build(int n) {
    Log::SetMinimumLevel(LogLevel::Warning);
    SceneObject& g = engine.CreateObject("group");
    root = &g.AddComponent<RectTransform>();
    root->SetSizeDelta({1000, 2000});
    Group& group = g.AddComponent<Group>();
    for (int i = 0; i < n; ++i) {
      SceneObject& o = engine.CreateObject("item", root);
      o.AddComponent<RectTransform>();
      auto& e = o.AddComponent<LayoutElement>();
      // Widths cycle through 60, 80, 100 and 120, so 8 children ask for 720 of the 1000 set on the
      // root and 64 ask for 5760.
      e.SetPreferredWidth(60.0f + static_cast<float>(i % 4) * 20);
      e.SetPreferredHeight(40);
      if (!first) first = &e;
      // Decided at compile time, so the horizontal group's children carry no FlexItem. Odd
      // children get a grow factor of 1, even ones 0.
      if constexpr (std::is_same_v<Group, game::FlexLayoutGroup>) o.AddComponent<game::FlexItem>().flexGrow = i % 2;
    }
    return group;
  }
  void Pass(float& w) {
    // The old w picks the new one: 60 gives 90, then 90 gives 60. Starting from the 60 that Build
    // gave the first child, every pass is a real change of width.
    first->SetPreferredWidth(w = w == 60 ? 90 : 60);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
  }
};

void BM_FlexLayoutPass(benchmark::State& state) {
  Row row;
  game::FlexLayoutGroup& g = row.Build<game::FlexLayoutGroup>(static_cast<int>(state.range(0)));
  g.columnGap = g.rowGap = 4;
  if (state.range(1) == SHRINK) g.flexWrap = game::FlexWrap::NoWrap;
  g.animate = state.range(2) != 0;
  row.engine.Frame(DT);
  float w = 60;
  for (auto _ : state) row.Pass(w);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlexLayoutPass)
    ->ArgNames({"children", "shrink", "animate"})
    ->ArgsProduct({{8, 64, 256}, {WRAP_GROW, SHRINK}, {0, 1}});

void BM_HorizontalLayoutPass(benchmark::State& state) {
  Row row;
  HorizontalLayoutGroup& g = row.Build<HorizontalLayoutGroup>(static_cast<int>(state.range(0)));
  g.SetSpacing(4);
  g.SetChildForceExpandWidth(false);
  row.engine.Frame(DT);
  float w = 60;
  for (auto _ : state) row.Pass(w);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HorizontalLayoutPass)->ArgName("children")->Arg(8)->Arg(64)->Arg(256);

}  // namespace

