// The UI's per-frame paths: raycasting a pointer into a canvas of n graphics, a frame with
// a moving pointer, an idle frame, and rebuilding a layout of n children.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace {
using namespace platform;
using namespace platform::ui;

// Measures the UI from the pointer inwards and the layout system by itself. Scene builds an engine
// with an event system and a canvas of buttons, which the raycast, pointer and idle benchmarks
// share; comparing the last two shows what a moving pointer adds to a frame. The layout benchmark
// builds its own group without a canvas and calls the rebuilder directly, so no engine frame is
// part of its timing.
constexpr float DT = 1.0f / 60;

// An overlay canvas with n buttons in a grid of 60 x 40 cells over the screen.
struct Scene {
  Engine engine;
  // Points into the engine's objects, so it is valid only as long as this Scene.
  EventSystem* es = nullptr;
  explicit Scene(int n) {
    Log::SetMinimumLevel(LogLevel::Warning);
    Screen::Set(1080, 1920, 326);
    SceneObject& e = engine.CreateObject("EventSystem");
    es = &e.AddComponent<EventSystem>();
    e.AddComponent<PointerInputModule>();
    SceneObject& c = engine.CreateObject("Canvas");
    c.AddComponent<RectTransform>();
    c.AddComponent<Canvas>();
    c.AddComponent<GraphicRaycaster>();
    for (int i = 0; i < n; ++i) {
      SceneObject& o = engine.CreateObject("b", &c.GetTransform());
      // 18 columns of 60 and 48 rows of 40 cover 1080 x 1920. Button 100 goes to column 10, row 5,
      // at (600, 200). After 864 buttons the grid is full and the rows wrap, so button 864 lies on
      // top of button 0.
      o.AddComponent<RectTransform>().SetLayout(Vec2(0), Vec2(0), Vec2(0), {(i % 18) * 60.0f, (i / 18 % 48) * 40.0f},
                                                {60, 40});
      o.AddComponent<Image>();
      o.AddComponent<Button>();
    }
    // Lets the new objects go through a frame before anything is timed.
    engine.Frame(DT);
  }
};

void BM_RaycastAll(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  std::vector<RaycastResult> results;
  PointerEventData data;
  data.position = {500, 500};
  for (auto _ : state) {
    s.es->RaycastAll(data, results);
    benchmark::DoNotOptimize(results.data());
  }
  // Counts graphics rather than raycasts, so results for different canvas sizes compare per
  // graphic.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastAll)->Arg(100)->Arg(1000);

void BM_FrameWithPointerMove(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  InputSystem& input = InputSystem::Of(s.engine);
  // The press is handled in an untimed frame, and no release follows, so the timed moves are those
  // of a held pointer.
  input.InjectPointer({0, PointerPhase::Down, {500, 500}});
  s.engine.Frame(DT);
  int i = 0;
  for (auto _ : state) {
    // x runs from 500 to 699 and starts over, crossing the column edges at 540, 600 and 660, so
    // the pointer does not stay over one cell.
    input.InjectPointer({0, PointerPhase::Move, {500.0f + static_cast<float>(i++ % 200), 500}});
    s.engine.Frame(DT);
  }
}
BENCHMARK(BM_FrameWithPointerMove)->Arg(100)->Arg(1000);

void BM_IdleFrame(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.engine.Frame(DT);
}
BENCHMARK(BM_IdleFrame)->Arg(100)->Arg(1000);

void BM_VerticalLayoutRebuild(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Warning);
  Engine engine;
  SceneObject& g = engine.CreateObject("group");
  RectTransform& root = g.AddComponent<RectTransform>();
  // Tall enough for the largest case: 100 rows of 30 with 99 gaps of 4 come to 3,396, or 3,406
  // when the first row is 40.
  root.SetSizeDelta({400, 4000});
  g.AddComponent<VerticalLayoutGroup>().SetSpacing(4);
  LayoutElement* first = nullptr;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = engine.CreateObject("row", &root);
    o.AddComponent<RectTransform>();
    auto& e = o.AddComponent<LayoutElement>();
    e.SetPreferredHeight(30);
    if (!first) first = &e;
  }
  engine.Frame(DT);
  float h = 30;
  for (auto _ : state) {
    // Switches between 40 and 30, starting with 40, so every rebuild has a real change to lay out.
    // Changing the first row also shifts all the rows after it.
    first->SetPreferredHeight(h = h == 30 ? 40 : 30);
    LayoutRebuilder::ForceRebuildLayoutImmediate(root);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VerticalLayoutRebuild)->Arg(10)->Arg(100);

}  // namespace
