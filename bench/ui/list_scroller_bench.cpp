// A frame of a 1,000-row level list scrolling steadily: cells come into view, are taken
// from the pool and given their row's text; the others move with the content.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListScroller.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace {

using namespace platform;
using namespace platform::ui;

// Drives a ListScroller through a long list, one fixed step per engine frame. The scroller asks
// LevelRows for the row count, the row size and a filled cell; LevelRows gets the cell from the
// scroller, using a template built from JSON, and writes the row's text into its label. The
// component types must be registered before the template is used, and the rows and template must
// be in place before the list is loaded.
class LevelRowCell : public ListScrollerCell {
 public:
  static void Describe(serial::Fields<LevelRowCell>& f) { f.Base<ListScrollerCell>(); }
};

// Owns the row texts and the cell template, and supplies both to the scroller on request; the
// index of a text is its row's data index.
class LevelRows : public Component, public IListScrollerDataSource {
 public:
  std::vector<std::string> texts;
  std::shared_ptr<const Template> cell;
  int GetNumberOfCells(ListScroller&) override { return static_cast<int>(texts.size()); }
  float GetCellViewSize(ListScroller&, int) override { return 100; }
  ListScrollerCell* GetCellView(ListScroller& scroller, int dataIndex, int) override {
    // The cell comes from the scroller, so it may have shown another row before; its text is
    // therefore set every time. A null cell is passed back unfilled.
    ListScrollerCell* c = scroller.GetCellView(*cell);
    if (c) c->Owner().GetComponentInChildren<Text>(true)->SetText(texts[static_cast<size_t>(dataIndex)]);
    return c;
  }
};

void BM_FrameScrollingLevelList(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Warning);
  Screen::Set(1080, 1920, 326);
  Engine engine;
  RegisterUiComponents();
  // The name has to match the "type" written in the cell template below.
  ComponentRegistry::Register<LevelRowCell>("LevelRowCell");
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.SetActive(false);  // its first fit comes with activation
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<GraphicRaycaster>();
  canvas.SetActive(true);
  SceneObject& view = engine.CreateObject("Levels", &canvas.GetTransform());
  // Anchors from 0 to 1 with no offset or extra size stretch the view over the whole canvas.
  view.AddComponent<RectTransform>().SetLayout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  view.AddComponent<Image>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  scroll.content = &engine.CreateObject("Content", &view.GetTransform()).AddComponent<RectTransform>();
  ListScroller& list = view.AddComponent<ListScroller>();
  LevelRows& rows = engine.CreateObject("Rows").AddComponent<LevelRows>();
  for (int i = 0; i < 1000; ++i) rows.texts.push_back("Level " + std::to_string(i));
  rows.cell = std::make_shared<Template>(
      "Bench/LevelCell", std::make_shared<serial::Json>(serial::Json::parse(R"({ "object": {
        "name": "Cell", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "LevelRowCell" } ],
        "children": [ { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } })")));
  // The row count is taken from the texts and cells are made from the template, so both are filled
  // in before this.
  list.SetDataSource(rows);
  list.ReloadData();
  engine.Frame(1.0f / 60);

  float position = 0;
  for (auto _ : state) {
    // Rows are 100 high, so a step of 37 brings in a new row about every third frame: 37, 74, then
    // 111 crosses the first row edge.
    position += 37;
    // Going past the end jumps back to the top, so the run can last any number of iterations; that
    // one frame replaces the visible rows at once.
    if (position > list.ScrollSize()) position = 0;
    list.SetScrollPosition(position);
    engine.Frame(1.0f / 60);
  }
  state.counters["cells"] = static_cast<double>(list.MadeCells());
}
BENCHMARK(BM_FrameScrollingLevelList);

}  // namespace
