/*
 * Checks where rects end up, from anchor arithmetic inside a parent up to canvases and pointer
 * hits. The layout tests hang children on a lazily made 400 x 200 root, set anchors, offsets or
 * poses, and compare the resulting rects, positions and world corners with hand-computed numbers.
 * The canvas tests take the canvas itself as the parent and vary the screen size, scaler, render
 * mode and camera. World corners run bottom-left, top-left, top-right, bottom-right, so indices 0
 * and 2 are enough to pin an upright rect.
 */
#include "platform/ui/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

using testing::UiTest;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
void ExpectNear(const Vec2& a, const Vec2& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}
// Tighter than ExpectNear's default: rects here are plain sums in local space, without the world
// matrices that add rounding to corners.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-4f);
  EXPECT_NEAR(r.y, y, 1e-4f);
  EXPECT_NEAR(r.width, w, 1e-4f);
  EXPECT_NEAR(r.height, h, 1e-4f);
}

// GoogleTest builds a new fixture for each test, so _root starts null and a resized or moved root
// does not leak into the next test. Within one test, repeated Root() calls return the same object.
class RectTest : public UiTest {
 protected:
  // A root rect 400 x 200 centred on the origin.
  RectTransform& Root() {
    if (!_root) {
      _root = &Make("root").AddComponent<RectTransform>();
      _root->SetSizeDelta({400, 200});
    }
    return *_root;
  }
  RectTransform& Child(RectTransform& parent, const std::string& name = "child") {
    return Make(name, &parent.Owner()).AddComponent<RectTransform>();
  }

 private:
  RectTransform* _root = nullptr;
};

// One row of the layout table. The vectors up to sizeDelta are the inputs, in the order SetLayout
// takes them; rect and localPosition are the expected results. Rows use positional initialisation,
// so the field order matters.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect rect;
  Vec2 localPosition;
};

// Size is the anchor span times the parent's size, plus sizeDelta: the inset row gives 400 - 20 =
// 380 by 200 - 40 = 160. The rect is measured from the child's own pivot, and localPosition is
// that pivot seen from the root's centre. In the top-right row the anchor is at (200, 100), so an
// anchored position of (-10, -10) puts the pivot at (190, 90), and a pivot of (1, 1) makes the
// rect start at (-50, -50).
TEST_F(RectTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
  const AnchorCase cases[] = {
      {"fixed centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
      {"bottom-left, pivot at the corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {0, 0, 100, 50}, {-195, -95}},
      {"stretched, inset 10 x 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {0, 0}},
      {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {-50, -50, 50, 50}, {190, 90}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {-200, -30, 400, 30}, {0, 100}},
      {"partial span", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 200, 100}, {-100, -100}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows' children pile up under one root, which does not matter because each is laid out
    // against its parent and not its siblings.
    RectTransform& rt = Child(Root());
    rt.SetLayout(c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    ExpectRect(rt.rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    ExpectNear(Vec2(rt.LocalPosition()), c.localPosition);
  }
}

// Two levels of nesting under a moved and doubled root. The expected bottom-left is (630, 350) and
// the top-right (830, 450), so the 100 x 50 item covers 200 x 100 in world units.
TEST_F(RectTest, WorldCornersFollowTheParentsPoseAndNestedRects) {
  Root().SetLocalPosition({1000, 500, 0});
  Root().SetLocalScale(Vec3(2));
  RectTransform& panel = Child(Root(), "panel");
  panel.SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40});  // 380 x 160
  RectTransform& item = Child(panel, "item");
  item.SetLayout({0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50});
  Vec3 corners[4];
  item.GetWorldCorners(corners);
  // item's bottom-left sits 5 px in from panel's (-190, -80), times the root's scale.
  ExpectNear(corners[0], {1000 + 2 * (-185), 500 + 2 * (-75), 0});
  ExpectNear(corners[2], {1000 + 2 * (-85), 500 + 2 * (-25), 0});
  ExpectNear(corners[1], {corners[0].x, corners[2].y, 0});
  ExpectNear(corners[3], {corners[2].x, corners[0].y, 0});
}

// The size change has to reach a grandchild: the root's 800 x 400 makes the stretched rect 780 x
// 380, whose top-right, at (390, 190), is where the corner item must sit.
TEST_F(RectTest, ParentResizeLaysOutTheSubtreeAtOnce) {
  RectTransform& stretched = Child(Root(), "stretched");
  stretched.SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  RectTransform& corner = Child(stretched, "corner");
  corner.SetLayout({1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  // No frame step or canvas update follows, so the checks below hold only if the setter itself
  // brings the subtree up to date.
  Root().SetSizeDelta({800, 400});
  ExpectRect(stretched.rect(), -390, -190, 780, 380);
  Vec3 corners[4];
  corner.GetWorldCorners(corners);
  ExpectNear(corners[2], {390, 190, 0});
}

TEST_F(RectTest, SizeAndEdgeSettersWorkWithTheCurrentAnchors) {
  RectTransform& stretched = Child(Root(), "stretched");
  stretched.SetAnchors({0, 0}, {1, 1});
  // The anchors already span the parent's 400, so a width of 300 has to be stored as a sizeDelta
  // of 300 - 400 = -100.
  stretched.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(stretched.SizeDelta().x, -100);
  EXPECT_FLOAT_EQ(stretched.rect().width, 300);

  RectTransform& fixed = Child(Root(), "fixed");
  // With the default anchors there is no span to subtract, so the size and sizeDelta are the same
  // number.
  fixed.SetSizeWithCurrentAnchors(Axis::Vertical, 70);
  EXPECT_FLOAT_EQ(fixed.SizeDelta().y, 70);

  RectTransform& inset = Child(Root(), "inset");
  inset.SetInsetAndSizeFromParentEdge(Edge::Right, 10, 50);
  Vec3 corners[4];
  inset.GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[2].x, 190);  // 10 in from the parent's right edge at 200
  EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, 50);

  RectTransform& offsets = Child(Root(), "offsets");
  offsets.SetAnchors({0, 0}, {1, 1});
  // Offsets run from the anchors to the rect's corners. With full-stretch anchors the bottom-left
  // is (-200 + 10, -100 + 20) = (-190, -80) and the top-right is (200 - 30, 100 - 40) = (170, 60).
  offsets.SetOffsetMin({10, 20});
  offsets.SetOffsetMax({-30, -40});
  ExpectNear(offsets.OffsetMin(), {10, 20});
  ExpectNear(offsets.OffsetMax(), {-30, -40});
  offsets.GetWorldCorners(corners);
  ExpectNear(corners[0], {-190, -80, 0});
  ExpectNear(corners[2], {170, 60, 0});
}

TEST_F(RectTest, MovingTheTransformMovesTheAnchoredPositionAndAttachingKeepsThePose) {
  RectTransform& rt = Child(Root());
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetAnchoredPosition({-20, -20});
  // The anchor is at the root's corner (200, 100), so moving the pivot to (150, 50) must rewrite
  // the anchored position as (-50, -50). The z of 3 has no anchored counterpart and must survive
  // the later layout.
  rt.SetLocalPosition({150, 50, 3});
  ExpectNear(rt.AnchoredPosition(), {-50, -50});
  Root().SetSizeDelta({600, 200});  // the anchor moves 100 to the right, the rect with it
  EXPECT_FLOAT_EQ(rt.LocalPosition().x, 250);
  EXPECT_FLOAT_EQ(rt.LocalPosition().z, 3);

  SceneObject& plain = Make("plain", &Root().Owner());
  plain.GetTransform().SetLocalPosition({30, 40, 5});
  // Adding the component to an object that already has a pose must derive the anchored position
  // from that pose, not reset it. The default anchors sit at the root's centre, so x and y carry
  // over unchanged.
  RectTransform& attached = plain.AddComponent<RectTransform>();
  ExpectNear(attached.LocalPosition(), {30, 40, 5});
  ExpectNear(attached.AnchoredPosition(), {30, 40});
}

TEST_F(RectTest, ReparentingKeepsTheWorldPoseOrTheAnchoredLayout) {
  RectTransform& other = Make("other").AddComponent<RectTransform>();
  other.SetLocalPosition({1000, 0, 0});
  other.SetSizeDelta({200, 100});

  RectTransform& keepWorld = Child(Root(), "keepWorld");
  keepWorld.SetLayout({1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {20, 20});
  const Vec3 before = keepWorld.Position();
  // The pivot starts at (190, 90) in the world. The new parent's top-right anchor is at (1100,
  // 50), so holding the pose takes an anchored position of (-910, 40).
  keepWorld.SetParent(&other, true);
  ExpectNear(keepWorld.Position(), before);
  ExpectNear(keepWorld.AnchoredPosition(), Vec2(before) - Vec2(1000, 0) - Vec2(100, 50));

  RectTransform& keepLayout = Child(Root(), "keepLayout");
  keepLayout.SetLayout({1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {20, 20});
  // With false the anchored numbers stay and the world position changes instead, to (1090, 40).
  keepLayout.SetParent(&other, false);
  ExpectNear(keepLayout.AnchoredPosition(), {-10, -10});
  ExpectNear(keepLayout.Position(), {1000 + 100 - 10, 50 - 10, 0});

  // Through the base class: the engine keeps the world pose.
  RectTransform& viaBase = Child(Root(), "viaBase");
  viaBase.SetAnchoredPosition({5, 5});
  // The cast makes the call go through Transform's interface, which must give the same result as
  // calling it on the RectTransform.
  static_cast<Transform&>(viaBase).SetParent(&other, true);
  ExpectNear(viaBase.Position(), {5, 5, 0});
}

// ---- canvases ----

TEST_F(RectTest, OverlayCanvasIsSizedToTheScreenAndFollowsItsChanges) {
  // World units of an overlay canvas equal screen pixels with the origin at the bottom-left,
  // although the canvas's own rect is centred on its pivot. That is why the same corner is (540,
  // 960) in the rect and (1080, 1920) in the world.
  SceneObject& canvas = MakeCanvas("Canvas");
  RectTransform& corner = Child(RectOf(canvas), "corner");
  corner.SetLayout({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  ExpectRect(RectOf(canvas).rect(), -540, -960, 1080, 1920);
  Vec3 c[4];
  corner.GetWorldCorners(c);
  ExpectNear(c[0], {980, 1820, 0});
  ExpectNear(c[2], {1080, 1920, 0});

  Screen::Set(1920, 1080, 160);
  // The resized screen is checked after a step, so the canvas has until the next frame to pick it
  // up.
  Step();
  corner.GetWorldCorners(c);
  ExpectNear(c[2], {1920, 1080, 0});
}

TEST_F(RectTest, CanvasScalerScalesTheRootCanvas) {
  Screen::Set(540, 960, 160);
  SceneObject& canvas = MakeCanvas("Canvas");
  CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080, 1920};
  // Applies the scaler without advancing a frame. Half the reference resolution gives a factor of
  // 0.5, and the canvas keeps 1080 x 1920 units, so the 100-unit corner below covers 50 pixels:
  // 540 - 50 = 490.
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
  ExpectRect(RectOf(canvas).rect(), -540, -960, 1080, 1920);
  RectTransform& corner = Child(RectOf(canvas), "corner");
  corner.SetLayout({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  Vec3 c[4];
  corner.GetWorldCorners(c);
  ExpectNear(c[0], {490, 910, 0});
  ExpectNear(c[2], {540, 960, 0});

  struct Case {
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchValue;
    float expected;
  };
  using M = CanvasScaler::ScreenMatchMode;
  using S = CanvasScaler::ScaleMode;
  // A 2160 x 1920 screen against 1080 x 1920: width ratio 2, height ratio 1.
  const Case cases[] = {
      {S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, 2},
      {S::ScaleWithScreenSize, M::MatchWidthOrHeight, 1, 1},
      {S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
      {S::ScaleWithScreenSize, M::Expand, 0, 1},
      {S::ScaleWithScreenSize, M::Shrink, 0, 2},
      {S::ConstantPhysicalSize, M::Expand, 0, 160.0f / 96.0f},
  };
  // The screen size is passed in, so the real one stays as it is. A match of 0.5 blends the ratios
  // geometrically, the root of 2 x 1, where a plain average would give 1.5. Expand takes the
  // smaller ratio and Shrink the larger.
  for (const Case& k : cases) {
    scaler.uiScaleMode = k.mode;
    scaler.screenMatchMode = k.match;
    scaler.matchWidthOrHeight = k.matchValue;
    EXPECT_NEAR(scaler.ComputeScaleFactor({2160, 1920}), k.expected, 1e-5f);
  }
}

TEST_F(RectTest, WorldSpaceCanvasIsPlacedByItsTransform) {
  SceneObject& canvas = MakeCanvas("World", RenderMode::WorldSpace);
  RectTransform& rt = RectOf(canvas);
  rt.SetSizeDelta({200, 100});
  rt.SetLocalPosition({10, 0, 5});
  rt.SetLocalEulerAngles({0, 90, 0});  // faces +X; its right is -Z
  // Scales 200 x 100 units down to 2 x 1. With the right side pointing to -Z, the left corners are
  // at z = 5 + 1 = 6 and the right ones at 5 - 1 = 4.
  rt.SetLocalScale(Vec3(0.01f));
  Vec3 c[4];
  rt.GetWorldCorners(c);
  ExpectNear(c[0], {10, -0.5f, 6});
  ExpectNear(c[2], {10, 0.5f, 4});

  // A label that faces the camera takes its orientation each frame.
  Camera& cam = MakeCamera({0, 5, -10});
  cam.GetTransform().SetEulerAngles({30, 20, 0});
  canvas.GetComponent<Canvas>()->faceCamera = true;
  Step();
  EXPECT_LT(math::AngleDeg(rt.Rotation(), cam.GetTransform().Rotation()), 1e-2f);
}

// A round trip: an item placed in canvas units must project back to the same pixel numbers, at a
// depth equal to planeDistance, for both projections. The looser tolerance leaves room for the
// rounding of the projection.
TEST_F(RectTest, CameraCanvasFillsTheCameraView) {
  for (bool ortho : {true, false}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera& cam = MakeCamera({0, 0, -50}, ortho);
    cam.orthographicSize = 7;
    cam.fieldOfView = 40;
    SceneObject& canvas = MakeCanvas("CameraCanvas", RenderMode::ScreenSpaceCamera);
    Canvas& c = *canvas.GetComponent<Canvas>();
    c.worldCamera = &cam;
    c.planeDistance = 30;
    Canvas::ForceUpdateCanvases();
    RectTransform& item = Child(RectOf(canvas), "item");
    item.SetLayout({0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 50});
    Vec3 corners[4];
    item.GetWorldCorners(corners);
    ExpectNear(cam.WorldToScreenPoint(corners[0]), {100, 200, 30}, 1e-2f);
    ExpectNear(cam.WorldToScreenPoint(corners[2]), {150, 250, 30}, 1e-2f);
    // Both go before the next pass, so the perspective run does not share the scene with the
    // orthographic camera and canvas.
    engine.DestroyNow(canvas);
    engine.DestroyNow(cam.Owner());
  }
}

TEST_F(RectTest, ScreenPointsConvertIntoRectsAndMissWhenTheRayMissesThePlane) {
  SceneObject& canvas = MakeCanvas("Canvas");
  RectTransform& item = Child(RectOf(canvas), "item");
  item.SetLayout({0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  Vec2 local;
  // An overlay canvas needs no camera, hence the null. The item's pivot is its bottom-left at
  // (100, 100), so the point lands at (50, 20); x = 350 is beyond its right edge at 300.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(item, {150, 120}, nullptr, local));
  ExpectNear(local, {50, 20});
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(item, {150, 120}, nullptr));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(item, {350, 120}, nullptr));

  Camera& cam = MakeCamera({0, 0, -10});
  SceneObject& world = MakeCanvas("World", RenderMode::WorldSpace);
  RectTransform& wr = RectOf(world);
  wr.SetSizeDelta({4, 4});
  const Vec2 centre{540, 960};
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(wr, centre, &cam, local));
  ExpectNear(local, {0, 0});
  Vec3 hit;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(wr, centre, &cam, hit));
  ExpectNear(hit, {0, 0, 0});
  // Projects a world point and converts it back. The canvas sits unrotated and unscaled at the
  // origin, so local and world x and y agree.
  const Vec2 screen = RectTransformUtility::WorldToScreenPoint(&cam, {1, 1, 0});
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(wr, screen, &cam, local));
  ExpectNear(local, {1, 1});

  // The ray now runs within the rect's plane and has no single crossing point, so the conversion
  // must report failure. In the second case the plane at z = -20 could only be met backwards from
  // the camera at z = -10.
  wr.SetLocalEulerAngles({0, 90, 0});  // edge-on to the camera
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(wr, centre, &cam, local));
  wr.SetLocalEulerAngles({0, 0, 0});
  wr.SetLocalPosition({0, 0, -20});  // behind the camera
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(wr, centre, &cam, local));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(wr, centre, &cam));
}

}  // namespace
}  // namespace platform::ui
