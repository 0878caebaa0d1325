/*
 * Sets up simulated screens and checks the anchors the fitter writes, how often it fits again, and
 * which way the canvas scaler is set. Components are added to inactive objects, configured and
 * then activated, because they do their first work on activation. Repeated fits are counted from
 * the log, as the fitter has no counter of its own.
 */
#include "framework/kernel/ui/SafeAreaFitter.h"

#include <gtest/gtest.h>

#include "platform/testing/LogCapture.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiTestFixture.h"

namespace framework {
namespace {

using platform::Rect;
using platform::Screen;
using platform::ScreenOrientation;
using platform::Vec2;

class SafeAreaTest : public platform::ui::testing::UiTest {
 protected:
  // Returns the fitter on an inactive object; the caller sets its fields and then activates the
  // owner.
  SafeAreaFitter& MakeFitter() {
    platform::SceneObject& canvas = MakeCanvas("Canvas");
    platform::SceneObject& area = MakeFill("SafeArea", canvas);
    area.SetActive(false);  // settings first: it fits when created
    return area.AddComponent<SafeAreaFitter>();
  }
  static void SetScreen(int w, int h, Rect safe, ScreenOrientation o) {
    Screen::Set(w, h, 460);
    Screen::SetSafeArea(safe);
    Screen::SetOrientation(o);
  }
  // Counts changes found by OnFrame. The fit on creation calls FitToSafeArea directly and doesn't
  // log this line, so a new fitter starts at 0.
  size_t Refits() const {
    size_t n = 0;
    for (const auto& line : log.Lines()) n += line.text == "#SAFE AREA# Safe area changed";
    return n;
  }
  platform::testing::LogCapture log;
};

TEST_F(SafeAreaTest, AnchorsFitTheSafeAreaOfEachScreen) {
  using O = ScreenOrientation;
  struct Case {
    const char* screen;
    int w, h;
    Rect safe;
    O orientation;
    bool symmetry, ignoreVertical, ignoreTop, ignoreBottom;
    Vec2 min, max;
  };
  // Expected anchors are pixel edges divided by the screen size: a safe area at y 102 with height
  // 2364 ends at 2466, hence 2466 / 2532. Many rows leave ignoreTop and ignoreBottom on with
  // ignoreVertical off, which shows that the two do nothing by themselves.
  const Case cases[] = {
      {"portrait notch", 1080, 2400, {0, 0, 1080, 2300}, O::Portrait, false, false, true, true, {0, 0}, {1, 2300 / 2400.0f}},
      {"notch, both edges ignored", 1080, 2400, {0, 0, 1080, 2300}, O::Portrait, false, true, true, true, {0, 0}, {1, 1}},
      {"notch mirrored at the bottom", 1080, 2400, {0, 0, 1080, 2300}, O::Portrait, true, false, true, true,
       {0, 100 / 2400.0f}, {1, 2300 / 2400.0f}},
      {"rounded corners and a home bar", 1170, 2532, {0, 102, 1170, 2364}, O::Portrait, false, false, true, true,
       {0, 102 / 2532.0f}, {1, 2466 / 2532.0f}},
      {"home bar ignored, notch kept", 1170, 2532, {0, 102, 1170, 2364}, O::Portrait, false, true, false, true,
       {0, 0}, {1, 2466 / 2532.0f}},
      {"notch kept, bottom kept", 1170, 2532, {0, 102, 1170, 2364}, O::Portrait, false, true, false, false,
       {0, 102 / 2532.0f}, {1, 2466 / 2532.0f}},
      {"upside down, mirrored", 1080, 2400, {0, 100, 1080, 2300}, O::PortraitUpsideDown, true, false, true, true,
       {0, 100 / 2400.0f}, {1, 2300 / 2400.0f}},
      {"landscape left notch", 2400, 1080, {100, 0, 2300, 1080}, O::LandscapeLeft, false, false, true, true,
       {100 / 2400.0f, 0}, {1, 1}},
      {"landscape left, mirrored", 2400, 1080, {100, 0, 2300, 1080}, O::LandscapeLeft, true, false, true, true,
       {100 / 2400.0f, 0}, {2300 / 2400.0f, 1}},
      {"landscape right, mirrored", 2400, 1080, {0, 0, 2300, 1080}, O::LandscapeRight, true, false, true, true,
       {100 / 2400.0f, 0}, {2300 / 2400.0f, 1}},
      {"landscape tablet", 2732, 2048, {0, 0, 2732, 2048}, O::LandscapeLeft, false, false, true, true, {0, 0}, {1, 1}},
      {"landscape tablet with a home bar", 2732, 2048, {0, 40, 2732, 2008}, O::LandscapeRight, false, false, true,
       true, {0, 40 / 2048.0f}, {1, 1}},
  };
  // Each case builds its own canvas and fitter, so no stored state carries over from the case
  // before.
  for (const Case& c : cases) {
    SetScreen(c.w, c.h, c.safe, c.orientation);
    SafeAreaFitter& fitter = MakeFitter();
    fitter._ensureNotchSymmetry = c.symmetry;
    fitter._ignoreVerticalSafeArea = c.ignoreVertical;
    fitter._ignoreTopSafeArea = c.ignoreTop;
    fitter._ignoreBottomSafeArea = c.ignoreBottom;
    // Activation creates the component and fits at once, so the anchors can be read without a
    // step.
    fitter.Owner().SetActive(true);
    const auto& rect = RectOf(fitter.Owner());
    EXPECT_NEAR(rect.AnchorMin().x, c.min.x, 1e-5f) << c.screen;
    EXPECT_NEAR(rect.AnchorMin().y, c.min.y, 1e-5f) << c.screen;
    EXPECT_NEAR(rect.AnchorMax().x, c.max.x, 1e-5f) << c.screen;
    EXPECT_NEAR(rect.AnchorMax().y, c.max.y, 1e-5f) << c.screen;
  }
}

TEST_F(SafeAreaTest, AMarginMovesEachAnchorInAndTheFitterFollowsTheScreen) {
  SetScreen(1080, 2400, {0, 0, 1080, 2400}, ScreenOrientation::Portrait);
  SafeAreaFitter& fitter = MakeFitter();
  fitter._applyOffset = true;
  // 54 / 1080 and 120 / 2400 are both 0.05, so the minimum moves to 0.05 and the maximum to 0.95.
  fitter._offset = {54, 120};
  fitter.Owner().SetActive(true);
  const auto& rect = RectOf(fitter.Owner());
  EXPECT_NEAR(rect.AnchorMin().x, 0.05f, 1e-5f);
  EXPECT_NEAR(rect.AnchorMax().y, 0.95f, 1e-5f);
  // Idle frames must not fit again, since the first fit stored everything that Changed compares.
  Step(3);
  EXPECT_EQ(Refits(), 0u);

  // 2000 / 1080 is about 1.85: the minimum is clamped from 1.85 to 1 and the maximum from -0.85 to
  // 0.
  fitter._offset = {2000, 0};  // never outside 0..1
  Step();
  EXPECT_EQ(Refits(), 1u);
  EXPECT_FLOAT_EQ(rect.AnchorMin().x, 1);
  EXPECT_FLOAT_EQ(rect.AnchorMax().x, 0);
  // Switched off without a step in between, so this and the rotation are handled by the same
  // single fit.
  fitter._applyOffset = false;

  // A rotation: one re-fit, in the next frame.
  SetScreen(2400, 1080, {100, 0, 2300, 1080}, ScreenOrientation::LandscapeLeft);
  // Three frames pass but the count rises by just one, from 1 to 2.
  Step(3);
  EXPECT_EQ(Refits(), 2u);
  EXPECT_NEAR(rect.AnchorMin().x, 100 / 2400.0f, 1e-5f);
}

TEST_F(SafeAreaTest, TabletsScaleTheCanvasByHeightAndPhonesByWidth) {
  struct Case {
    int w, h;
    float match;
  };
  // 1242 x 2688, 1200 x 1600 and 1080 x 1920 are not among the known sizes, so their ratios of
  // about 0.46, 0.75 and 0.56 are compared with 0.625.
  for (const Case c : {Case{1536, 2048, 1}, Case{2048, 2732, 1}, Case{1125, 2436, 0}, Case{1242, 2688, 0},
                       Case{1200, 1600, 1}, Case{1080, 1920, 0}}) {
    Screen::Set(c.w, c.h);
    platform::SceneObject& canvas = MakeCanvas("Canvas");
    auto& scaler = canvas.AddComponent<platform::ui::CanvasScaler>();
    // Neither possible result, so a scaler that was never adjusted would fail the check.
    scaler.matchWidthOrHeight = 0.5f;
    // Inactive until the scaler is assigned, because enabling the component starts its setup
    // routine.
    canvas.SetActive(false);
    auto& tablet = canvas.AddComponent<iPadCanvasScaler>();
    tablet.canvasScaler = &scaler;
    canvas.SetActive(true);
    Step();
    EXPECT_FALSE(tablet.IsSetup()) << "waits for a main camera";
    platform::Camera& camera = MakeCamera({0, 0, -10});
    // Gives the waiting routine frames in which to resume and find the camera.
    Step(2);
    EXPECT_TRUE(tablet.IsSetup());
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match) << c.w << " x " << c.h;
    // With this camera left in place, the next case would not have to wait and its first check
    // would fail.
    engine.DestroyNow(camera.Owner());
    engine.DestroyNow(canvas);
  }
}

}  // namespace
}  // namespace framework
