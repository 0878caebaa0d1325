/*
 * Runs the scroller under a real canvas, scroll rect and event system, with a component as its
 * data source and a cell template read from JSON. Rows are 100 high by default in a viewport of
 * 1000, so ten fit exactly and an eleventh is needed as soon as the position lies between two
 * rows. The tests set the count and sizes on the source, call ReloadData and then move the list,
 * checking which data indexes are active and how many cells were made.
 */
#include "platform/ui/ListScroller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Template.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTestFixture.h"

namespace platform::ui {

class TestCell : public ListScrollerCell {
 public:
  int refreshed = 0;
  static void Describe(serial::Fields<TestCell>& f) { f.Base<ListScrollerCell>(); }
  void RefreshCellView() override { ++refreshed; }
};

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Being a component as well as a source, it goes through the SetDataSource overload that tracks
// the owner's lifetime.
class Rows : public Component, public IListScrollerDataSource {
 public:
  int count = 0;
  std::function<float(int)> size = [](int) { return 100.0f; };
  std::shared_ptr<const Template> cell;
  std::vector<int> asked;  // data indexes handed out

  int GetNumberOfCells(ListScroller&) override { return count; }
  float GetCellViewSize(ListScroller&, int dataIndex) override { return size(dataIndex); }
  ListScrollerCell* GetCellView(ListScroller& scroller, int dataIndex, int) override {
    // Records only within the reserved capacity, so the log never grows and cannot disturb the
    // allocation count in the last test.
    if (asked.size() < asked.capacity()) asked.push_back(dataIndex);
    return scroller.GetCellView<TestCell>(*cell);
  }
};

// A 400 x 1000 viewport at the canvas' bottom left.
class ListScrollerTest : public testing::UiTest {
 protected:
  ListScrollerTest() : es(MakeEventSystem()), canvas(MakeCanvas("Canvas")) {
    RegisterUiComponents();
    // The template names its cell component by this string, so the type has to be registered
    // before anything is instantiated.
    ComponentRegistry::Register<TestCell>("TestCell");
    SceneObject& view = MakeImage("List", canvas, 0, 0, 400, 1000);
    scroll = &view.AddComponent<ScrollRect>();
    // Keeps the content where a drag or a call left it, so positions can be checked without
    // drifting.
    scroll->inertia = false;
    SceneObject& c = Make("Content", &view);
    scroll->content = &c.AddComponent<RectTransform>();
    list = &view.AddComponent<ListScroller>();
    rows = &Make("Rows").AddComponent<Rows>();
    rows->asked.reserve(256);
    rows->cell = std::make_shared<Template>("Test/Cell", std::make_shared<serial::Json>(serial::Json::parse(R"({
      "object": { "name": "Cell", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                                                  { "type": "TestCell" } ] } })")));
    list->SetDataSource(*rows);
  }

  std::vector<int> Visible() const {
    std::vector<int> out;
    // Follows each handle without a check, so it relies on the active cells being alive.
    for (const auto& c : list->ActiveCells()) out.push_back(c->dataIndex);
    return out;
  }

  EventSystem& es;
  SceneObject& canvas;
  ScrollRect* scroll;
  ListScroller* list;
  Rows* rows;
};

TEST_F(ListScrollerTest, MakesOnlyTheVisibleCellsAndReusesThemWhileScrolling) {
  rows->count = 1000;
  list->ReloadData();
  // Row 10 starts at 1000, exactly at the viewport's bottom edge, and so does not count as
  // visible.
  EXPECT_THAT(Visible(), ElementsAreArray({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(list->MadeCells(), 10u);
  EXPECT_FLOAT_EQ(scroll->content->SizeDelta().y, 100'000);
  EXPECT_FLOAT_EQ(list->ScrollSize(), 99'000);

  const auto& cells = list->ActiveCells();
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i]->cellIndex, static_cast<int>(i));
    EXPECT_TRUE(cells[i]->active);
    EXPECT_EQ(cells[i]->cellIdentifier, "Test/Cell");
    EXPECT_FLOAT_EQ(cells[i]->GetRectTransform()->AnchoredPosition().y, -100.0f * static_cast<float>(i));
  }

  // Half a row down: one more row shows in part; the rest move, none is made again.
  rows->asked.clear();
  list->SetScrollPosition(50);
  EXPECT_THAT(Visible(), ElementsAreArray({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Only the row that came into view is asked for; the ten already showing are kept as they are.
  EXPECT_THAT(rows->asked, ElementsAre(10));
  EXPECT_EQ(list->MadeCells(), 11u);

  // Far down: the recycled cells serve the new rows, deactivated ones stay hidden.
  list->SetScrollPosition(55'000);
  EXPECT_THAT(Visible(), ElementsAreArray({550, 551, 552, 553, 554, 555, 556, 557, 558, 559}));
  EXPECT_EQ(list->MadeCells(), 11u);
  size_t hidden = 0;
  for (const auto& child : scroll->content->Owner().Children())
    if (!child->ActiveSelf()) ++hidden;
  // Eleven cells exist and ten are in use at this position, which falls exactly on a row.
  EXPECT_EQ(hidden, 1u);

  list->SetScrollPosition(1e9f);  // clamped at the end
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 99'000);
  EXPECT_EQ(Visible().back(), 999);

  list->RefreshActiveCellViews();
  EXPECT_EQ(static_cast<TestCell*>(list->ActiveCells()[0].Get())->refreshed, 1);
}

TEST_F(ListScrollerTest, VisibleRangeFollowsSizesAndSpacing) {
  // Rows of 100, 300, 100, 300, ... with 20 between: tops 0, 120, 440, 560, 880, 1000, ...
  rows->count = 20;
  rows->size = [](int i) { return i % 2 == 0 ? 100.0f : 300.0f; };
  list->spacing = 20;
  list->ReloadData();
  struct Case {
    float position;
    int first, last;
  } cases[] = {{0, 0, 4}, {99, 0, 5}, {119, 1, 5}, {120, 1, 5}, {439, 2, 6}, {441, 2, 7}, {880, 4, 8}};
  // At 439 the viewport starts in the gap below row 1, which ends at 420, so the first is 2. Its
  // bottom at 1439 stays short of row 7, whose top is 1440; two units further down, row 7 shows.
  for (const Case& c : cases) {
    list->SetScrollPosition(c.position);
    std::vector<int> v = Visible();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front(), c.first) << c.position;
    EXPECT_EQ(v.back(), c.last) << c.position;
  }
  EXPECT_FLOAT_EQ(scroll->content->SizeDelta().y, 10 * 100 + 10 * 300 + 19 * 20);
}

TEST_F(ListScrollerTest, ReloadKeepsAFittingPositionAndShowsTheNewData) {
  rows->count = 100;
  list->ReloadData();
  list->SetScrollPosition(5'000);
  rows->count = 12;  // now only 200 can scroll
  list->ReloadData();
  // Twelve rows make 1200, less the viewport's 1000. The old position of 5000 no longer fits and
  // is pulled back to this limit, which makes row 2 the first.
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 200);
  EXPECT_THAT(Visible(), ElementsAreArray({2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // An empty list has to give up its cells and return to the top.
  rows->count = 0;
  list->ReloadData();
  EXPECT_TRUE(Visible().empty());
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
}

TEST_F(ListScrollerTest, ADragThroughTheEventSystemScrollsTheCells) {
  rows->count = 50;
  list->ReloadData();
  Down({200, 200});
  MoveTo({200, 260});
  MoveTo({200, 550});  // 350 up, past the drag threshold
  Up({200, 550});
  // A loose bound, since part of the 350 may go to the drag threshold.
  EXPECT_GT(list->ScrollPosition(), 200);
  EXPECT_EQ(Visible().front(), static_cast<int>(list->ScrollPosition() / 100));
}

TEST_F(ListScrollerTest, ATemplateWithoutACellIsRefusedWithALoggedError) {
  // The object can be instantiated but has no list cell on it, so each request from the source
  // ends in an error and a null cell.
  rows->cell = std::make_shared<Template>(
      "Test/NoCell", std::make_shared<serial::Json>(serial::Json::parse(R"({ "object": { "name": "Plain" } })")));
  rows->count = 3;
  platform::testing::LogCapture log;
  list->ReloadData();
  EXPECT_TRUE(Visible().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no list cell"));
}

TEST_F(ListScrollerTest, ASteadyScrollOfAThousandRowsAllocatesNothing) {
  rows->count = 1000;
  list->ReloadData();
  // Steps of 37 do not divide the row height, so the positions include ones with eleven rows in
  // view, the most this viewport needs. All cells and list capacity exist before counting starts.
  for (float y = 0; y <= 3'000; y += 37) list->SetScrollPosition(y);  // every cell made once
  Step(2);
  platform::testing::AllocationCounter counter;
  for (float y = 0; y <= 90'000; y += 37) list->SetScrollPosition(y);
  list->SetScrollPosition(0);  // a jump recycles every cell at once
  // Takes in the scroller's own work in each frame, on top of the direct calls.
  Step(3);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform::ui
