/*
 * Runs a paginator with five dots built from a JSON template and checks what the listener is told,
 * how the selection survives a rebuilt row and how the graphics of a dot scale over time. The
 * selection and the listener calls change during the call, while the looks follow as Step or Play
 * advances the sequences. Three steps cover 0.05 s, half of a dot's change, and the expected
 * scales rest on that.
 */
#include "modules/ui/Paginator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/PageIndicatorScaleAnimation.h"
#include "modules/ui/UIModuleComponents.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/ui/UiComponents.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::SceneObject;
using platform::Vec3;

struct Change {
  int page;
  std::optional<int> previous;
  // Lets ElementsAre compare whole records, including an empty previous page.
  bool operator==(const Change&) const = default;
};

class PageListener : public platform::Component, public IPageIndicatorEventsListener {
 public:
  std::vector<Change> changes;
  void OnPageChanged(int page, std::optional<int> previous) override { changes.push_back({page, previous}); }
};

// Dots whose selected graphic (40 wide) is twice the unselected one (20 wide).
const char* DOT = R"({"object": {"name": "Dot", "components": [
  {"type": "RectTransform", "settings": {"sizeDelta": [40, 40]}},
  {"type": "Modules.UI.PageIndicatorWidget", "settings": {"_selectionAnimation": "."}},
  {"type": "Modules.UI.PageIndicatorScaleAnimation", "settings": {"_selected": "Selected", "_unselected": "Unselected"}}],
  "children": [
    {"name": "Selected", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [40, 40]}}]},
    {"name": "Unselected", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [20, 20]}}]}]}})";

class PaginatorTest : public testing::WidgetTest {
 protected:
  PaginatorTest() {
    // The component types named in DOT have to be known before the pool builds its first dot from
    // the template.
    platform::ui::RegisterUiComponents();
    RegisterWidgetUIComponents();
    SceneObject& row = MakeRect("Paginator", canvas, 0, 0, 600, 60);
    pool = &MakeRect("Dots", row, 0, 0, 600, 60).AddComponent<PageIndicatorWidgetPool>();
    pool->_template.asset = std::make_shared<platform::Template>(
        "Tests/Dot", std::make_shared<const platform::serial::Json>(platform::serial::Json::parse(DOT)));
    paginator = &row.AddComponent<PaginatorWidget>();
    paginator->_pageIndicatorWidgetsPool = pool;
    paginator->_canvasGroup = &row.AddComponent<platform::ui::CanvasGroup>();
    paginator->SetListener(&listener);
    paginator->Initialize();
    paginator->ShowPageIndicators(5);
    // Spawning only queues the unselected look of each dot; this step plays it, so that the tests
    // start with settled dots.
    Step();
  }
  int Selected() const { return paginator->SelectedPage() ? paginator->SelectedPage()->Index() : -1; }
  // There is no null check, so i has to be the index of a spawned dot.
  PageIndicatorWidget& Dot(int i) { return *pool->GetPageIndicator(i); }
  static SceneObject& Graphic(PageIndicatorWidget& dot, const char* name) { return *dot.Owner().FindChild(name); }

  SceneObject& canvas = MakeCanvas("Canvas");
  PageListener& listener = Make("Pages").AddComponent<PageListener>();
  PageIndicatorWidgetPool* pool = nullptr;
  PaginatorWidget* paginator = nullptr;
};

TEST_F(PaginatorTest, CyclicStepsWrapRoundAndTellTheListener) {
  paginator->_enableCyclicSelection = true;
  paginator->Select(4);
  // A step on from 4 gives 5, which wraps to 0; the step back from 0 gives -1, which wraps to 4.
  paginator->SelectNextPage();
  EXPECT_EQ(Selected(), 0);
  paginator->SelectPrevPage();
  EXPECT_EQ(Selected(), 4);
  EXPECT_THAT(listener.changes, ElementsAre(Change{4, std::nullopt}, Change{0, 4}, Change{4, 0}));
}

TEST_F(PaginatorTest, WithoutCyclesTheEndsHoldAndNobodyIsTold) {
  paginator->SelectNextPage();  // nothing selected yet
  paginator->SelectPrevPage();
  EXPECT_EQ(Selected(), -1);
  paginator->Select(4);
  paginator->SelectNextPage();
  EXPECT_EQ(Selected(), 4);
  paginator->Select(0);
  paginator->SelectPrevPage();
  // Page 0 is already selected and 7 lies beyond the last index, 4, so neither call adds to the
  // listener's record.
  paginator->Select(0);
  paginator->Select(7);
  EXPECT_EQ(Selected(), 0);
  EXPECT_THAT(listener.changes, ElementsAre(Change{4, std::nullopt}, Change{0, 4}));
}

TEST_F(PaginatorTest, NewIndicatorsKeepTheOldSelectionUntilItIsReset) {
  paginator->Select(1);
  paginator->ShowPageIndicators(3);
  paginator->Select(1);
  EXPECT_THAT(listener.changes, ElementsAre(Change{1, std::nullopt})) << "the remembered page already has index 1";
  // With the remembered dot gone, the same index counts as a first selection: the listener hears
  // of page 1 again, with no previous page.
  paginator->ResetSelectedPage();
  paginator->Select(1);
  EXPECT_THAT(listener.changes, ElementsAre(Change{1, std::nullopt}, Change{1, std::nullopt}));
  paginator->SetInteractable(false);
  EXPECT_FALSE(paginator->_canvasGroup->blocksRaycasts);
}

TEST_F(PaginatorTest, ANewIndicatorTakesTheUnselectedLookAtTheNextUpdate) {
  paginator->Select(2);
  // Longer than the 0.1 s change, so the selected graphic has fully taken over.
  Play(0.2f);
  SceneObject& selected = Graphic(Dot(2), "Selected");
  EXPECT_TRUE(selected.ActiveSelf());
  paginator->ShowPageIndicators(5);
  EXPECT_TRUE(selected.ActiveSelf()) << "not during the call";
  Step();
  // Looked up anew, because after the rebuild page 2 may be shown by a different pooled object.
  EXPECT_FALSE(Graphic(Dot(2), "Selected").ActiveSelf());
  EXPECT_TRUE(Graphic(Dot(2), "Unselected").ActiveSelf());
}

TEST_F(PaginatorTest, TheScalePunchGrowsSwapsAndShrinks) {
  PageIndicatorWidget& dot = Dot(3);
  auto& animation = *dot.Owner().GetComponent<PageIndicatorScaleAnimation>();
  EXPECT_FLOAT_EQ(animation.DeltaScale(), 2);
  SceneObject& selected = Graphic(dot, "Selected");
  SceneObject& unselected = Graphic(dot, "Unselected");
  paginator->Select(3);
  Step(2);
  EXPECT_TRUE(unselected.ActiveSelf()) << "the unselected dot grows first";
  // Two of three steps are done. With the InQuad ease that is (2/3)² ≈ 0.44 of the way from 1 to
  // 2.2, or about 1.53.
  EXPECT_GT(unselected.GetTransform().LocalScale().x, 1.2f);
  Step();  // half of the 0.1 s change: grown to 1.1 × 2, then swapped
  EXPECT_NEAR(unselected.GetTransform().LocalScale().x, 2.2f, 1e-4f);
  EXPECT_FALSE(unselected.ActiveSelf());
  EXPECT_TRUE(selected.ActiveSelf());
  EXPECT_NEAR(selected.GetTransform().LocalScale().x, 1.1f, 1e-4f);
  Step(3);
  // Exact equality works because the last callback of the change writes 1 to both graphics, the
  // hidden one included.
  EXPECT_EQ(selected.GetTransform().LocalScale(), Vec3(1));
  EXPECT_EQ(unselected.GetTransform().LocalScale(), Vec3(1));

  paginator->Select(0);  // dot 3 shrinks to 1/1.1 of the unselected size, then swaps back
  Step(3);
  // 40 × 1 / 2.2 is about 18.2 wide, the same as the 20 wide graphic at 1 / 1.1, so the swap shows
  // no jump.
  EXPECT_NEAR(selected.GetTransform().LocalScale().x, 1 / 2.2f, 1e-4f);
  Play(0.1f);
  EXPECT_TRUE(unselected.ActiveSelf());
  EXPECT_FALSE(selected.ActiveSelf());
}

TEST_F(PaginatorTest, SteppingPagesAllocatesNothingOnceWarm) {
  paginator->_enableCyclicSelection = true;
  paginator->Select(0);
  // Four rounds over the five dots come first, so that storage which is created once and then
  // reused already exists. Seven steps outlast the six of a change, so none is cut short.
  for (int i = 0; i < 20; ++i) {
    paginator->SelectNextPage();
    Step(7);
  }
  // The measured loop records 20 more changes; reserving room keeps the vector's own growth out of
  // the count.
  listener.changes.reserve(listener.changes.size() + 40);
  platform::testing::AllocationCounter allocations;
  for (int i = 0; i < 20; ++i) {
    paginator->SelectNextPage();
    Step(7);
  }
  // Read before the assertions, as they might allocate too.
  const size_t allocated = allocations.Count();
  // 40 steps from page 0 over 5 pages are eight full rounds, which end on page 0 again.
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(allocated, 0u);
}

}  // namespace
}  // namespace modules::ui
