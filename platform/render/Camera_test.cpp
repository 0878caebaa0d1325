/*
 * Checks the camera's geometry and registration against values worked out by hand on an 800 x 600
 * screen. A table of cases sends one world point through the direct conversions, their inverses,
 * the matrices and a ray, so that these must agree with each other as well as with the expected
 * pixels. The other tests cover pixel sizes with viewports and render targets, frustum culling in
 * both projections, and which camera is the main one as cameras are enabled, disabled and
 * destroyed.
 */
#include "platform/render/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "platform/engine/Screen.h"
#include "platform/render/RenderWorld.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class CameraTest : public testing::EngineTest {
 protected:
  CameraTest() { Screen::Set(800, 600); }
  // The screen size is static state, so it is put back for the tests that follow.
  ~CameraTest() override { Screen::ResetToDefaults(); }

  Camera& MakeCamera(const std::string& name, const Vec3& position = Vec3{0}, const Vec3& euler = Vec3{0}) {
    SceneObject& o = Make(name);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
};

// Compares by component, so a failure shows which axis is off; `what` names the case.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct ProjectionCase {
  const char* name;
  bool orthographic;
  // Degrees for a perspective case, half the view height for an orthographic one. The test writes
  // it to both fields, and the projection in use picks the one that matters.
  float fovOrSize;
  Rect viewport;
  Vec3 position;
  Vec3 euler;
  Vec3 world;
  Vec3 screen;  // pixels and depth
};

// Screen 800 x 600: aspect 4:3 for the full viewport. A 90 degree field of view has
// tan(45) = 1, so at depth 10 the view is 10 up and 13.33 to the side.
const ProjectionCase PROJECTION_CASES[] = {
    {"perspective centre", false, 90, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {400, 300, 10}},
    {"perspective right", false, 90, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, {700, 300, 10}},
    {"perspective up", false, 90, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 5, 10}, {400, 450, 10}},
    {"perspective behind", false, 90, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}, {5, 0, -10}, {250, 300, -10}},
    {"orthographic top edge", true, 5, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 5, 3}, {400, 600, 3}},
    {"orthographic corner", true, 5, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}, {-20.0f / 3, -5, 1}, {0, 0, 1}},
    {"right half viewport", false, 90, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {600, 300, 10}},
    {"right half viewport corner", false, 90, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {0, 0, 0},
     {20.0f / 3, 10, 10}, {800, 600, 10}},
    {"turned to +X", false, 90, {0, 0, 1, 1}, {1, 2, 3}, {0, 90, 0}, {11, 2, -7}, {700, 300, 10}},
    {"orthographic looking down", true, 5, {0, 0, 1, 1}, {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {400, 600, 10}},
};

TEST_F(CameraTest, ProjectsRoundTripsAndCastsRaysOnATableOfCases) {
  for (const ProjectionCase& c : PROJECTION_CASES) {
    Camera& camera = MakeCamera(c.name, c.position, c.euler);
    camera.orthographic = c.orthographic;
    camera.fieldOfView = c.fovOrSize;
    camera.orthographicSize = c.fovOrSize;
    camera.viewport = c.viewport;

    // In the case behind the camera, x 5 at depth -10 gives 5 / 1.333 / -10 = -0.375, so the point
    // lands left of centre at pixel 250 although it lies to the right.
    const Vec3 screen = camera.WorldToScreenPoint(c.world);
    ExpectNear(screen, c.screen, 1e-2f, c.name);
    // Holds behind the camera too, since the negative depth that mirrored the point is multiplied
    // back in.
    ExpectNear(camera.ScreenToWorldPoint(screen), c.world, 1e-3f, std::string(c.name) + " round trip");
    const Vec3 vp = camera.WorldToViewportPoint(c.world);
    ExpectNear(camera.ViewportToWorldPoint(vp), c.world, 1e-3f, std::string(c.name) + " viewport round trip");

    // The matrices agree with the direct conversions.
    const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(c.world, 1);
    // For perspective w is the depth, so the case behind the camera is left out; orthographic
    // cases have w = 1.
    if (clip.w > 0) {
      EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vp.x, 1e-4f) << c.name;
      EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vp.y, 1e-4f) << c.name;
    }

    // A ray through a point in front of the camera passes through it.
    if (screen.z > camera.nearClipPlane) {
      const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << c.name;
      // Measured along forward, not along the ray: an off-centre ray starts farther than
      // nearClipPlane from the camera but still on the plane.
      EXPECT_NEAR(glm::dot(ray.origin - c.position, camera.GetTransform().Forward()), camera.nearClipPlane, 1e-4f)
          << c.name << " ray starts on the near plane";
      const Vec3 toPoint = c.world - ray.origin;
      // The part of toPoint along the ray. What is left after subtracting it is the distance from
      // the point to the ray, which should be near 0.
      const float along = glm::dot(toPoint, ray.direction);
      EXPECT_GT(along, 0) << c.name;
      EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f) << c.name;
    }
  }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndPerspectiveRaysFanOut) {
  // A pitch of 90 degrees turns forward from +Z to -Y, straight down.
  Camera& camera = MakeCamera("cam", {0, 10, 0}, {90, 0, 0});
  camera.orthographic = true;
  const Ray a = camera.ViewportPointToRay({0, 0});
  const Ray b = camera.ViewportPointToRay({1, 1});
  ExpectNear(a.direction, {0, -1, 0}, 1e-5f, "orthographic");
  ExpectNear(b.direction, {0, -1, 0}, 1e-5f, "orthographic");
  // The default size 5 at 4:3 makes the view 13.33 x 10, so opposite corners lie about 16.7 apart.
  EXPECT_GT(glm::distance(a.origin, b.origin), 1.0f);

  camera.orthographic = false;
  const Ray c = camera.ViewportPointToRay({0, 0});
  const Ray d = camera.ViewportPointToRay({1, 1});
  // With the default 60 degrees, the directions through opposite corners have a dot product of
  // about 0.04; parallel rays would give 1.
  EXPECT_LT(glm::dot(c.direction, d.direction), 0.99f);
  ExpectNear(camera.ViewportPointToRay({0.5f, 0.5f}).direction, {0, -1, 0}, 1e-5f, "centre ray");
}

TEST_F(CameraTest, PixelSizeAndAspectFollowTheScreenAndViewport) {
  Camera& camera = MakeCamera("cam");
  EXPECT_EQ(camera.PixelWidth(), 800);
  EXPECT_EQ(camera.PixelHeight(), 600);
  EXPECT_FLOAT_EQ(camera.Aspect(), 800.0f / 600.0f);
  camera.viewport = {0, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(camera.PixelWidth(), 400);
  EXPECT_EQ(camera.PixelHeight(), 300);
  camera.viewport = {0.75f, 0, 1, 1};  // runs off the screen: clamped
  EXPECT_EQ(camera.PixelWidth(), 200);
  // A viewport without height has no ratio, so Aspect answers 1.
  camera.viewport = {0, 0, 1, 0};
  EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
  // The camera is told nothing about the new size; PixelRect reads the screen at each call.
  Screen::Set(1080, 1920);
  camera.viewport = {0, 0, 1, 1};
  EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
}

TEST_F(CameraTest, ACameraDrawingIntoASizedTargetTakesTheTargetsSize) {
  Camera& camera = MakeCamera("cam");
  camera.targetTexture = "Snapshot";
  EXPECT_EQ(camera.PixelWidth(), 800);  // no such target yet: the screen
  RenderTarget& target = RenderWorld::Of(engine).Target("Snapshot");
  // Asking for the target creates it without a size, and until it has one the camera keeps to the
  // screen.
  EXPECT_FALSE(target.HasSize());
  EXPECT_EQ(camera.PixelWidth(), 800);
  // The reference is the target the camera looks up by name, so setting the size here is enough.
  target.width = 270;
  target.height = 480;
  EXPECT_EQ(&RenderWorld::Of(engine).Target("Snapshot"), &target);
  EXPECT_EQ(camera.PixelWidth(), 270);
  EXPECT_EQ(camera.PixelHeight(), 480);
  EXPECT_FLOAT_EQ(camera.Aspect(), 270.0f / 480.0f);
  camera.viewport = {0, 0, 0.5f, 1};
  // The viewport is a fraction of the target, not of the screen: 0.5 x 270.
  EXPECT_EQ(camera.PixelWidth(), 135);
  camera.targetTexture.clear();
  // Back on the screen with the same half viewport: 0.5 x 800.
  EXPECT_EQ(camera.PixelWidth(), 400);
}

TEST_F(CameraTest, FrustumContainsAndExcludes) {
  // Boxes are given as centre and half extents, followed by the expected answer for each
  // projection. The orthographic view is 6.67 to each side at any depth, while the perspective one
  // widens to about 69 at depth 90, so a box at x 20 is seen only by the latter. The box at x -7.6
  // reaches -6.6, just inside the orthographic edge.
  struct Case {
    const char* name;
    Bounds bounds;
    bool perspective;
    bool orthographic;
  };
  // Camera at the origin looking +Z; near 0.3, far 100; 60 degrees or size 5.
  const Case cases[] = {
      {"ahead", {{0, 0, 50}, {1, 1, 1}}, true, true},
      {"behind", {{0, 0, -5}, {1, 1, 1}}, false, false},
      {"beyond far", {{0, 0, 150}, {1, 1, 1}}, false, false},
      {"straddles far", {{0, 0, 100.5f}, {1, 1, 1}}, true, true},
      {"straddles near", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, true, true},
      {"far right", {{100, 0, 10}, {1, 1, 1}}, false, false},
      {"right, inside the cone only", {{20, 0, 90}, {1, 1, 1}}, true, false},
      {"touches the left edge", {{-7.6f, 0, 10}, {1, 1, 1}}, true, true},
      {"above", {{0, 40, 10}, {1, 1, 1}}, false, false},
      {"around the camera", {{0, 0, 0}, {500, 500, 500}}, true, true},
  };
  Camera& camera = MakeCamera("cam");
  camera.fieldOfView = 60;
  camera.farClipPlane = 100;
  camera.orthographicSize = 5;
  for (const Case& c : cases) {
    camera.orthographic = false;
    EXPECT_EQ(camera.IsVisible(c.bounds), c.perspective) << c.name << " (perspective)";
    camera.orthographic = true;
    EXPECT_EQ(camera.IsVisible(c.bounds), c.orthographic) << c.name << " (orthographic)";
  }
}

TEST_F(CameraTest, FrustumPlanesPointInwardAndFollowTheTransform) {
  Camera& camera = MakeCamera("cam", {5, 0, 0}, {0, 90, 0});  // looking +X
  Plane planes[6];
  camera.FrustumPlanes(planes);
  // 15 units straight ahead of the camera, so each plane must report a positive distance.
  const Vec3 inside{20, 0, 0};
  for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint(inside), 0);
  EXPECT_NEAR(planes[4].GetDistanceToPoint({5.3f, 0, 0}), 0, 1e-4f);  // near
  // Looser than the near plane check because floats near 1000 are coarser.
  EXPECT_NEAR(planes[5].GetDistanceToPoint({1005, 0, 0}), 0, 1e-2f);  // far
  // Level with the camera at depth 0. The near plane alone would let it pass, -0.3 + 1 being
  // positive, so a side plane has to reject it.
  EXPECT_FALSE(camera.IsVisible({{5, 0, 20}, {1, 1, 1}}));
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = MakeCamera("first");
  Camera& second = MakeCamera("second");
  EXPECT_EQ(Camera::Main(), &first);

  second.Owner().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &second);
  std::vector<Camera*> all;
  Camera::AllCameras(all);
  // The tag decides only Main; the list keeps the order of enabling.
  EXPECT_THAT(all, ::testing::ElementsAre(&first, &second));

  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &first);
  second.SetEnabled(true);
  // Deactivating the object takes its camera out as well, though the component was not disabled
  // itself.
  first.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
  engine.DestroyNow(second.Owner());
  // The first camera still sits on an inactive object, so none is left.
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera::AllCameras(all);
  EXPECT_TRUE(all.empty());
}

TEST_F(CameraTest, MainAnswersForTheCurrentEngine) {
  MakeCamera("cam");
  Engine other;  // becomes current
  // Main starts from the current engine, so the camera made in the fixture's engine is not found.
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace platform
