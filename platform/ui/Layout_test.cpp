/*
 * Checks layout through the whole engine: each test builds a small tree of groups and children,
 * steps the frame and compares the resulting boxes with numbers worked out by hand. The fixture
 * remembers the latest group made, and both the child and the box helpers refer to it, so a group
 * has to be made before its children and checked before the next one replaces it. Most changes are
 * made through plain setters without asking for a rebuild, so the tests also show that those
 * setters queue one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

using testing::UiTest;

using Box = testing::LayoutBox;

class LayoutTest : public UiTest {
 protected:
  // Moves _group to the new object, so later AddChild, BoxOf and ExpectBox calls refer to this
  // group and no longer to an earlier one. The rect gets its size before the group component is
  // added.
  template <class G>
  G& MakeGroup(float w, float h) {
    SceneObject& o = Make("group");
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta({w, h});
    _group = &rt;
    return o.AddComponent<G>();
  }
  // With both preferred values negative the child gets no LayoutElement at all. With just one of
  // them negative it gets the element, and the negative axis counts as not given.
  RectTransform& AddChild(const std::string& name, Vec2 preferred = Vec2(-1), Vec2 sizeDelta = Vec2(100)) {
    SceneObject& o = Make(name, &_group->Owner());
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta(sizeDelta);
    if (preferred.x >= 0 || preferred.y >= 0) {
      auto& e = o.AddComponent<LayoutElement>();
      e.SetPreferredWidth(preferred.x);
      e.SetPreferredHeight(preferred.y);
    }
    return rt;
  }
  // Boxes are left, top, width and height, measured from the group's upper left corner with top
  // growing downward.
  Box BoxOf(const RectTransform& child) const { return testing::BoxInGroup(*_group, child); }
  void ExpectBox(const RectTransform& child, Box expected) { testing::ExpectBoxInGroup(*_group, child, expected, 1e-3f); }

  RectTransform* _group = nullptr;
};

// The padding leaves 280 x 90 inside. The preferred widths and two gaps take 50 + 60 + 70 + 20 =
// 200, so centring starts at 10 + 80 / 2 = 50 and at 5 + (90 - 40) / 2 = 30 from the top.
// Expansion gives each child a third of the 80 left over. Own sizes take 3 * 40 + 20 = 140, so
// lower right starts at 10 + 280 - 140 = 150 and 5 + 90 - 20 = 75.
TEST_F(LayoutTest, HorizontalGroupPlacesChildrenByPaddingSpacingAlignmentAndExpansion) {
  struct Case {
    const char* name;
    TextAnchor alignment;
    bool control, expand;
    Box boxes[3];
  };
  // Group 300 x 100, padding 10 left/right and 5 top/bottom, spacing 10; children prefer
  // 50/60/70 x 40 and are 40 x 20 by their own size.
  const Case cases[] = {
      {"upper left", TextAnchor::UpperLeft, true, false, {{10, 5, 50, 40}, {70, 5, 60, 40}, {140, 5, 70, 40}}},
      {"middle centre", TextAnchor::MiddleCenter, true, false, {{50, 30, 50, 40}, {110, 30, 60, 40}, {180, 30, 70, 40}}},
      {"force expand shares the surplus",
       TextAnchor::UpperLeft,
       true,
       true,
       {{10, 5, 50 + 80.0f / 3, 90}, {10 + 50 + 80.0f / 3 + 10, 5, 60 + 80.0f / 3, 90}, {193.3333f, 5, 70 + 80.0f / 3, 90}}},
      {"own sizes, lower right", TextAnchor::LowerRight, false, false, {{150, 75, 40, 20}, {200, 75, 40, 20}, {250, 75, 40, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& group = MakeGroup<HorizontalLayoutGroup>(300, 100);
    group.SetPadding({10, 10, 5, 5});
    group.SetSpacing(10);
    group.SetChildAlignment(c.alignment);
    // Without control the group only places the children and their own 40 x 20 stays; with it the
    // preferred sizes are used.
    group.SetChildControlWidth(c.control);
    group.SetChildControlHeight(c.control);
    group.SetChildForceExpandWidth(c.expand);
    group.SetChildForceExpandHeight(c.expand);
    RectTransform* children[] = {&AddChild("a", {50, 40}, {40, 20}), &AddChild("b", {60, 40}, {40, 20}),
                                 &AddChild("c", {70, 40}, {40, 20})};
    Step();
    for (int i = 0; i < 3; ++i) ExpectBox(*children[i], c.boxes[i]);
    // Each case builds its own group, so the previous one goes at once and is not laid out again
    // in later steps.
    engine.DestroyNow(group.Owner());
  }
}

TEST_F(LayoutTest, ChildrenShrinkFromPreferredTowardsMinAndShareSpaceByFlexibleSize) {
  auto& group = MakeGroup<HorizontalLayoutGroup>(100, 50);
  // Only the width stops expanding; the heights still fill the group's 50 although the children
  // prefer 10.
  group.SetChildForceExpandWidth(false);
  RectTransform* squeezed[3];
  for (int i = 0; i < 3; ++i) {
    squeezed[i] = &AddChild("s" + std::to_string(i), {50, 10});
    squeezed[i]->Owner().GetComponent<LayoutElement>()->SetMinWidth(20);
  }
  Step();
  // min 60, preferred 150: each child gets 4/9 of the way from 20 to 50; heights expand.
  const float w = 20 + 30 * (40.0f / 90.0f);
  for (int i = 0; i < 3; ++i) ExpectBox(*squeezed[i], {w * static_cast<float>(i), 0, w, 50});
  // The children now need 150 of 190. The 40 left over stays empty because no child is flexible
  // and width expansion is off.
  _group->SetSizeDelta({190, 50});  // room for the preferred sizes now
  Step();
  for (int i = 0; i < 3; ++i) ExpectBox(*squeezed[i], {50 * static_cast<float>(i), 0, 50, 50});
  engine.DestroyNow(group.Owner());

  // Two preferred widths of 50 leave 200 of the 300, shared 1 to 2 by flexible size: 66.67 for the
  // first child and 133.33 for the second.
  MakeGroup<HorizontalLayoutGroup>(300, 50).SetChildForceExpandWidth(false);
  RectTransform& one = AddChild("one", {50, 10});
  RectTransform& two = AddChild("two", {50, 10});
  one.Owner().GetComponent<LayoutElement>()->SetFlexibleWidth(1);
  two.Owner().GetComponent<LayoutElement>()->SetFlexibleWidth(2);
  Step();
  ExpectBox(one, {0, 0, 50 + 200.0f / 3, 50});
  ExpectBox(two, {50 + 200.0f / 3, 0, 50 + 400.0f / 3, 50});
}

TEST_F(LayoutTest, VerticalGroupStacksDownward) {
  auto& group = MakeGroup<VerticalLayoutGroup>(100, 300);
  // The third value is the top padding: the first child starts at 10 and the second at 10 + 50 + 5
  // = 65.
  group.SetPadding({0, 0, 10, 0});
  group.SetSpacing(5);
  group.SetChildForceExpandWidth(false);
  group.SetChildForceExpandHeight(false);
  RectTransform& a = AddChild("a", {40, 50});
  RectTransform& b = AddChild("b", {40, 60});
  Step();
  ExpectBox(a, {0, 10, 40, 50});
  ExpectBox(b, {0, 65, 40, 60});
  EXPECT_FLOAT_EQ(group.PreferredHeight(), 10 + 50 + 5 + 60);

  // Only the order turns round, while the padding stays at the top: b starts at 10 and a at 10 +
  // 60 + 5 = 75.
  group.SetReverseArrangement(true);  // the last child on top
  Step();
  ExpectBox(b, {0, 10, 40, 60});
  ExpectBox(a, {0, 75, 40, 50});
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftOutAndChangesRelayoutInTheNextUpdate) {
  auto& group = MakeGroup<HorizontalLayoutGroup>(300, 100);
  group.SetChildForceExpandWidth(false);
  group.SetChildForceExpandHeight(false);
  RectTransform& first = AddChild("first", {50, 50});
  RectTransform& ignored = AddChild("ignored", {50, 50});
  ignored.Owner().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
  // A position and size that the group would not give, so they survive the step only if the group
  // leaves this child alone.
  ignored.SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {77, 7}, {10, 10});
  RectTransform& later = AddChild("later", {60, 50});
  later.Owner().SetActive(false);
  Step();
  ExpectBox(first, {0, 0, 50, 50});
  EXPECT_EQ(ignored.AnchoredPosition(), Vec2(77, 7));
  EXPECT_EQ(ignored.SizeDelta(), Vec2(10));

  // Activation alone has to bring the child into the layout. It lands at 50, right after the first
  // one, so the ignored child between them takes no room.
  later.Owner().SetActive(true);
  Step();
  ExpectBox(later, {50, 0, 60, 50});

  // Two changes before one step: the wider first child pushes the next to 80, and the new child
  // follows at 80 + 60 = 140.
  first.Owner().GetComponent<LayoutElement>()->SetPreferredWidth(80);
  RectTransform& added = AddChild("added", {20, 50});
  Step();
  ExpectBox(later, {80, 0, 60, 50});
  ExpectBox(added, {140, 0, 20, 50});

  first.Owner().SetActive(false);
  Step();
  ExpectBox(later, {0, 0, 60, 50});
}

// Two columns and three rows take 210 x 170, so centring in 400 x 300 starts at 95, 65. Three
// columns need 320 and a fourth would need 430, so three fit. Five children in two rows also come
// to three columns.
TEST_F(LayoutTest, GridFillsCellsFromTheStartCornerByItsConstraint) {
  struct Case {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    TextAnchor alignment;
    Vec2 cells[5];  // left, top of each child
  };
  using C = GridLayoutGroup::Constraint;
  using K = GridLayoutGroup::Corner;
  // Group 400 x 300, cells 100 x 50 with 10 between them, five children.
  const Case cases[] = {
      {"two columns", C::FixedColumnCount, K::UpperLeft, TextAnchor::UpperLeft,
       {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {0, 120}}},
      {"two columns from the upper right", C::FixedColumnCount, K::UpperRight, TextAnchor::UpperLeft,
       {{110, 0}, {0, 0}, {110, 60}, {0, 60}, {110, 120}}},
      {"two columns centred", C::FixedColumnCount, K::UpperLeft, TextAnchor::MiddleCenter,
       {{95, 65}, {205, 65}, {95, 125}, {205, 125}, {95, 185}}},
      {"as many as fit", C::Flexible, K::UpperLeft, TextAnchor::UpperLeft,
       {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
      {"two rows", C::FixedRowCount, K::UpperLeft, TextAnchor::UpperLeft,
       {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& grid = MakeGroup<GridLayoutGroup>(400, 300);
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 10});
    grid.SetConstraint(c.constraint);
    // Set for the flexible case as well, where three columns are expected: the count has no effect
    // there.
    grid.SetConstraintCount(2);
    grid.SetStartCorner(c.corner);
    grid.SetChildAlignment(c.alignment);
    RectTransform* children[5];
    // These children carry no LayoutElement and are 100 x 100 by their own size, so a height of 50
    // can only come from the cell size.
    for (int i = 0; i < 5; ++i) children[i] = &AddChild("cell" + std::to_string(i));
    Step();
    for (int i = 0; i < 5; ++i) ExpectBox(*children[i], {c.cells[i].x, c.cells[i].y, 100, 50});
    engine.DestroyNow(grid.Owner());
  }
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSizeOfItsGroupOrLabel) {
  auto& group = MakeGroup<VerticalLayoutGroup>(200, 10);
  group.SetPadding({0, 0, 5, 5});
  group.SetSpacing(10);
  group.SetChildForceExpandHeight(false);
  // The group starts only 10 high, so the expected 120 has to come from the fitter and not from
  // the size it was made with.
  auto& fitter = group.Owner().AddComponent<ContentSizeFitter>();
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 3; ++i) AddChild("row" + std::to_string(i), {10, 30});
  Step();
  EXPECT_FLOAT_EQ(_group->rect().height, 5 + 30 * 3 + 10 * 2 + 5);

  SceneObject& label = Make("label");
  label.AddComponent<RectTransform>();
  Text& text = label.AddComponent<Text>();
  text.SetFontSize(20);
  text.SetText("Hello");
  // The label stands outside any group, so it is a layout root only because of the fitter on it.
  label.AddComponent<ContentSizeFitter>().SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  Step();
  const RectTransform& lr = static_cast<RectTransform&>(label.GetTransform());
  EXPECT_FLOAT_EQ(lr.rect().width, 5 * 20 * Text::GLYPH_ADVANCE);
  // Two of the letters take two bytes each in UTF-8, so a width counted in bytes would come out as
  // 14 advances instead of 12.
  text.SetText("Grüße, world");  // 12 code points
  Step();
  EXPECT_FLOAT_EQ(lr.rect().width, 12 * 20 * Text::GLYPH_ADVANCE);
}

// Reads a child's position in OnLateFrame after changing the layout in OnFrame.
class LateReader : public Component {
 public:
  LayoutElement* element = nullptr;
  RectTransform* watched = nullptr;
  // Stays at -1 until a late phase has run with a watched rect.
  float seenX = -1;

 protected:
  void OnFrame() override {
    if (element) element->SetPreferredWidth(90);
  }
  void OnLateFrame() override {
    if (watched) seenX = watched->LocalPosition().x;
  }
};

TEST_F(LayoutTest, LayoutChangedDuringTheFrameIsSettledBeforeTheLatePhaseOrOnDemand) {
  auto& group = MakeGroup<HorizontalLayoutGroup>(300, 50);
  group.SetChildForceExpandWidth(false);
  RectTransform& first = AddChild("first", {50, 50});
  RectTransform& second = AddChild("second", {50, 50});
  Step();
  auto& reader = Make("reader").AddComponent<LateReader>();
  reader.element = first.Owner().GetComponent<LayoutElement>();
  reader.watched = &second;
  // Within this one step the reader sets the width to 90, the layout follows, and the late phase
  // reads the position. Layout run after the late phase would leave seenX at the old place.
  Step();
  EXPECT_FLOAT_EQ(BoxOf(second).left, 90);
  EXPECT_FLOAT_EQ(reader.seenX, second.LocalPosition().x);

  // Set between frames, so the change only waits in the queue. No step follows, which also keeps
  // the reader from setting 90 again.
  first.Owner().GetComponent<LayoutElement>()->SetPreferredWidth(20);
  EXPECT_FLOAT_EQ(BoxOf(second).left, 90);  // not yet
  LayoutRebuilder::ForceRebuildLayoutImmediate(*_group);
  EXPECT_FLOAT_EQ(BoxOf(second).left, 20);
}

}  // namespace
}  // namespace platform::ui
