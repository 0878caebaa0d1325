#include "platform/render/RenderWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Writes "label.Visible" / "label.Invisible" into the journal, and runs an optional
// action on each report.
class VisibilityProbe : public Component {
 public:
  VisibilityProbe(testing::Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}
  std::function<void(bool)> onReport;

  void OnBecameVisible() override { Write(true); }
  void OnBecameInvisible() override { Write(false); }

 private:
  void Write(bool visible) {
    _journal->push_back(_label + (visible ? ".Visible" : ".Invisible"));
    if (onReport) onReport(visible);
  }
  testing::Journal* _journal;
  std::string _label;
};

// Main camera at the origin looking +Z, 60 degrees, far plane 100.
class RenderWorldTest : public testing::EngineTest {
 protected:
  RenderWorldTest() : camera(Make("Camera").AddComponent<Camera>()) {
    camera.Owner().SetTag("MainCamera");
    camera.farClipPlane = 100;
  }

  SceneObject& MakeShape(const std::string& name, const Vec3& position) {
    SceneObject& o = Make(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<MeshRenderer>();
    o.AddComponent<VisibilityProbe>(journal, name);
    return o;
  }
  RenderWorld& World() { return RenderWorld::Of(engine); }

  Camera& camera;
};

TEST_F(RenderWorldTest, ReportsChangesOfVisibilityOnceAsAnObjectLeavesAndReturns) {
  SceneObject& box = MakeShape("box", {0, 0, 10});
  MakeShape("away", {0, 0, -10});
  Renderer& renderer = *box.GetComponent<Renderer>();
  EXPECT_FALSE(renderer.IsVisible());  // nothing is seen before a render phase
  Step(3);
  EXPECT_THAT(journal, ElementsAre("box.Visible"));
  EXPECT_TRUE(renderer.IsVisible());

  box.GetTransform().SetPosition({0, 0, 150});
  Step(3);
  box.GetTransform().SetPosition({0, 0, 99});  // straddles the far plane: seen
  Step(2);
  camera.GetTransform().SetEulerAngles({0, 180, 0});
  Step();
  EXPECT_THAT(journal, ElementsAre("box.Visible", "box.Invisible", "box.Visible", "box.Invisible", "away.Visible"));
}

TEST_F(RenderWorldTest, DisabledRenderersAreInvisibleAndReportItInTheNextRenderPhase) {
  SceneObject& box = MakeShape("box", {0, 0, 10});
  Renderer& renderer = *box.GetComponent<Renderer>();
  Step();
  renderer.SetEnabled(false);
  EXPECT_TRUE(renderer.IsVisible());  // until the next render phase
  Step(2);
  EXPECT_FALSE(renderer.IsVisible());
  EXPECT_THAT(journal, ElementsAre("box.Visible", "box.Invisible"));

  renderer.SetEnabled(true);
  Step();
  // Off and on again between two render phases: nothing to report.
  renderer.SetEnabled(false);
  renderer.SetEnabled(true);
  Step();
  box.SetActive(false);
  Step();
  EXPECT_THAT(journal, ElementsAre("box.Visible", "box.Invisible", "box.Visible", "box.Invisible"));
  EXPECT_TRUE(World().Renderers().empty());
}

TEST_F(RenderWorldTest, TheMainCameraDecides) {
  SceneObject& box = MakeShape("box", {0, 0, 10});
  box.SetLayer(5);
  camera.cullingMask = ~(1u << 5);
  Step();
  EXPECT_TRUE(journal.empty());
  camera.cullingMask = 0xFFFFFFFFu;
  Step();

  // Another camera that does not see the box takes over when the main one goes.
  Camera& other = Make("Other").AddComponent<Camera>();
  other.GetTransform().SetEulerAngles({0, 180, 0});
  Step();
  camera.Owner().SetActive(false);
  Step();
  engine.DestroyNow(other.Owner());
  Step();
  box.GetTransform().SetPosition({0, 0, -10});
  camera.Owner().SetActive(true);
  Step();
  EXPECT_THAT(journal, ElementsAre("box.Visible", "box.Invisible"));
}

TEST_F(RenderWorldTest, ReportsReachEveryComponentAndSurviveHandlersThatChangeTheWorld) {
  SceneObject& a = MakeShape("a", {0, 0, 10});
  SceneObject& b = MakeShape("b", {1, 0, 10});
  SceneObject& c = MakeShape("c", {2, 0, 10});
  a.AddComponent<VisibilityProbe>(journal, "a2");
  // a's report switches b off and destroys c outright, in the middle of the pass.
  a.GetComponent<VisibilityProbe>()->onReport = [&](bool visible) {
    if (!visible) return;
    b.SetActive(false);
    engine.DestroyNow(c);
    SceneObject& d = MakeShape("d", {3, 0, 10});
    (void)d;
  };
  Step();
  Step();
  EXPECT_THAT(journal, ::testing::UnorderedElementsAre("a.Visible", "a2.Visible", "d.Visible"));
  EXPECT_EQ(World().Renderers().size(), 2u);
  (void)b;
}

TEST_F(RenderWorldTest, TheRenderHookRunsAfterVisibilityEachFrame) {
  SceneObject& box = MakeShape("box", {0, 0, 10});
  std::vector<bool> seen;
  World().SetRenderHook([&](RenderWorld& w) {
    ASSERT_EQ(w.Renderers().size(), 1u);
    seen.push_back(w.Renderers()[0]->IsVisible());
    EXPECT_EQ(w.MainCamera(), &camera);
  });
  Step();
  box.GetTransform().SetPosition({0, 0, -10});
  Step();
  EXPECT_THAT(seen, ElementsAre(true, false));
}

TEST_F(RenderWorldTest, WorldBoundsFollowShapeAndTransform) {
  SceneObject& o = Make("o");
  o.GetTransform().SetPosition({1, 2, 3});
  o.GetTransform().SetLocalScale({4, 1, 2});
  o.GetTransform().SetEulerAngles({0, 90, 0});  // x and z swap
  MeshRenderer& mesh = o.AddComponent<MeshRenderer>();
  struct Case {
    PrimitiveShape shape;
    Vec3 extents;
  };
  const Case cases[] = {
      {PrimitiveShape::Box, {1, 0.5f, 2}},
      {PrimitiveShape::Capsule, {1, 1, 2}},
      {PrimitiveShape::Plane, {10, 0, 20}},
      {PrimitiveShape::Quad, {0, 0.5f, 2}},
  };
  for (const Case& c : cases) {
    mesh.shape = c.shape;
    const Bounds b = mesh.Bounds();
    EXPECT_TRUE(math::Approximately(b.center, Vec3{1, 2, 3}, 1e-4f));
    EXPECT_TRUE(math::Approximately(b.extents, c.extents, 1e-4f)) << static_cast<int>(c.shape);
  }
  mesh.mesh = "Rock";
  mesh.meshBounds = {{0, 1, 0}, {1, 1, 1}};
  EXPECT_TRUE(math::Approximately(mesh.Bounds().center, Vec3{1, 3, 3}, 1e-4f));

  SpriteRenderer& sprite = Make("s").AddComponent<SpriteRenderer>();
  sprite.size = {2, 3};
  EXPECT_TRUE(math::Approximately(sprite.Bounds().extents, Vec3{1, 1.5f, 0}));

  LineRenderer& line = Make("l").AddComponent<LineRenderer>();
  line.points = {{0, 0, 0}, {4, 2, 0}};
  line.startWidth = line.endWidth = 0;
  EXPECT_TRUE(math::Approximately(line.Bounds().center, Vec3{2, 1, 0}));
  EXPECT_TRUE(math::Approximately(line.Bounds().extents, Vec3{2, 1, 0}));
}

// Kept by place, the pass must still agree with a test of every renderer: as parents carry
// children across cells, objects jump far, a line's points move without its transform,
// a ground larger than a cell reaches into view and the camera turns.
TEST_F(RenderWorldTest, VisibilityByPlaceAgreesWithTestingEveryRenderer) {
  std::vector<SceneObject*> parents, shapes;
  for (int i = 0; i < 8; ++i) parents.push_back(&Make("p" + std::to_string(i)));
  for (int i = 0; i < 120; ++i) {
    SceneObject& o = Make("s" + std::to_string(i), i % 3 == 0 ? parents[static_cast<size_t>(i % 8)] : nullptr);
    o.AddComponent<MeshRenderer>();
    shapes.push_back(&o);
  }
  LineRenderer& line = Make("line").AddComponent<LineRenderer>();
  line.points = {{0, 0, -50}, {1, 0, -50}};
  SceneObject& ground = Make("ground");
  ground.AddComponent<MeshRenderer>().shape = PrimitiveShape::Plane;
  ground.GetTransform().SetPosition({0, -1, -400});
  ground.GetTransform().SetLocalScale({100, 1, 100});  // 1,000 wide: its far edge is in view
  auto where = [] { return Vec3(Random::Range(-120.0f, 120.0f), Random::Range(-5.0f, 5.0f), Random::Range(-120.0f, 120.0f)); };
  for (int frame = 0; frame < 90; ++frame) {
    for (int k = 0; k < 10; ++k)
      shapes[static_cast<size_t>(Random::Range(0, static_cast<int>(shapes.size())))]->GetTransform().SetLocalPosition(where());
    parents[static_cast<size_t>(frame % 8)]->GetTransform().SetPosition(where());
    if (frame % 7 == 0) {
      line.points[0] = where();
      line.points[1] = line.points[0] + Vec3(1, 0, 0);
    }
    if (frame % 10 == 0) camera.GetTransform().SetEulerAngles({0, static_cast<float>(frame) * 37.0f, 0});
    Step();
    Plane planes[6];
    camera.FrustumPlanes(planes);
    int seen = 0;
    for (const Renderer* r : World().Renderers()) {
      EXPECT_EQ(r->IsVisible(), Camera::BoundsInFrustum(planes, r->Bounds())) << r->Owner().Name() << ", frame " << frame;
      seen += r->IsVisible();
    }
    EXPECT_GT(seen, 0) << frame;
  }
  EXPECT_TRUE(ground.GetComponent<Renderer>()->IsVisible());
}

// Renderers far apart change together: the reports come in the order of the list.
TEST_F(RenderWorldTest, ReportsOfOnePassComeInTheOrderOfTheList) {
  for (int i = 0; i < 12; ++i) MakeShape("s" + std::to_string(i), {static_cast<float>((i * 7) % 12 - 6) * 4.0f, 0, -60});
  Step();
  camera.GetTransform().SetEulerAngles({0, 180, 0});
  Step();
  std::vector<std::string> expected;
  for (const Renderer* r : World().Renderers())
    if (r->IsVisible()) expected.push_back(r->Owner().Name() + ".Visible");
  EXPECT_GT(expected.size(), 6u);
  EXPECT_EQ(journal, expected);
}

TEST_F(RenderWorldTest, SteadyFramesAllocateNothing) {
  for (int i = 0; i < 200; ++i) MakeShape("s" + std::to_string(i), {static_cast<float>(i % 40 - 20), 0, 10});
  SceneObject& mover = MakeShape("mover", {0, 0, 10});
  Step(3);
  mover.GetTransform().SetPosition({0, 0, -10});
  Step();
  mover.GetTransform().SetPosition({0, 0, 10});
  Step();  // every buffer has grown to size
  testing::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) {
    mover.GetTransform().SetPosition({0, 0, i % 2 ? 10.0f : -10.0f});
    Step();
  }
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform
