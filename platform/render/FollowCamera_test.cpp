/*
 * Steps a small scene frame by frame and checks where the follow camera puts the camera it drives.
 * The fixture places a target at (1, 0, 2) and a rig holding both the camera and its follow
 * component, offset by (0, 10, -5). Where the aim matters, the tests project the aimed point back
 * through the camera and expect it at the viewport centre, 0.5.
 */
#include "platform/render/FollowCamera.h"

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

// Moves its object by a fixed step each frame, before the late frame.
class Mover : public Component {
 public:
  Vec3 step{0};

 protected:
  void OnFrame() override { GetTransform().Translate(step, Space::World); }
};

class FollowCameraTest : public testing::EngineTest {
 protected:
  FollowCameraTest()
      : target(Make("Target")),
        rig(Make("Rig")),
        camera(rig.AddComponent<Camera>()),
        follow(rig.AddComponent<FollowCamera>()) {
    target.GetTransform().SetPosition({1, 0, 2});
    follow.follow = &target.GetTransform();
    follow.followOffset = {0, 10, -5};
  }

  Vec3 CameraPosition() const { return camera.GetTransform().Position(); }
  // The target as the camera sees it, in viewport units.
  Vec3 TargetInView() const { return camera.WorldToViewportPoint(target.GetTransform().Position()); }

  // Declared in the order they are built: camera and follow are made from rig, so rig must precede
  // them.
  SceneObject& target;
  SceneObject& rig;
  Camera& camera;
  FollowCamera& follow;
};

TEST_F(FollowCameraTest, SnapsToTargetPlusOffsetAndLooksAtItWithoutDamping) {
  Mover& mover = target.AddComponent<Mover>();
  mover.step = {0.5f, 0, 0};
  Step();
  // The mover ran in this frame's update; the camera followed in its late frame.
  EXPECT_TRUE(math::Approximately(CameraPosition(), Vec3{1.5f, 10, -3}));
  EXPECT_NEAR(TargetInView().x, 0.5f, 1e-4f);
  EXPECT_NEAR(TargetInView().y, 0.5f, 1e-4f);

  // The view direction is now parallel to the up vector, and the aim must still come out as
  // straight down.
  follow.followOffset = {0, 20, 0};  // straight above
  Step();
  EXPECT_TRUE(math::Approximately(CameraPosition(), Vec3{2, 20, 2}));
  EXPECT_TRUE(math::Approximately(camera.GetTransform().Forward(), Vec3{0, -1, 0}));
  EXPECT_NEAR(TargetInView().x, 0.5f, 1e-4f);
}

TEST_F(FollowCameraTest, WritesItsLensToTheCameraEachLateFrame) {
  follow.lens.orthographicSize = 7;
  follow.lens.fieldOfView = 40;
  follow.lens.nearClipPlane = 1;
  follow.lens.farClipPlane = 50;
  // A value the lens has to overwrite in the next late frame.
  camera.orthographicSize = 1;
  Step();
  EXPECT_FLOAT_EQ(camera.orthographicSize, 7);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 40);
  EXPECT_FLOAT_EQ(camera.nearClipPlane, 1);
  EXPECT_FLOAT_EQ(camera.farClipPlane, 50);
  EXPECT_FALSE(follow.IsOrthographic());
  // Projection is not part of the lens: it is set on the camera, and the follow camera only
  // reports it.
  camera.orthographic = true;
  EXPECT_TRUE(follow.IsOrthographic());
  follow.lens.orthographicSize = 9;
  Step();
  EXPECT_FLOAT_EQ(camera.orthographicSize, 9);
}

TEST_F(FollowCameraTest, DampingApproachesAfterTheFirstSnap) {
  follow.damping = 0.5f;
  Step();  // the first update snaps whatever the damping
  EXPECT_TRUE(math::Approximately(CameraPosition(), Vec3{1, 10, -3}));

  target.GetTransform().SetPosition({11, 0, 2});
  Step();
  const float x = CameraPosition().x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 2.0f);  // 1 - exp(-1/30) of the gap: about 0.33
  // Ten time constants: of the gap of 10 about 10 x exp(-10) = 0.0005 is left, inside the
  // tolerance.
  StepSeconds(5);
  EXPECT_NEAR(CameraPosition().x, 11.0f, 1e-3f);

  // Re-enabling snaps again.
  follow.SetEnabled(false);
  target.GetTransform().SetPosition({-20, 0, 2});
  follow.SetEnabled(true);
  Step();
  // With damping still at 0.5 s, arriving in a single frame shows that it snapped.
  EXPECT_TRUE(math::Approximately(CameraPosition(), Vec3{-20, 10, -3}));
}

TEST_F(FollowCameraTest, LooksAtItsOwnTargetAndTurnsTheOffsetWithYawWhenAsked) {
  SceneObject& other = Make("Other");
  other.GetTransform().SetPosition({30, 0, 2});
  follow.lookAt = &other.GetTransform();
  Step();
  // The position still follows the target; only the aim goes to the other object.
  EXPECT_NEAR(camera.WorldToViewportPoint({30, 0, 2}).x, 0.5f, 1e-4f);
  EXPECT_NEAR(camera.WorldToViewportPoint({30, 0, 2}).y, 0.5f, 1e-4f);

  follow.lookAt = nullptr;
  follow.followOffset = {0, 0, -10};
  follow.offsetSpace = FollowCamera::OffsetSpace::TargetYaw;
  target.GetTransform().SetEulerAngles({0, 90, 0});  // faces +X: behind is -X
  Step();
  // A yaw of 90 degrees turns the offset (0, 0, -10) into (-10, 0, 0), and 1 - 10 = -9.
  EXPECT_TRUE(math::Approximately(CameraPosition(), Vec3{-9, 0, 2}, 1e-4f));
}

TEST_F(FollowCameraTest, WithoutFollowOffsetOnlyAims) {
  follow.hasFollowOffset = false;
  rig.GetTransform().SetPosition({0, 5, -5});
  Step();
  // The rig keeps its place, while the aim falls back to the follow target because lookAt is
  // unset.
  EXPECT_TRUE(math::Approximately(CameraPosition(), Vec3{0, 5, -5}));
  EXPECT_NEAR(TargetInView().x, 0.5f, 1e-4f);
}

TEST_F(FollowCameraTest, DrivesTheMainCameraWhenItHasNoneOfItsOwn) {
  SceneObject& virtualCamera = Make("Virtual");
  FollowCamera& vc = virtualCamera.AddComponent<FollowCamera>();
  // Otherwise both follow cameras would write to the same camera in each late frame.
  follow.SetEnabled(false);
  vc.follow = &target.GetTransform();
  vc.followOffset = {0, 3, 0};
  camera.Owner().SetTag("MainCamera");
  Step();
  EXPECT_EQ(vc.OutputCamera(), &camera);
  EXPECT_TRUE(math::Approximately(CameraPosition(), Vec3{1, 3, 2}));
  // The follow camera moves the camera it drives, not its own object.
  EXPECT_TRUE(math::Approximately(virtualCamera.GetTransform().Position(), Vec3{0}));

  // A destroyed target leaves the camera where it was.
  engine.DestroyNow(target);
  Step();
  EXPECT_TRUE(math::Approximately(CameraPosition(), Vec3{1, 3, 2}));
  EXPECT_TRUE(vc.follow.IsDestroyed());
}

}  // namespace
}  // namespace platform
