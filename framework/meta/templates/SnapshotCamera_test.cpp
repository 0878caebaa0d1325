/*
 * Checks the size of the snapshot target and how long the camera stays on, stepping a test engine
 * frame by frame. The fixture builds each camera with its settings in place before activation.
 */
#include "framework/meta/templates/SnapshotCamera.h"

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

class SnapshotCameraTest : public platform::testing::EngineTest {
 protected:
  // The screen size is static state and would otherwise carry over into later tests.
  ~SnapshotCameraTest() override { platform::Screen::ResetToDefaults(); }
  SnapshotCamera& MakeSnapshotCamera(int downsampling, float exposure = 0.1f) {
    platform::SceneObject& o = Make("SnapshotCamera");
    o.SetActive(false);  // settings before its creation
    o.AddComponent<platform::Camera>();
    SnapshotCamera& s = o.AddComponent<SnapshotCamera>();
    s.resolutionDownsampling = downsampling;
    s.exposureTime = exposure;
    o.SetActive(true);
    return s;
  }
};

TEST_F(SnapshotCameraTest, TheTargetIsTheScreenOverTheDownsamplingRoundedHalfToEven) {
  struct Case {
    // Ties show the rounding: 1082 / 4 = 270.5 gives 270, 1086 / 4 = 271.5 gives 272, and 1922 / 4
    // = 480.5 gives 480. A downsampling of 0 acts as 1.
    int width, height, downsampling, targetWidth, targetHeight;
  } cases[] = {{1080, 1920, 4, 270, 480}, {1082, 1920, 4, 270, 480}, {1086, 1922, 4, 272, 480},
               {1080, 1920, 1, 1080, 1920}, {1080, 1920, 0, 1080, 1920}};
  for (const Case& c : cases) {
    platform::Screen::Set(c.width, c.height);
    SnapshotCamera& s = MakeSnapshotCamera(c.downsampling);
    const platform::RenderTarget* target = platform::RenderWorld::Of(engine).FindTarget(s.targetTexture);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width, c.targetWidth) << c.width << " / " << c.downsampling;
    EXPECT_EQ(target->height, c.targetHeight) << c.height << " / " << c.downsampling;
    EXPECT_EQ(s.GetCamera()->PixelWidth(), c.targetWidth);
    EXPECT_EQ(s.GetCamera()->targetTexture, s.targetTexture);
    EXPECT_FALSE(s.GetCamera()->Enabled());
    engine.DestroyNow(s.Owner());
  }
}

TEST_F(SnapshotCameraTest, ASnapshotKeepsTheCameraOnForTheExposureAndARepeatRestartsIt) {
  SnapshotCamera& s = MakeSnapshotCamera(2, 0.1f);
  s.TakeSnapshot();
  EXPECT_TRUE(s.GetCamera()->Enabled());
  Step(4);  // 4 frames of 1/60 s: under the exposure
  EXPECT_TRUE(s.IsSnapshotOpen());
  s.TakeSnapshot();
  // 4 + 5 frames would have outlasted the first exposure; counted from the repeat, 5 frames are
  // about 0.083 s, still under 0.1.
  Step(5);
  EXPECT_TRUE(s.GetCamera()->Enabled()) << "restarted";
  // Frame 6 brings the sum to about 0.1 and a later frame closes it; 3 steps leave room for float
  // rounding on either side.
  Step(3);
  EXPECT_FALSE(s.IsSnapshotOpen());
  EXPECT_FALSE(s.GetCamera()->Enabled());

  // A zero exposure still keeps it on for one frame.
  s.exposureTime = 0;
  s.TakeSnapshot();
  EXPECT_TRUE(s.GetCamera()->Enabled());
  Step();
  EXPECT_FALSE(s.GetCamera()->Enabled());
}

}  // namespace
}  // namespace framework
