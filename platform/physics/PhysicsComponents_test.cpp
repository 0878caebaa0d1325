/*
 * Writes small JSON templates to a temporary directory, instantiates them by name and checks the
 * resulting components. The tests cover values that pass through setters and back out to JSON, a
 * trigger that refers to another object's body, a 2-D piece landing on a floor, and layers given
 * by name. The fixture registers the component types and points the resource root at its directory
 * first, since building a template depends on both.
 */
#include "platform/engine/ComponentRegistration.h"
#include "platform/physics/PhysicsComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Template.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTestKit.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Gate components are created from content, so a test cannot hand them its list directly; this
// global is the link. It is null outside a running test, and Gate then records nothing.
std::vector<std::string>* g_entered = nullptr;

// On a trigger: notes who entered, and whether it came with the body it names.
class Gate : public Component {
 public:
  // Content fills this by object name: "expected": "Head" has to resolve to the Rigidbody on that
  // object.
  Ref<Rigidbody> expected;
  static void Describe(serial::Fields<Gate>& f) { f("expected", &Gate::expected); }
  void OnTriggerEnter(Collider& other) override {
    // The suffix shows that the reference and the body reported by the collider are the same
    // object, not merely that something entered.
    if (g_entered)
      g_entered->push_back(other.Owner().Name() + (other.AttachedBody() == expected.Get() ? " (expected)" : ""));
  }
};

class PhysicsComponentsTest : public testing::PhysicsTest {
 protected:
  void SetUp() override {
    // SetUp runs once per test, so registering the same types repeatedly in one process has to
    // stay allowed.
    RegisterPhysicsComponents();
    ComponentRegistry::Register<Gate>("Gate");
    // The process id keeps test processes running side by side out of each other's files.
    dir = fs::temp_directory_path() / ("snake-physics-components-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Resources::SetRoot(dir);
    g_entered = &entered;
  }
  void TearDown() override {
    // The list is a member of the fixture, so the global must be cleared before the fixture goes
    // away.
    g_entered = nullptr;
    // The root is restored before the directory is deleted, so it never names a missing directory.
    Resources::SetRoot(SNAKE_TEST_ASSETS);
    fs::remove_all(dir);
  }
  SceneObject* Build(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Instantiate reads it.
    std::ofstream(dir / (name + ".json")) << text;
    return Instantiate(name);
  }
  fs::path dir;
  std::vector<std::string> entered;
};

TEST_F(PhysicsComponentsTest, SettingsArriveThroughTheSetters) {
  // Must exist before Build, because the error about the bad mass is logged while the template is
  // instantiated.
  testing::LogCapture log;
  SceneObject* props = Build("Props", R"({"object": {"name": "Props", "children": [
    {"name": "Pillar", "components": [
      {"type": "CapsuleCollider", "settings": {"center": [0, 1, 0], "radius": 0.25, "height": 3, "direction": "Z"}},
      {"type": "Rigidbody", "settings": {"mass": 4, "isKinematic": true, "useGravity": true,
                                         "constraints": "FreezeRotation", "interpolation": "Interpolate",
                                         "velocity": [1, 0, 0]}}]},
    {"name": "Crate", "components": [
      {"type": "BoxCollider", "settings": {"size": [2, 1, 3], "isTrigger": true}},
      {"type": "Rigidbody", "settings": {"mass": -1}}]}]}})");
  ASSERT_NE(props, nullptr);
  auto& capsule = *props->FindChild("Pillar")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule.Center(), Vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(capsule.Radius(), 0.25f);
  EXPECT_FLOAT_EQ(capsule.Height(), 3);
  // Z comes from the name in the JSON, so this covers the enum name table as well as the setter.
  EXPECT_EQ(capsule.Direction(), Axis::Z);
  auto& pillarBody = *props->FindChild("Pillar")->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(pillarBody.Mass(), 4);
  EXPECT_TRUE(pillarBody.isKinematic && pillarBody.useGravity);
  EXPECT_EQ(pillarBody.constraints, RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(pillarBody.interpolation, RigidbodyInterpolation::Interpolate);
  EXPECT_EQ(pillarBody.velocity, Vec3(1, 0, 0));
  auto& box = *props->FindChild("Crate")->GetComponent<BoxCollider>();
  EXPECT_EQ(box.Size(), Vec3(2, 1, 3));
  EXPECT_TRUE(box.isTrigger);
  // The setter's own check applies to content: a bad mass is logged and the old one stays.
  EXPECT_FLOAT_EQ(props->FindChild("Crate")->GetComponent<Rigidbody>()->Mass(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "mass must be above 0"));

  // Written back under the same keys, setter-backed ones included.
  const serial::Json written = ComponentRegistry::FindByType(typeid(CapsuleCollider))->write(capsule);
  // The fallbacks here differ from the expected values, so a missing key fails the check instead
  // of passing by default.
  EXPECT_EQ(written.value("height", 0.0f), 3.0f);
  EXPECT_EQ(written.value("direction", std::string()), "Z");
  // Comes from the Collider base, not from the view, which shows that both sets of keys are
  // written to the same object.
  EXPECT_EQ(written.value("isTrigger", true), false);
}

TEST_F(PhysicsComponentsTest, AuthoredTriggerReportsTheBodyEnteringIt) {
  SceneObject* arena = Build("Arena", R"({"object": {"name": "Arena", "children": [
    {"name": "Head", "components": [
      {"type": "BoxCollider", "settings": {"size": [0.5, 0.5, 0.5]}},
      {"type": "Rigidbody", "settings": {"isKinematic": true}}]},
    {"name": "Pickup", "position": [3, 0, 0], "components": [
      {"type": "SphereCollider", "settings": {"isTrigger": true, "center": [0, 1, 0], "radius": 1.5}},
      {"type": "Gate", "settings": {"expected": "Head"}}]}]}})");
  ASSERT_NE(arena, nullptr);
  Rigidbody& head = *arena->FindChild("Head")->GetComponent<Rigidbody>();
  // The head starts at the origin, about 3.16 from the sphere's centre at (3, 1, 0), well outside
  // the radius of 1.5, so nothing may be reported yet.
  Frames(2);
  EXPECT_TRUE(entered.empty());
  // Inside only with the authored centre and radius: 1.2 above the pickup's origin.
  head.MovePosition({3, 2.2f, 0});
  // The head's centre is now 1.2 from the sphere's centre. Had the authored centre been ignored,
  // the head's lower face at 1.95 would clear a sphere of radius 1.5 around the pickup's origin.
  Frames(2);
  // Exactly one entry is expected, so a report repeated in the second frame would fail here.
  EXPECT_THAT(entered, ElementsAre("Head (expected)"));
}

TEST_F(PhysicsComponentsTest, AuthoredPieceFallsOntoAnAuthoredFloor) {
  SceneObject* pour = Build("Pour", R"({"object": {"name": "Pour", "children": [
    {"name": "Floor", "components": [{"type": "BoxCollider2D", "settings": {"offset": [0, -1], "size": [10, 2]}}]},
    {"name": "Fruit", "position": [0, 4, 0], "components": [
      {"type": "BoxCollider2D", "settings": {"size": [1, 0.5]}},
      {"type": "Rigidbody2D", "settings": {"gravityScale": 3}}]}]}})");
  ASSERT_NE(pour, nullptr);
  SceneObject& fruit = *pour->FindChild("Fruit");
  EXPECT_FLOAT_EQ(fruit.GetComponent<Rigidbody2D>()->gravityScale, 3);
  // Gives the piece time to drop from y 4 and settle. The floor's offset of -1 and height of 2 put
  // its top at 0, and half of the piece's 0.5 height gives the 0.25 below.
  Frames(150);
  EXPECT_NEAR(fruit.GetTransform().Position().y, 0.25f, 1e-4f);  // the floor's top is at 0
}

TEST_F(PhysicsComponentsTest, ContentNamesLayersAndQueriesFilterByName) {
  testing::LogCapture log;
  SceneObject* props = Build("Layers", R"({"object": {"name": "Layers", "children": [
    {"name": "Near", "position": [0, 0, 2], "components": [{"type": "BoxCollider"}]},
    {"name": "Far", "layer": "Gameplay", "position": [0, 0, 6], "components": [{"type": "BoxCollider", "settings": {"isTrigger": true}}]},
    {"name": "Odd", "layer": "gameplay"}]}})");
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->FindChild("Far")->Layer(), Layers::GAMEPLAY);
  // An unknown layer name does not stop the build: the object is still created, on the default
  // layer, and the error is logged.
  EXPECT_EQ(props->FindChild("Odd")->Layer(), Layers::DEFAULT);  // names are case-sensitive
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no layer named 'gameplay'"));

  RaycastHit hit;
  // No frame has run since Build, so the new positions are passed to the physics world by hand
  // before the ray is cast.
  World().SyncTransforms();
  // Near stands in front of Far on the ray, so only the layer mask makes Far the hit. Far is also
  // a trigger, hence the Collide option.
  ASSERT_TRUE(World().Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit, PhysicsWorld::NO_LIMIT,
                              LayerNames::GetMask({"Gameplay"}), QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->Owner().Name(), "Far");
}

}  // namespace
}  // namespace platform
