/*
 * Checks rect measurements and anchor and pivot changes on elements built under one 400 x 300
 * viewport. Element places a rect by its pivot; a test then either compares the utilities' answers
 * with numbers worked out from that placement, or records the world corners, changes the rect and
 * expects the same corners back. The fixture starts on an overlay canvas with a null camera.
 * UseCameraCanvas turns that same canvas into one seen through a camera, and later calls must then
 * be given the camera it made.
 */
#include "modules/ui/UIRectUtils.h"

#include <gtest/gtest.h>

#include "modules/ui/WidgetTestFixture.h"

namespace modules::ui {
namespace {

using platform::Camera;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using platform::ui::RectTransform;
using platform::ui::RenderMode;
using Mode = UIRectUtils::CheckMode;

// A 400 x 300 viewport centred on an overlay canvas (or one seen through a camera), and
// elements placed by their pivot relative to the viewport's centre.
class RectUtilsTest : public testing::WidgetTest {
 protected:
  // Switches the existing canvas, so elements made before the call change over with it; nothing
  // here switches back. The forced update comes last because it has to see the new mode, camera
  // and plane distance before a test reads world positions.
  void UseCameraCanvas() {
    camera = &MakeCamera({0, 0, -50});
    canvas->GetComponent<platform::ui::Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->GetComponent<platform::ui::Canvas>()->worldCamera = camera;
    canvas->GetComponent<platform::ui::Canvas>()->planeDistance = 30;
    platform::ui::Canvas::ForceUpdateCanvases();
  }
  // Both anchors sit at the parent's centre, so pivotPos is the pivot's offset from that centre
  // whatever the size or pivot. Without a parent the element hangs under the viewport, which makes
  // pivotPos the viewport position that the tests expect to read back.
  RectTransform& Element(Vec2 pivotPos, Vec2 size = {100, 50}, Vec2 pivot = Vec2(0.5f),
                         SceneObject* parent = nullptr) {
    SceneObject& o = Make("Element" + std::to_string(++count), parent ? parent : &viewport.Owner());
    RectTransform& r = o.AddComponent<RectTransform>();
    r.SetLayout(Vec2(0.5f), Vec2(0.5f), pivot, pivotPos, size);
    return r;
  }
  static void Corners(const RectTransform& r, Vec3 out[4]) { r.GetWorldCorners(out); }
  // Compares x and y and leaves z out, because SetAnchors sets the local z to 0 and so may move a
  // rect in depth while it keeps its place on screen.
  static void ExpectSamePlace(const RectTransform& r, const Vec3 before[4]) {
    Vec3 after[4];
    r.GetWorldCorners(after);
    for (int i = 0; i < 4; ++i)
      for (int a = 0; a < 2; ++a) EXPECT_NEAR(after[i][a], before[i][a], 1e-3f) << "corner " << i << " axis " << a;
  }

  // Must stay declared before viewport: members are initialised in declaration order, and the
  // viewport is made under this canvas.
  SceneObject* canvas = &MakeCanvas("Canvas");
  RectTransform& viewport = RectOf(MakeRect("Viewport", *canvas, 340, 810, 400, 300));
  Camera* camera = nullptr;
  int count = 0;
};

TEST_F(RectUtilsTest, InsideTestsInTheThreeModesCompareStrictly) {
  // The flags are the expected answers; the distances follow from x and y. For example, at x =
  // -260 the right edge is at -210, left of the border at -200, so even the partial mode reports
  // it outside. At x = -240 the right edge is at -190 and a strip 10 wide still shows.
  struct Case {
    float x, y;
    Mode mode;
    bool outLeft, outRight, outTop, outBottom;
  };
  // Elements 100 x 50, pivot at the centre; the viewport spans -200..200 and -150..150.
  const Case cases[] = {
      {-200, 0, Mode::FullyInside, true, false, false, false},  // half out on the left
      {-200, 0, Mode::PivotInside, false, false, false, false},  // the pivot lies on the border
      {-200, 0, Mode::PartiallyInside, false, false, false, false},
      {-150, 0, Mode::FullyInside, false, false, false, false},  // edge on the border
      {-260, 0, Mode::PivotInside, true, false, false, false},
      {-260, 0, Mode::PartiallyInside, true, false, false, false},
      {-240, 0, Mode::PartiallyInside, false, false, false, false},
      {150, 0, Mode::FullyInside, false, false, false, false},
      {230, 0, Mode::FullyInside, false, true, false, false},
      {230, 0, Mode::PivotInside, false, true, false, false},
      {230, 0, Mode::PartiallyInside, false, false, false, false},
      {0, 125, Mode::FullyInside, false, false, false, false},  // top edge on the border
      {0, 130, Mode::FullyInside, false, false, true, false},
      {0, 160, Mode::PivotInside, false, false, true, false},
      {0, 170, Mode::PartiallyInside, false, false, false, false},
      {0, -176, Mode::PartiallyInside, false, false, false, true},
      {0, -140, Mode::FullyInside, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " mode " << static_cast<int>(c.mode));
    RectTransform& e = Element({c.x, c.y});
    // Starts from set flags and distances of 1, so a field that the call fails to write shows up
    // as a mismatch.
    UIRectUtils::InsideViewportHorizontalInfo h{true, true, 1, 1};
    UIRectUtils::InsideViewportVerticalInfo v{true, true, 1, 1};
    const bool insideH = UIRectUtils::IsInsideViewportHorizontally(e, viewport, h, c.mode, nullptr);
    const bool insideV = UIRectUtils::IsInsideViewportVertically(e, viewport, v, c.mode, nullptr);
    EXPECT_EQ(h.isOutsideFromLeft, c.outLeft);
    EXPECT_EQ(h.isOutsideFromRight, c.outRight);
    EXPECT_EQ(v.isOutsideFromTop, c.outTop);
    EXPECT_EQ(v.isOutsideFromBottom, c.outBottom);
    EXPECT_EQ(insideH, !c.outLeft && !c.outRight);
    EXPECT_EQ(insideV, !c.outTop && !c.outBottom);
    // The distances are signed and do not depend on the mode: at x = -260 the left one is -60 and
    // the right one 460, together the viewport's width of 400.
    EXPECT_FLOAT_EQ(h.pivotDistanceFromLeftBorder, c.x + 200);
    EXPECT_FLOAT_EQ(h.pivotDistanceFromRightBorder, 200 - c.x);
    EXPECT_FLOAT_EQ(v.pivotDistanceFromTopBorder, 150 - c.y);
    EXPECT_FLOAT_EQ(v.pivotDistanceFromBottomBorder, c.y + 150);
  }
}

TEST_F(RectUtilsTest, ViewportPositionsAndSidesReadThroughAUICamera) {
  UseCameraCanvas();
  // An off-centre pivot makes the four sides differ: 60 wide at 0.25 gives 15 and 45, 80 high at
  // 0.75 gives 60 below and 20 above.
  RectTransform& e = Element({-120, 40}, {60, 80}, {0.25f, 0.75f});
  const Vec2 p = UIRectUtils::GetElementPosInViewport(e, viewport, camera, 0.5f, 0.5f);
  EXPECT_NEAR(p.x, -120, 1e-2f);
  EXPECT_NEAR(p.y, 40, 1e-2f);
  // Uses the overload that takes the camera last. Reference pivot (0, 0) is the viewport's lower
  // left corner at (-200, -150), so (-120, 40) reads as (80, 190).
  const Vec2 fromCorner = UIRectUtils::GetElementPosInViewport(e, viewport, 0.0f, 0.0f, camera);
  EXPECT_NEAR(fromCorner.x, 80, 1e-2f);
  EXPECT_NEAR(fromCorner.y, 190, 1e-2f);
  EXPECT_FLOAT_EQ(UIRectUtils::SizeLeftPivotSide(e), 15);
  EXPECT_FLOAT_EQ(UIRectUtils::SizeRightPivotSide(e), 45);
  EXPECT_FLOAT_EQ(UIRectUtils::SizeTopPivotSide(e), 20);
  EXPECT_FLOAT_EQ(UIRectUtils::SizeBottomPivotSide(e), 60);
  UIRectUtils::InsideViewportHorizontalInfo h;
  EXPECT_FALSE(UIRectUtils::IsInsideViewportHorizontally(Element({-190, 0}), viewport, h, Mode::FullyInside, camera));
  EXPECT_TRUE(h.isOutsideFromLeft);
}

TEST_F(RectUtilsTest, EnsureInsideShiftsByTheOffsetAndTheLeftBorderWins) {
  struct Case {
    float x, width, shift;
  };
  // With an offset of 10 the allowed span is -190 to 190. At x = -180 the left edge is at -230 and
  // needs +40. The element 500 wide has its left edge at -250 and moves by 60, although its right
  // edge then ends at 310.
  const Case cases[] = {
      {0, 100, 0},       // inside by more than the offset: untouched
      {-140, 100, 0},    // left edge exactly on border + offset
      {-180, 100, 40},   // out on the left
      {180, 100, -40},   // out on the right
      {0, 500, 60},      // wider than the span: aligned left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    RectTransform& e = Element({c.x, 0}, {c.width, 50});
    EXPECT_FLOAT_EQ(UIRectUtils::EnsureInsideViewportPositionHorizontally(e, viewport, nullptr, 10), c.shift);
    EXPECT_FLOAT_EQ(e.AnchoredPosition().x, c.x + c.shift);
    EXPECT_FLOAT_EQ(e.AnchoredPosition().y, 0);
  }
}

TEST_F(RectUtilsTest, AnchorAndPivotChangesKeepTheRectInPlace) {
  // The overlay pass has to come first, since UseCameraCanvas is not undone.
  for (bool throughCamera : {false, true}) {
    SCOPED_TRACE(throughCamera ? "camera canvas" : "overlay canvas");
    if (throughCamera) UseCameraCanvas();
    Vec3 before[4];
    RectTransform& e = Element({30, -20}, {120, 60}, {0.2f, 0.7f});
    // Gives z a value other than 0 before the corners are recorded, so the later check for 0
    // proves a reset.
    if (!throughCamera) e.SetLocalPosition({e.LocalPosition().x, e.LocalPosition().y, 5});
    Corners(e, before);
    UIRectUtils::SetAnchors(e, {0.1f, 0.2f}, {0.6f, 0.9f});
    EXPECT_FLOAT_EQ(e.LocalPosition().z, 0);
    ExpectSamePlace(e, before);
    UIRectUtils::SetAnchorsToTopCenter(e);
    EXPECT_EQ(e.AnchorMin(), Vec2(0.5f, 1));
    ExpectSamePlace(e, before);
    UIRectUtils::SetPivot(e, 0.9f, 0.1f);
    EXPECT_EQ(e.Pivot(), Vec2(0.9f, 0.1f));
    EXPECT_EQ(e.AnchorMin(), Vec2(0.5f, 1)) << "the anchors come back";
    ExpectSamePlace(e, before);

    RectTransform& point = Element({50, 0}, {10, 10}, Vec2(0.5f), &e.Owner());
    // Read before the pivot changes, because the point is a child of the element being changed.
    const Vec3 pointWorld = point.Position();
    UIRectUtils::SetPivotToPoint(e, point, camera);
    ExpectSamePlace(e, before);
    for (int a = 0; a < 2; ++a) EXPECT_NEAR(e.Position()[a], pointWorld[a], 1e-2f) << "the pivot lands on the point";
  }
}

TEST_F(RectUtilsTest, StretchResetFillsTheParent) {
  RectTransform& e = Element({30, -20}, {120, 60});
  e.SetLocalPosition({e.LocalPosition().x, e.LocalPosition().y, 5});
  UIRectUtils::SetAnchorsToStretchReseted(e);
  EXPECT_FLOAT_EQ(e.rect().width, 400);
  EXPECT_FLOAT_EQ(e.rect().height, 300);
  EXPECT_FLOAT_EQ(e.LocalPosition().z, 0);
  Vec3 mine[4], parent[4];
  e.GetWorldCorners(mine);
  viewport.GetWorldCorners(parent);
  // Compares whole corners exactly, depth included, unlike ExpectSamePlace.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mine[i], parent[i]);
}

}  // namespace
}  // namespace modules::ui
