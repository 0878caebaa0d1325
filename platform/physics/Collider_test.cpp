/*
 * Checks colliders from two sides. Direct queries such as bounds, closest point and attached body
 * are compared with values worked out by hand. Effects on the simulation are read from the
 * fixture's journal after frames have run, where the number behind the @ tells in which step a
 * report came.
 */
#include "platform/physics/Collider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/PhysicsTestKit.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class Colliders : public testing::PhysicsTest {};

TEST_F(Colliders, BoundsAndClosestPointFollowTheWorldTransform) {
  struct Case {
    const char* name;
    std::function<Collider&(SceneObject&)> build;
    Vec3 position, euler, scale;
    Vec3 center, extents;  // expected bounds
    Vec3 probe, closest;   // a point outside and its closest point
  };
  const std::vector<Case> cases = {
      {"sphere takes its largest scale",
       [&](SceneObject& o) -> Collider& {
         // The centre is scaled before it is moved: (0, 1, 0) becomes (0, 3, 0), then (1, 3, 0).
         // The default radius of 0.5 times the largest scale, 3, gives 1.5.
         return o.AddComponent<SphereCollider>(SphereColliderSettings{.center = Vec3(0, 1, 0)});
       },
       Vec3(1, 0, 0), Vec3(0.0f), Vec3(1, 3, 2), Vec3(1, 3, 0), Vec3(1.5f), Vec3(1, 3, 5), Vec3(1, 3, 1.5f)},
      {"box turned a quarter about y",
       [&](SceneObject& o) -> Collider& {
         // The half extents (1, 0.5, 2) swap x and z in the quarter turn and become (2, 0.5, 1).
         return o.AddComponent<BoxCollider>(BoxColliderSettings{.size = Vec3(2, 1, 4)});
       },
       Vec3(0.0f), Vec3(0, 90, 0), Vec3(1.0f), Vec3(0.0f), Vec3(2, 0.5f, 1), Vec3(5, 2, 0.5f), Vec3(2, 0.5f, 0.5f)},
      {"capsule along x, scaled along it",
       [&](SceneObject& o) -> Collider& {
         // Scale 2 along x makes the half length 2, of which 0.5 is the round end. The probe at x
         // = 1.5 is therefore above the end of the straight part, and its closest point lies
         // directly below at y = 0.5.
         return o.AddComponent<CapsuleCollider>(
             CapsuleColliderSettings{.radius = 0.5f, .height = 2, .direction = Axis::X});
       },
       Vec3(0.0f), Vec3(0.0f), Vec3(2, 1, 1), Vec3(0.0f), Vec3(2, 0.5f, 0.5f), Vec3(1.5f, 3, 0), Vec3(1.5f, 0.5f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = At(c.name, c.position);
    o.GetTransform().SetEulerAngles(c.euler);
    o.GetTransform().SetLocalScale(c.scale);
    Collider& collider = c.build(o);
    Bounds b = collider.Bounds();
    EXPECT_TRUE(math::Approximately(b.center, c.center, 1e-4f));
    EXPECT_TRUE(math::Approximately(b.extents, c.extents, 1e-4f));
    EXPECT_TRUE(math::Approximately(collider.ClosestPoint(c.probe), c.closest, 1e-4f));
    EXPECT_EQ(collider.ClosestPoint(c.center), c.center);  // inside: the point itself
  }
}

TEST_F(Colliders, AttachedBodyIsTheNearestEnabledBodyAtOrAbove) {
  SceneObject& root = At("root", Vec3(0.0f));
  Rigidbody& rootBody = Body(root, true);
  SceneObject& arm = At("arm", Vec3(0.0f), &root);
  SceneObject& hand = At("hand", Vec3(0.0f), &arm);
  SphereCollider& collider = Sphere(hand);
  EXPECT_EQ(collider.AttachedBody(), &rootBody);

  Rigidbody& armBody = Body(arm, true);
  EXPECT_EQ(collider.AttachedBody(), &armBody);
  // Adding or disabling a body is expected to show at once, with no frame in between; the change
  // of parent further down gets a frame before its check.
  armBody.SetEnabled(false);
  EXPECT_EQ(collider.AttachedBody(), &rootBody);

  hand.GetTransform().SetParent(nullptr);
  Frames();
  EXPECT_EQ(collider.AttachedBody(), nullptr);
}

TEST_F(Colliders, GeometryChangesReachTheWorldAtTheNextStep) {
  SceneObject& zone = At("zone", Vec3(3, 0, 0));
  SphereCollider& sphere = Sphere(zone, 0.5f, true);
  Rec(zone, "zone").recordStays = false;
  SceneObject& body = At("body", Vec3(0.0f));
  Sphere(body);
  Body(body, true);
  Frames();
  // The centres are 3 apart. A zone radius of 0.5 falls short of the other sphere and 2.6 reaches
  // it, so each change gives one report in the step right after it.
  sphere.SetRadius(2.6f);
  Frames();
  sphere.SetRadius(0.5f);
  Frames();
  // No setter is called here: the scale alone must reach the world.
  zone.GetTransform().SetLocalScale(Vec3(6.0f));  // radius 3
  Frames();
  EXPECT_THAT(journal,
              ElementsAre("zone.TriggerEnter(body)@2", "zone.TriggerExit(body)@3", "zone.TriggerEnter(body)@4"));
}

TEST_F(Colliders, BadSizesAreLoggedAndTakenAsZero) {
  testing::LogCapture log;
  SceneObject& o = At("o", Vec3(0.0f));
  SphereCollider& sphere = o.AddComponent<SphereCollider>(SphereColliderSettings{.radius = -1});
  BoxCollider& box = o.AddComponent<BoxCollider>();
  box.SetSize(Vec3(1, -2, 1));
  EXPECT_EQ(sphere.Radius(), 0.0f);
  EXPECT_EQ(box.Size(), Vec3(1, 0, 1));
  // One error for the radius and one for the box's y; the two valid components of the size log
  // nothing.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  Frames();  // a shape of no size is still a valid shape
  // The box is now a flat 1 by 1 sheet at y = 0, square across the ray.
  EXPECT_TRUE(World().Raycast(Ray{Vec3(0, 5, 0), Vec3(0, -1, 0)}));
}

}  // namespace
}  // namespace platform
