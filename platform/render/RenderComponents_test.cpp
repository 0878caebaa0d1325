/*
 * Checks render components as content builds them: JSON is parsed, wrapped in a Template,
 * instantiated and stepped before the results are read. One test covers a follow camera rig and
 * another the viewport and bounds behind visibility, while the trail test feeds points and times
 * straight to Record. The fixture registers the component types before each test and resets the
 * screen after it, so a changed screen size does not leak into the next.
 */
#include "platform/render/RenderComponents.h"

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class RenderComponentsTest : public testing::EngineTest {
 protected:
  RenderComponentsTest() { RegisterRenderComponents(); }
  ~RenderComponentsTest() override { Screen::ResetToDefaults(); }
};

TEST_F(RenderComponentsTest, ContentBuildsAFollowCameraRigWithItsSettings) {
  // The camera's far plane is 200 and the lens's is 300, so the two sources can be told apart
  // afterwards. "follow" names the child object "Target".
  auto json = std::make_shared<serial::Json>(serial::Json::parse(R"({ "object": {
    "name": "Rig", "tag": "MainCamera",
    "components": [
      { "type": "Camera", "settings": { "orthographic": true, "farClipPlane": 200 } },
      { "type": "FollowCamera", "settings": { "follow": "Target", "followOffset": [0, 20, 0],
        "offsetSpace": "TargetYaw", "lens": { "orthographicSize": 12, "farClipPlane": 300 } } } ],
    "children": [
      { "name": "Target", "position": [3, 0, 4],
        "components": [ { "type": "MeshRenderer", "settings": { "shape": "Sphere", "color": "#FF0000" } },
                        { "type": "SpriteRenderer", "settings": { "sprite": "fruit", "size": [2, 1], "flipX": true } } ] } ]
  } })"));
  SceneObject* rig = Instantiate(Template("Test/Rig", json));
  ASSERT_NE(rig, nullptr);
  // The follow camera applies its lens and position during the step, so the checks have to come
  // after it.
  Step();

  Camera& camera = *rig->GetComponent<Camera>();
  FollowCamera& follow = *rig->GetComponent<FollowCamera>();
  EXPECT_TRUE(camera.orthographic);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 12);
  EXPECT_FLOAT_EQ(camera.farClipPlane, 300);  // the lens wins over the camera's own setting
  EXPECT_EQ(follow.offsetSpace, FollowCamera::OffsetSpace::TargetYaw);
  // The target's (3, 0, 4) plus the offset (0, 20, 0). The target has no rotation, so measuring
  // the offset in its yaw changes nothing.
  EXPECT_TRUE(math::Approximately(camera.GetTransform().Position(), Vec3{3, 20, 4}, 1e-4f));

  SceneObject& target = *rig->FindChild("Target");
  MeshRenderer& mesh = *target.GetComponent<MeshRenderer>();
  EXPECT_EQ(mesh.shape, PrimitiveShape::Sphere);
  // The hex text gives no alpha, which then reads as 1.
  EXPECT_EQ(mesh.color, Color(1, 0, 0, 1));
  EXPECT_TRUE(mesh.IsVisible());
  SpriteRenderer& sprite = *target.GetComponent<SpriteRenderer>();
  EXPECT_EQ(sprite.sprite, "fruit");
  EXPECT_EQ(sprite.size, Vec2(2, 1));
  EXPECT_TRUE(sprite.flipX);
}

// The viewport and a mesh's bounds decide what the camera sees.
TEST_F(RenderComponentsTest, ViewportAndMeshBoundsFromContentDecideVisibility) {
  // At a width of 1000 pixels the viewport's x of 0.5 and width of 0.5 each come to 500.
  Screen::Set(1000, 500, 160);
  // Both meshes stand at the origin, so only their meshBounds can make the difference: along z,
  // the box of "Far" is centered 5010 units from the camera and that of "Near" 15.
  auto json = std::make_shared<serial::Json>(serial::Json::parse(R"({ "object": {
    "name": "World",
    "children": [
      { "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        { "type": "Camera", "settings": { "viewport": { "x": 0.5, "y": 0, "width": 0.5, "height": 1 } } } ] },
      { "name": "Far", "position": [0, 0, 0], "components": [
        { "type": "MeshRenderer", "settings": { "mesh": "rock", "meshBounds": { "center": [0, 0, 5000], "extents": [1, 1, 1] } } } ] },
      { "name": "Near", "position": [0, 0, 0], "components": [
        { "type": "MeshRenderer", "settings": { "mesh": "rock", "meshBounds": { "center": [0, 0, 5], "extents": [1, 1, 1] } } } ] } ]
  } })"));
  SceneObject* world = Instantiate(Template("Test/World", json));
  ASSERT_NE(world, nullptr);
  Step();
  const Rect pixels = world->FindChild("Camera")->GetComponent<Camera>()->PixelRect();
  EXPECT_FLOAT_EQ(pixels.x, 500);
  EXPECT_FLOAT_EQ(pixels.width, 500);
  EXPECT_FALSE(world->FindChild("Far")->GetComponent<MeshRenderer>()->IsVisible());  // beyond the far plane
  EXPECT_TRUE(world->FindChild("Near")->GetComponent<MeshRenderer>()->IsVisible());
}

TEST_F(RenderComponentsTest, ATrailKeepsPointsApartForItsTimeAndStopsAddingWhenNotEmitting) {
  auto& trail = Make("Trail").AddComponent<TrailRenderer>();
  trail.time = 1.0f;
  trail.minVertexDistance = 0.5f;
  trail.Record({0, 0, 0}, 0.0);
  trail.Record({0.2f, 0, 0}, 0.1);  // too close to the last point
  trail.Record({1, 0, 0}, 0.5);
  trail.Record({2, 0, 0}, 1.2);     // the first point is 1.2 s old now
  // Of the four points, the second was refused and the first has outlived the time of 1 s. The
  // point from 0.5 is 0.7 s old and stays with the newest.
  ASSERT_EQ(trail.points.size(), 2u);
  EXPECT_EQ(trail.points.front(), Vec3(1, 0, 0));
  EXPECT_EQ(trail.points.back(), Vec3(2, 0, 0));

  trail.emitting = false;
  // The two points are now 0.8 s and 0.1 s old, so both stay, and with emitting off no third one
  // joins them.
  trail.Record({3, 0, 0}, 1.3);
  EXPECT_EQ(trail.points.size(), 2u);
  trail.Record({4, 0, 0}, 3.0);  // all expired, none added
  EXPECT_TRUE(trail.points.empty());

  // Points a script set age from the first Record that sees them.
  trail.emitting = true;
  trail.points = {{5, 0, 0}, {6, 0, 0}};
  // The two points set by hand have no times yet, so this call stamps them with 10.0, the same as
  // the point it adds.
  trail.Record({7, 0, 0}, 10.0);
  trail.Record({8, 0, 0}, 10.8);
  // At 10.8 the three older points are 0.8 s old, so they all stay beside the new one.
  EXPECT_EQ(trail.points.size(), 4u);
  trail.Record({9, 0, 0}, 11.05);
  // At 11.05 the three points stamped 10.0 are 1.05 s old and drop out together, which leaves the
  // one from 10.8 at the front.
  EXPECT_EQ(trail.points.front(), Vec3(8, 0, 0));
}

}  // namespace
}  // namespace platform
