/*
 * Pins default physics values and checks the behaviour that follows from them. Plain value checks
 * on default-built settings come first, then layer-name lookups against a table shared by the
 * whole process, which the test must restore. The last two tests run a real world through the
 * fixture, adding colliders and bodies to scene objects before casting rays or stepping frames.
 */
#include "platform/physics/PhysicsSettings.h"

#include <gtest/gtest.h>

#include "platform/physics/LayerNames.h"
#include "platform/physics/PhysicsTestKit.h"

namespace platform {
namespace {

// The values behaviour depends on; changing one is a change of behaviour.
TEST(PhysicsDefaults, AreWrittenDownOnce) {
  PhysicsSettings world;
  EXPECT_EQ(world.gravity, Vec3(0, -9.81f, 0));
  EXPECT_TRUE(world.queriesHitTriggers);
  EXPECT_FALSE(world.raysHitColliderContainingOrigin);
  EXPECT_FALSE(world.autoSyncTransforms);
  EXPECT_FLOAT_EQ(world.contactOffset, 0.01f);

  RigidbodySettings body;
  EXPECT_FLOAT_EQ(body.mass, 1.0f);
  EXPECT_FALSE(body.isKinematic);
  EXPECT_FALSE(body.useGravity);
  EXPECT_EQ(body.constraints, RigidbodyConstraints::None);

  EXPECT_FLOAT_EQ(SphereColliderSettings{}.radius, 0.5f);
  EXPECT_EQ(BoxColliderSettings{}.size, Vec3(1.0f));
  EXPECT_FLOAT_EQ(CapsuleColliderSettings{}.radius, 0.5f);
  EXPECT_FLOAT_EQ(CapsuleColliderSettings{}.height, 2.0f);
  EXPECT_EQ(CapsuleColliderSettings{}.direction, Axis::Y);
  EXPECT_FALSE(SphereColliderSettings{}.isTrigger);

  EXPECT_EQ(Layers::DEFAULT_RAYCAST & Layers::Mask(Layers::IGNORE_RAYCAST), 0);
  // Bit 2 is the one bit cleared: ~4 is -5, so -5 & 4 gives 0 and -5 | 4 gives -1, which is ALL.
  EXPECT_EQ(Layers::DEFAULT_RAYCAST | Layers::Mask(Layers::IGNORE_RAYCAST), Layers::ALL);
  EXPECT_EQ(Physics2DSettings{}.gravity, Vec2(0, -9.81f));
}

TEST(LayerNames, DefaultNamesLookUpBothWaysAndMasksSkipUnknownNames) {
  EXPECT_EQ(LayerNames::NameToLayer("Gameplay"), Layers::GAMEPLAY);
  EXPECT_EQ(LayerNames::NameToLayer("Ignore Raycast"), Layers::IGNORE_RAYCAST);
  EXPECT_EQ(LayerNames::NameToLayer("gameplay"), -1);
  EXPECT_EQ(LayerNames::NameToLayer(""), -1);
  EXPECT_EQ(LayerNames::LayerToName(Layers::DEFAULT), "Default");
  // Reading is lenient: unnamed layer 31 and out-of-range 40 both give an empty name, while
  // SetName below throws for 32.
  EXPECT_EQ(LayerNames::LayerToName(31), "");
  EXPECT_EQ(LayerNames::LayerToName(40), "");
  // The unknown name adds no bit, so the mask is 1 | 256 = 257.
  EXPECT_EQ(LayerNames::GetMask({"Default", "Gameplay", "Nowhere"}), Layers::Mask(0) | Layers::Mask(Layers::GAMEPLAY));

  LayerNames::SetName(12, "Water");  // the first layer of a name wins
  EXPECT_EQ(LayerNames::NameToLayer("Water"), 4);
  LayerNames::SetName(4, "");
  EXPECT_EQ(LayerNames::NameToLayer("Water"), 12);
  EXPECT_THROW(LayerNames::SetName(32, "Beyond"), MisuseError);
  // The changed names would otherwise outlive this test and reach later ones.
  LayerNames::ResetToDefaults();
  EXPECT_EQ(LayerNames::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerNames::LayerToName(12), "");
}

class DefaultQueries : public testing::PhysicsTest {};

TEST_F(DefaultQueries, RaysHitTriggersAndMissCollidersHoldingTheirOrigin) {
  SceneObject& trigger = At("trigger", Vec3(5, 0, 0));
  Box(trigger, Vec3(2.0f), true);
  SceneObject& around = At("around", Vec3(0.0f));
  Box(around, Vec3(1.0f));
  Ray ray{Vec3(0.0f), Vec3(1, 0, 0)};

  RaycastHit hit;
  ASSERT_TRUE(World().Raycast(ray, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "trigger");
  // The trigger is 2 wide and centred at x = 5, so its near face is at 4.
  EXPECT_FLOAT_EQ(hit.distance, 4.0f);
  EXPECT_FALSE(World().Raycast(ray, 100, Layers::DEFAULT_RAYCAST, QueryTriggers::Ignore));

  PhysicsSettings settings;
  settings.queriesHitTriggers = false;
  settings.raysHitColliderContainingOrigin = true;
  World().SetSettings(settings);
  ASSERT_TRUE(World().Raycast(ray, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "around");
  EXPECT_FLOAT_EQ(hit.distance, 0.0f);
  // Collide overrides queriesHitTriggers = false, yet the trigger at 4 loses to the box holding
  // the origin, reported at 0.
  ASSERT_TRUE(World().Raycast(ray, hit, 100, Layers::DEFAULT_RAYCAST, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->Owner().Name(), "around");
}

TEST_F(DefaultQueries, BodiesFallOnlyWhenAskedTo) {
  SceneObject& resting = At("resting", Vec3(0.0f));
  Body(resting, false);
  SceneObject& falling = At("falling", Vec3(5, 0, 0));
  Body(falling, false).useGravity = true;
  // 50 steps of 0.02 s make one second, each adding -0.1962 to velocity.y; the tolerance absorbs
  // float rounding.
  Frames(50);
  EXPECT_EQ(resting.GetTransform().Position(), Vec3(0.0f));
  EXPECT_NEAR(falling.GetComponent<Rigidbody>()->velocity.y, -9.81f, 1e-3f);
}

}  // namespace
}  // namespace platform
