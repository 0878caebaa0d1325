/*
 * Drives a real FlexLayoutGroup on live scene objects and compares the boxes it gives its children
 * with boxes worked out by hand. The fixture builds one group at a time: MakeGroup sets the
 * current group, AddChild hangs children under it, Rebuild runs a full layout pass, and ExpectBox
 * reads the result relative to that group. Animation is off unless a test turns it on, so boxes
 * can be read straight after Rebuild; the tweening tests step the clock instead. The last two
 * tests cover memory use in repeated passes and the loading of settings from JSON.
 */
#include "game/meta/layout/FlexLayoutGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/meta/layout/FlexItem.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTestFixture.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::ui::LayoutElement;
using platform::ui::LayoutRebuilder;
using platform::ui::RectOffset;
using platform::ui::RectTransform;

using Box = platform::ui::testing::LayoutBox;

// The alignment defaults differ from the group's own, which are Stretch: with FlexStart here,
// children keep their preferred cross size and lines stay packed at the start unless a case asks
// for something else.
struct GroupShape {
  FlexDirection direction = FlexDirection::Row;
  FlexWrap wrap = FlexWrap::Wrap;
  JustifyContent justify = JustifyContent::FlexStart;
  AlignItems alignItems = AlignItems::FlexStart;
  AlignContent alignContent = AlignContent::FlexStart;
  float width = 300, height = 100;
  float rowGap = 0, columnGap = 0;
  RectOffset padding{};
};

// The settings from order to maxMain reach the child only when item is true; flexibleWidth goes to
// the layout element either way.
struct ChildShape {
  Vec2 preferred{50, 50};
  bool item = false;  // a FlexItem with the settings below
  int order = 0;
  FlexBasisMode basisMode = FlexBasisMode::Auto;
  float basis = 100, grow = 0, shrink = 1;
  FlexAlign alignSelf = FlexAlign::Auto;
  float minMain = -1, maxMain = -1;
  float flexibleWidth = -1;  // on the child's layout element
};

// MakeGroup must run before AddChild, Rebuild and ExpectBox, as all three go through _group.
class FlexLayoutGroupTest : public platform::ui::testing::UiTest {
 protected:
  FlexLayoutGroup& MakeGroup(const GroupShape& shape) {
    SceneObject& o = Make("group");
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta({shape.width, shape.height});
    _group = &rt;
    FlexLayoutGroup& g = o.AddComponent<FlexLayoutGroup>();
    g.flexDirection = shape.direction;
    g.flexWrap = shape.wrap;
    g.justifyContent = shape.justify;
    g.alignItems = shape.alignItems;
    g.alignContent = shape.alignContent;
    g.rowGap = shape.rowGap;
    g.columnGap = shape.columnGap;
    g.SetPadding(shape.padding);
    // With animation on, a child more than the epsilon away from its place would still be on its
    // way there when the boxes are compared.
    g.animate = false;
    return g;
  }
  RectTransform& AddChild(const ChildShape& shape, const std::string& name = "child") {
    SceneObject& o = Make(name, &_group->Owner());
    RectTransform& rt = o.AddComponent<RectTransform>();
    // A starting size that no expected box uses, so a box can match only if the group itself sized
    // the child.
    rt.SetSizeDelta(Vec2(10));
    auto& e = o.AddComponent<LayoutElement>();
    e.SetPreferredWidth(shape.preferred.x);
    e.SetPreferredHeight(shape.preferred.y);
    e.SetFlexibleWidth(shape.flexibleWidth);
    if (shape.item) {
      FlexItem& fx = o.AddComponent<FlexItem>();
      fx.order = shape.order;
      fx.flexBasisMode = shape.basisMode;
      fx.flexBasis = shape.basis;
      fx.flexGrow = shape.grow;
      fx.flexShrink = shape.shrink;
      fx.alignSelf = shape.alignSelf;
      fx.minMain = shape.minMain;
      fx.maxMain = shape.maxMain;
    }
    return rt;
  }
  void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(*_group); }
  void ExpectBox(const RectTransform& child, Box expected) {
    // The tolerance leaves room for thirds such as 66.667, which are written rounded in the
    // expected boxes.
    platform::ui::testing::ExpectBoxInGroup(*_group, child, expected, 1e-2f);
  }

  // Not owned. Each MakeGroup replaces it, and after the group is destroyed it must not be used
  // until the next one.
  RectTransform* _group = nullptr;
};

// Each row is a group, its children and their final boxes, laid out in one pass without tweens. To
// add a row, work out the free space along the main axis first (inner size less base sizes and
// gaps), then the justification, then the cross axis.
TEST_F(FlexLayoutGroupTest, PlacesChildrenByDirectionWrapJustificationAlignmentAndFlexFactors) {
  using D = FlexDirection;
  using J = JustifyContent;
  using AI = AlignItems;
  using AC = AlignContent;
  const ChildShape c100{.preferred = {100, 50}};
  // Prefers 50 but has a basis of 100. In the no-wrap row, bases of 100 and 200 overfill 150 by
  // 150; weighted by basis times shrink they lose 50 and 100, leaving 50 and 100.
  const ChildShape fixed100{.preferred = {50, 50}, .item = true, .basisMode = FlexBasisMode::FixedPixels};
  struct Case {
    const char* name;
    GroupShape group;
    std::vector<ChildShape> children;
    // Left, top, width and height from the group's top-left corner, with top counted downward.
    // They follow the order in which children were added, not the order of layout: the child with
    // order -1 is listed last although it sits at 0.
    std::vector<Box> boxes;
  };
  // Some rows worked through. Space around: 200 free over two items is 100 each, half on either
  // side, so they start at 50 and 200. Space evenly: 200 over three gaps is 66.667. Grow 1 and 2:
  // two bases of 100 leave 100 of 300, shared as 33.333 and 66.667. The minimum row: both items
  // would shrink from 100 to 50, the first stops at 80, and the 30 it keeps is not taken from the
  // second, so the line is 130 wide in 100. Stretched lines: 300 less 150 leaves 75 for each line,
  // giving 175 and 125.
  const Case cases[] = {
      {"a row wraps the third child", {.columnGap = 10}, {c100, c100, c100}, {{0, 0, 100, 50}, {110, 0, 100, 50}, {0, 50, 100, 50}}},
      {"centred lines", {.justify = J::Center, .columnGap = 10}, {c100, c100, c100},
       {{45, 0, 100, 50}, {155, 0, 100, 50}, {100, 50, 100, 50}}},
      {"space between; a lone item starts the line", {.justify = J::SpaceBetween, .columnGap = 10}, {c100, c100, c100},
       {{0, 0, 100, 50}, {200, 0, 100, 50}, {0, 50, 100, 50}}},
      {"space around", {.justify = J::SpaceAround}, {{}, {}}, {{50, 0, 50, 50}, {200, 0, 50, 50}}},
      {"space evenly", {.justify = J::SpaceEvenly}, {{}, {}}, {{66.667f, 0, 50, 50}, {183.333f, 0, 50, 50}}},
      {"flex end with padding", {.justify = J::FlexEnd, .padding = {10, 20, 5, 0}}, {{}, {}},
       {{180, 5, 50, 50}, {230, 5, 50, 50}}},
      {"grow 1 and 2 share the free space",
       {},
       {{.item = true, .basisMode = FlexBasisMode::FixedPixels, .grow = 1},
        {.item = true, .basisMode = FlexBasisMode::FixedPixels, .grow = 2}},
       {{0, 0, 133.333f, 50}, {133.333f, 0, 166.667f, 50}}},
      {"no wrap shrinks by basis times shrink",
       {.wrap = FlexWrap::NoWrap, .width = 150},
       {fixed100, {.item = true, .basisMode = FlexBasisMode::FixedPixels, .basis = 200}},
       {{0, 0, 50, 50}, {50, 0, 100, 50}}},
      {"a minimum holds in the single shrink pass and the line overflows",
       {.wrap = FlexWrap::NoWrap, .width = 100},
       {{.preferred = {100, 50}, .item = true, .minMain = 80}, c100},
       {{0, 0, 80, 50}, {80, 0, 50, 50}}},
      {"an overfull centred line starts left of the edge",
       {.wrap = FlexWrap::NoWrap, .justify = J::Center},
       {{.preferred = {200, 50}, .item = true, .shrink = 0}, {.preferred = {200, 50}, .item = true, .shrink = 0}},
       {{-50, 0, 200, 50}, {150, 0, 200, 50}}},
      {"percent of the container", {}, {{.item = true, .basisMode = FlexBasisMode::PercentOfContainer, .basis = 150}},
       {{0, 0, 300, 50}}},
      {"row reverse packs against the right edge in order", {.direction = D::RowReverse}, {{}, {}, {}},
       {{150, 0, 50, 50}, {200, 0, 50, 50}, {250, 0, 50, 50}}},
      {"order before sibling order", {}, {{}, {}, {.item = true, .order = -1}},
       {{50, 0, 50, 50}, {100, 0, 50, 50}, {0, 0, 50, 50}}},
      {"items centred across the line",
       {.alignItems = AI::Center, .height = 200},
       {{.preferred = {50, 100}}, {.preferred = {50, 40}}},
       {{0, 0, 50, 100}, {50, 30, 50, 40}}},
      {"items stretched across the line",
       {.alignItems = AI::Stretch, .height = 200},
       {{.preferred = {50, 100}}, {.preferred = {50, 40}}},
       {{0, 0, 50, 100}, {50, 0, 50, 100}}},
      {"align self overrides align items",
       {.alignItems = AI::Stretch, .height = 200},
       {{.preferred = {50, 100}}, {.preferred = {50, 40}, .item = true, .alignSelf = FlexAlign::FlexEnd}},
       {{0, 0, 50, 100}, {50, 60, 50, 40}}},
      {"stretched lines share the spare cross size",
       {.alignItems = AI::Stretch, .alignContent = AC::Stretch, .width = 100, .height = 300},
       {{.preferred = {100, 100}}, {.preferred = {100, 50}}},
       {{0, 0, 100, 175}, {0, 175, 100, 125}}},
      {"lines spaced between", {.alignContent = AC::SpaceBetween, .width = 100, .height = 300},
       {{.preferred = {100, 100}}, {.preferred = {100, 50}}}, {{0, 0, 100, 100}, {0, 250, 100, 50}}},
      {"columns wrap into a second column",
       {.direction = D::Column, .width = 100, .height = 300, .rowGap = 10, .columnGap = 5},
       {{.preferred = {50, 100}}, {.preferred = {50, 100}}, {.preferred = {50, 100}}},
       {{0, 0, 50, 100}, {0, 110, 50, 100}, {55, 0, 50, 100}}},
      {"column reverse packs against the bottom", {.direction = D::ColumnReverse, .width = 100, .height = 300},
       {{}, {}, {}}, {{0, 150, 50, 50}, {0, 200, 50, 50}, {0, 250, 50, 50}}},
      {"a flexible width is a weight, not a maximum",
       {},
       {{.preferred = {100, 50}, .flexibleWidth = 2}, {.preferred = {50, 50}, .item = true, .grow = 1, .flexibleWidth = 1}},
       {{0, 0, 100, 50}, {100, 0, 200, 50}}},
      {"a maximum comes from the flex item",
       {},
       {{.preferred = {100, 50}, .item = true, .maxMain = 60, .flexibleWidth = 2}},
       {{0, 0, 60, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGroup(c.group);
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < c.children.size(); ++i)
      children.push_back(&AddChild(c.children[i], std::string(1, static_cast<char>('A' + i))));
    Rebuild();
    // A row with the wrong number of boxes ends the test here, before the loop below could index
    // past the end of the list.
    ASSERT_EQ(children.size(), c.boxes.size());
    for (size_t i = 0; i < children.size(); ++i) ExpectBox(*children[i], c.boxes[i]);
    // Takes the children with it, so the next row starts with a new group and an empty child
    // cache.
    engine.DestroyNow(_group->Owner());
  }
}

// The horizontal padding is 1 + 2 = 3 and the vertical 3 + 4 = 7, which is all an empty group
// reports.
TEST_F(FlexLayoutGroupTest, ReportsItsLinesAsPreferredSizeAndAnEmptyGroupOnlyItsPadding) {
  // The height of 0 shows that the preferred height follows from the lines and not from the rect:
  // it comes to 111 with three children.
  FlexLayoutGroup& g = MakeGroup({.width = 300, .height = 0, .rowGap = 4, .columnGap = 10, .padding = {1, 2, 3, 4}});
  Rebuild();
  EXPECT_FLOAT_EQ(g.PreferredWidth(), 3);
  EXPECT_FLOAT_EQ(g.PreferredHeight(), 7);
  EXPECT_FLOAT_EQ(g.FlexibleWidth(), -1);

  for (int i = 0; i < 3; ++i) AddChild({.preferred = {100, 50}});
  Rebuild();
  // 297 inside: two per line (210), two lines of 50 and the gap between.
  EXPECT_FLOAT_EQ(g.MinWidth(), 3);
  EXPECT_FLOAT_EQ(g.PreferredWidth(), 210 + 3);
  EXPECT_FLOAT_EQ(g.PreferredHeight(), 50 + 4 + 50 + 7);
}

// The default epsilon is 0.5. The near child is 0.4 off in place and width, so it jumps to its
// target within Rebuild; the far one is 0.6 off, so it gets a tween and has not moved yet when
// Rebuild returns, because no time has passed.
TEST_F(FlexLayoutGroupTest, SnapsWithinTheEpsilonAndOtherwiseTweensReTargetingTheRunningTween) {
  FlexLayoutGroup& g = MakeGroup({});
  g.animate = true;
  RectTransform& near = AddChild({.preferred = {100, 50}}, "near");
  near.SetLayout({0, 1}, {0, 1}, {0, 1}, {0.4f, 0}, {100.4f, 50});
  RectTransform& far = AddChild({.preferred = {100, 50}}, "far");
  far.SetLayout({0, 1}, {0, 1}, {0, 1}, {100.6f, 0}, {100.6f, 50});
  Rebuild();
  EXPECT_EQ(near.AnchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(near.SizeDelta(), Vec2(100, 50));
  EXPECT_EQ(far.AnchoredPosition(), Vec2(100.6f, 0));

  // Half of the default duration of 0.18 seconds, so the far child must be strictly between its
  // start at 100.6 and its target at 100.
  StepSeconds(0.09f);
  EXPECT_GT(far.AnchoredPosition().x, 100.0f);
  EXPECT_LT(far.AnchoredPosition().x, 100.6f);

  // A new place while it moves: the same tween heads there from where the child is.
  far.GetComponent<LayoutElement>()->SetPreferredWidth(150);
  // Narrowing the near child to 50 moves the far child's target from 100 to 50 while its width
  // grows to 150, so both its place and its size change under way.
  near.GetComponent<LayoutElement>()->SetPreferredWidth(50);
  Rebuild();
  // Longer than the whole duration, so both children have arrived even though their new tweens
  // began only now.
  StepSeconds(0.2f);
  EXPECT_EQ(near.SizeDelta(), Vec2(50, 50));
  ExpectBox(far, {50, 0, 150, 50});
}

TEST_F(FlexLayoutGroupTest, ChildrenAnchoredElsewhereAreReAnchoredAtTheTopLeft) {
  MakeGroup({});
  RectTransform& child = AddChild({.preferred = {80, 40}});
  // Anchors and pivot in the centre give the same numbers another meaning, so the group has to
  // replace all three before it can place the child by its top-left corner.
  child.SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {7, 7}, {20, 20});
  Rebuild();
  EXPECT_EQ(child.AnchorMin(), Vec2(0, 1));
  EXPECT_EQ(child.AnchorMax(), Vec2(0, 1));
  EXPECT_EQ(child.Pivot(), Vec2(0, 1));
  ExpectBox(child, {0, 0, 80, 40});
}

TEST_F(FlexLayoutGroupTest, InactiveChildrenTakeNoPlaceAndADestroyedChildLeavesTheCache) {
  MakeGroup({});
  RectTransform& a = AddChild({}, "A");
  RectTransform& b = AddChild({}, "B");
  RectTransform& c = AddChild({}, "C");
  // Switched off before the first pass, so C follows A directly at 50 instead of standing third at
  // 100.
  b.Owner().SetActive(false);
  Rebuild();
  ExpectBox(c, {50, 0, 50, 50});
  engine.DestroyNow(a.Owner());
  Rebuild();
  ExpectBox(c, {0, 0, 50, 50});
}

// The first passes may allocate, as they fill the child cache, the scratch lists and the tweens.
// Counting starts only after that and covers two situations: repeated passes with animation on and
// nothing to move, and passes that snap to new places after a change of width.
TEST_F(FlexLayoutGroupTest, ALayoutPassAllocatesNothingOnceItsChildrenAreKnown) {
  FlexLayoutGroup& g = MakeGroup({.justify = JustifyContent::SpaceEvenly, .alignItems = AlignItems::Center,
                                  .width = 1000, .height = 2000, .rowGap = 5, .columnGap = 5});
  for (int i = 0; i < 64; ++i)
    AddChild({.preferred = {40.0f + static_cast<float>(i % 5) * 10, 30}, .item = true, .grow = (i % 3) * 1.0f});
  g.animate = true;
  Rebuild();
  // Well past the default 0.18 seconds. Tweens still running would mix their own work into the
  // count.
  StepSeconds(0.5f);  // the first placement's tweens end
  Rebuild();

  platform::testing::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) {
    Rebuild();
    Step();
  }
  g.animate = false;
  // The widths change how the lines break. At 1000 the first 15 children fit in a line (970 with
  // gaps) and a sixteenth would need 1015; at 700 only 11 fit (690). The new line lists must be
  // built without allocating too.
  for (float width : {700.0f, 1000.0f, 850.0f}) {
    _group->SetSizeDelta({width, 2000});
    Rebuild();
  }
  EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(FlexLayoutGroupTest, ContentSetsEveryFieldByNameAndThePaddingThroughTheGroup) {
  // Both registrations come before Instantiate, since the template names its components by type
  // string.
  platform::ui::RegisterUiComponents();
  RegisterLayoutComponents();
  const platform::Template row("Row", std::make_shared<const platform::serial::Json>(platform::serial::Json::parse(R"({
    "object": {"name": "Row", "components": [
      {"type": "RectTransform", "settings": {"sizeDelta": [300, 100]}},
      {"type": "FlexLayoutGroup", "settings": {"flexDirection": "RowReverse", "justifyContent": "SpaceEvenly",
        "alignItems": "Center", "alignContent": "FlexEnd", "flexWrap": "NoWrap", "columnGap": 8, "animate": false,
        "animationEase": "Linear", "padding": {"left": 10, "right": 0, "top": 0, "bottom": 0}}}],
      "children": [{"name": "A", "components": [{"type": "RectTransform"},
        {"type": "FlexItem", "settings": {"flexBasisMode": "FixedPixels", "flexBasis": 40, "alignSelf": "FlexEnd",
          "order": 2, "maxMain": 30}}]}]}})")));
  SceneObject* made = platform::Instantiate(row, nullptr);
  ASSERT_NE(made, nullptr);
  const FlexLayoutGroup& g = *made->GetComponent<FlexLayoutGroup>();
  // The enum values in the JSON all differ from the group's defaults, so a field that was skipped
  // while reading would show up here.
  EXPECT_EQ(g.flexDirection, FlexDirection::RowReverse);
  EXPECT_EQ(g.justifyContent, JustifyContent::SpaceEvenly);
  EXPECT_EQ(g.alignItems, AlignItems::Center);
  EXPECT_EQ(g.alignContent, AlignContent::FlexEnd);
  EXPECT_EQ(g.flexWrap, FlexWrap::NoWrap);
  EXPECT_EQ(g.animationEase, platform::tween::Ease::Linear);
  EXPECT_FLOAT_EQ(g.Padding().left, 10);
  const FlexItem& fx = *made->FindChild("A")->GetComponent<FlexItem>();
  EXPECT_EQ(fx.flexBasisMode, FlexBasisMode::FixedPixels);
  EXPECT_EQ(fx.alignSelf, FlexAlign::FlexEnd);
  EXPECT_EQ(fx.order, 2);
  EXPECT_FLOAT_EQ(fx.maxMain, 30);
}

}  // namespace
}  // namespace game
