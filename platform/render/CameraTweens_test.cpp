/*
 * Runs the camera tweens together on one object and checks the end values of the follow camera.
 */
#include "platform/render/CameraTweens.h"

#include <gtest/gtest.h>

#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class CameraTweens : public testing::EngineTest {};

TEST_F(CameraTweens, LensAndOffsetReachTheirEnds) {
  SceneObject& o = Make("cam");
  Camera& cam = o.AddComponent<Camera>();
  FollowCamera& follow = o.AddComponent<FollowCamera>();
  OrthoSize(cam, 12.0f, 0.5f);
  OrthoSize(follow, 8.0f, 0.5f);
  FieldOfView(follow, 40.0f, 0.5f);
  FollowOffset(follow, {0, 20, -5}, 0.5f);
  // At 60 frames a second this is 0.67 s, past the 0.5 s duration.
  Step(40);
  EXPECT_FLOAT_EQ(follow.lens.orthographicSize, 8.0f);
  EXPECT_FLOAT_EQ(follow.lens.fieldOfView, 40.0f);
  EXPECT_EQ(follow.followOffset, Vec3(0, 20, -5));
  // Finished tweens no longer count under their target.
  EXPECT_EQ(tween::KillTarget(follow), 0);
  (void)cam;
}

}  // namespace
}  // namespace platform
