/*
 * Runs the scroll helpers on real scroll views whose items are 100 long, so that expected
 * positions follow from simple lengths. MakeList builds a row or a column, Item finds a target in
 * it, and PlayRange steps a returned sequence to its end while recording the values passed.
 * Positions count from 0 at the left of a row, but from 1 at the top of a column down to 0. A test
 * must set its starting position before it asks for a sequence, since the start is captured at
 * that call.
 */
#include "modules/ui/UIScrollUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "modules/ui/WidgetTestFixture.h"
#include "platform/ui/ScrollRect.h"

namespace modules::ui {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::ui::RectTransform;
using platform::ui::ScrollRect;
namespace tween = platform::tween;

// A 400 x 300 scroll view with a list of items 100 long along one axis: vertical lists
// hang from the top (position 1), horizontal ones start at the left (position 0).
class ScrollUtilsTest : public testing::WidgetTest {
 protected:
  ScrollRect& MakeList(bool horizontal, int items) {
    SceneObject& view = MakeRect("Scroll" + std::to_string(++lists), canvas, 340, 810, 400, 300);
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    SceneObject& viewportObject = MakeFill("Viewport", view);
    SceneObject& contentObject = Make("Content", &viewportObject);
    RectTransform& content = contentObject.AddComponent<RectTransform>();
    const float length = 100.0f * static_cast<float>(items);
    // Across the scroll direction the anchors stretch and the size delta is 0, so the content
    // matches the viewport there and nothing is hidden on that axis. The pivot at the starting end
    // makes a zero offset show the first item.
    if (horizontal) content.SetLayout({0, 0}, {0, 1}, {0, 0.5f}, Vec2(0), {length, 0});
    else content.SetLayout({0, 1}, {1, 1}, {0.5f, 1}, Vec2(0), {0, length});
    for (int i = 0; i < items; ++i) {
      SceneObject& item = Make("Item" + std::to_string(i), &contentObject);
      RectTransform& r = item.AddComponent<RectTransform>();
      if (horizontal) r.SetLayout({0, 0}, {0, 1}, {0, 0.5f}, {100.0f * i, 0}, {100, 0});
      else r.SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -100.0f * i}, {0, 100});
    }
    scroll.viewport = &RectOf(viewportObject);
    scroll.content = &content;
    scroll.horizontal = horizontal;
    scroll.vertical = !horizontal;
    // With inertia on, a scroll view can go on moving by itself, which would disturb the positions
    // read.
    scroll.inertia = false;
    return scroll;
  }
  // The item must exist, as the lookup result is dereferenced unchecked; it also needs the view's
  // content to be set.
  RectTransform& Item(ScrollRect& scroll, int i) {
    return RectOf(*scroll.content->Owner().FindChild("Item" + std::to_string(i)));
  }
  // Plays a sequence to its end and answers the lowest and highest values passed on the way.
  Vec2 PlayRange(tween::Sequence s, const std::function<float()>& read) {
    // x holds the lowest value and y the highest, both starting from the value before the first
    // step.
    Vec2 range(read(), read());
    // The cap turns a sequence that never ends into a failed check below instead of an endless
    // loop.
    for (int i = 0; i < 200 && s.IsActive(); ++i) {
      Step();
      range = {std::min(range.x, read()), std::max(range.y, read())};
    }
    EXPECT_FALSE(s.IsActive());
    return range;
  }

  SceneObject& canvas = MakeCanvas("Canvas");
  int lists = 0;
};

TEST_F(ScrollUtilsTest, CentringAVerticalListFromAnywhereClampsAtTheEnds) {
  ScrollRect& list = MakeList(false, 10);
  struct Case {
    int item;
    float position;
  };
  // Of 1000, the view shows 300 and hides 700. Item 4 has its centre at 450, which less half the
  // view is 300, hence 1 - 300/700. Item 0 would need -100 and item 9 would need 800, so they
  // clamp to the top and the bottom.
  const Case cases[] = {{4, 1 - 300.0f / 700}, {1, 1}, {0, 1}, {9, 0}, {7, 1 - 600.0f / 700}};
  for (const Case& c : cases) {
    // The helper works from the current position, so different starts must still lead to the same
    // end.
    for (float start : {0.0f, 0.3f, 1.0f}) {
      SCOPED_TRACE(::testing::Message() << "item " << c.item << " from " << start);
      list.SetVerticalNormalizedPosition(start);
      EXPECT_NEAR(UIScrollUtils::GetScrollToCenterPos(list, Item(list, c.item)), c.position, 1e-4f);
      UIScrollUtils::ScrollToCenter(list, Item(list, c.item));
      EXPECT_NEAR(list.VerticalNormalizedPosition(), c.position, 1e-3f);
    }
  }
}

TEST_F(ScrollUtilsTest, EdgeScrollsBringTheTargetsEdgeToTheViewsEdge) {
  ScrollRect& row = MakeList(true, 12);
  ScrollRect& column = MakeList(false, 10);
  struct Case {
    const char* what;
    std::function<tween::Sequence()> scroll;
    std::function<float()> read;
    float end;
  };
  // The row hides 800 of 1200. Item 5 is centred at 550 - 200 = 350, item 7's right edge at 800
  // meets the view's at 400, and item 4's left edge less padding gives 400 - 20 = 380. Item 11
  // would need 1100 and clamps to 1. The calls are wrapped in lambdas so that they run after the
  // loop has reset both lists.
  const Case cases[] = {
      {"centre of a row", [&] { return UIScrollUtils::SmoothScrollToCenter(row, Item(row, 5), 0.5f); },
       [&] { return row.HorizontalNormalizedPosition(); }, 350.0f / 800},
      {"right edge to the right", [&] { return UIScrollUtils::ScrollToLeft(row, Item(row, 7), 0.5f, tween::Ease::Linear); },
       [&] { return row.HorizontalNormalizedPosition(); }, 400.0f / 800},
      {"left edge less padding to the left", [&] { return UIScrollUtils::ScrollToRight(row, Item(row, 4), 20, 0.5f); },
       [&] { return row.HorizontalNormalizedPosition(); }, 380.0f / 800},
      {"left edge past the end, clamped", [&] { return UIScrollUtils::ScrollToRight(row, Item(row, 11), 0, 0.5f); },
       [&] { return row.HorizontalNormalizedPosition(); }, 1},
      {"top edge to the top", [&] { return UIScrollUtils::ScrollToTop(column, Item(column, 3), 0.5f); },
       [&] { return column.VerticalNormalizedPosition(); }, 1 - 300.0f / 700},
      {"top edge past the end, clamped", [&] { return UIScrollUtils::ScrollToTop(column, Item(column, 9), 0.5f); },
       [&] { return column.VerticalNormalizedPosition(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    row.SetHorizontalNormalizedPosition(0);
    column.SetVerticalNormalizedPosition(1);
    tween::Sequence s = c.scroll();
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    PlayRange(s, c.read);
    EXPECT_NEAR(c.read(), c.end, 1e-3f);
  }
}

TEST_F(ScrollUtilsTest, SmoothScrollOvershootsAndStartsFromThePositionAtTheCall) {
  ScrollRect& list = MakeList(false, 10);
  list.SetVerticalNormalizedPosition(1);
  tween::Sequence s = UIScrollUtils::SmoothScrollToCenter(list, Item(list, 4), 0.5f);
  list.SetVerticalNormalizedPosition(0.2f);  // changed before the first frame
  Step();
  // Tells the two possible starts apart: a tween begun at 0.2 towards 0.571 would still be far
  // below 0.8 after one step.
  EXPECT_GT(list.VerticalNormalizedPosition(), 0.8f) << "the start was captured at the call";
  // Recording begins after the step has replaced the 0.2 written by hand, which would otherwise be
  // the lowest value and satisfy the overshoot check by itself.
  const Vec2 range = PlayRange(s, [&] { return list.VerticalNormalizedPosition(); });
  const float end = 1 - 300.0f / 700;
  // The scroll runs downwards from 1, so swinging past the end shows in the lowest value.
  EXPECT_LT(range.x, end - 0.01f) << "OutBack swings past the end";
  EXPECT_NEAR(list.VerticalNormalizedPosition(), end, 1e-3f);
}

TEST_F(ScrollUtilsTest, ContentThatFitsKeepsItsPosition) {
  ScrollRect& list = MakeList(false, 2);  // 200 long in a 300 view
  const float before = list.VerticalNormalizedPosition();
  EXPECT_EQ(UIScrollUtils::NormalizeScrollDistance(list, 1, 120), 0);
  // Exact equality is right here: a distance normalised to 0 leaves the position as it was,
  // without rounding.
  EXPECT_EQ(UIScrollUtils::GetScrollToCenterPos(list, Item(list, 1)), before);
  UIScrollUtils::ScrollToCenter(list, Item(list, 1));
  PlayRange(UIScrollUtils::SmoothScrollToCenter(list, Item(list, 1), 0.3f),
            [&] { return list.VerticalNormalizedPosition(); });
  // The item's top edge is 100 below the view's, so this scroll has a real gap to ignore.
  PlayRange(UIScrollUtils::ScrollToTop(list, Item(list, 1), 0.3f), [&] { return list.VerticalNormalizedPosition(); });
  EXPECT_EQ(list.VerticalNormalizedPosition(), before);
  EXPECT_FLOAT_EQ(RectOf(list.content->Owner()).AnchoredPosition().y, 0);
}

TEST_F(ScrollUtilsTest, DistancesNormaliseByTheHiddenLengthOnValidAxesOnly) {
  ScrollRect& list = MakeList(false, 10);
  EXPECT_FLOAT_EQ(UIScrollUtils::NormalizeScrollDistance(list, 1, 350), 0.5f);
  EXPECT_FLOAT_EQ(UIScrollUtils::NormalizeScrollDistance(list, 0, 350), 0) << "nothing hidden across";
  // Depth is a valid axis, but flat rects have none to hide.
  EXPECT_FLOAT_EQ(UIScrollUtils::NormalizeScrollDistance(list, 2, 1), 0);
  for (int axis : {-1, 3}) {
    try {
      UIScrollUtils::NormalizeScrollDistance(list, axis, 1);
      ADD_FAILURE() << "axis " << axis << " accepted";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "Invalid Vector3 index!");
    }
  }
  // Comes last because it removes the content that the checks above measure. Zero less the view's
  // 300 is negative, which also counts as nothing hidden.
  list.content.Reset();
  EXPECT_EQ(UIScrollUtils::NormalizeScrollDistance(list, 1, 100), 0) << "no content counts as size zero";
}

TEST_F(ScrollUtilsTest, BoundsAreTheBoxInTheTargetsSpaceAndAllocateNothing) {
  ScrollRect& list = MakeList(false, 10);
  const RectTransform& view = *list.viewport;
  // Item 2 spans 200 to 300 below the top, so its centre is at 250 while the view's is at 150,
  // giving -100. Half of 400 x 100 gives the extents.
  const platform::Bounds b = UIScrollUtils::TransformBoundsTo(&Item(list, 2), view);
  EXPECT_NEAR(b.center.y, 150 - 250, 1e-3f);  // the view's pivot is its centre
  EXPECT_NEAR(b.extents.x, 200, 1e-3f);
  EXPECT_NEAR(b.extents.y, 50, 1e-3f);
  const platform::Bounds none = UIScrollUtils::TransformBoundsTo(nullptr, view);
  EXPECT_EQ(none.center, platform::Vec3(0));
  EXPECT_EQ(none.extents, platform::Vec3(0));
  // Gathered before the counter exists, because building the names and growing the vector allocate
  // memory themselves.
  std::vector<const RectTransform*> items;
  for (int i = 0; i < 10; ++i) items.push_back(&Item(list, i));
  platform::testing::AllocationCounter allocations;
  for (const RectTransform* item : items) UIScrollUtils::TransformBoundsTo(item, view);
  EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace modules::ui
