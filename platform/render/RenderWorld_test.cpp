/*
 * Checks when renderers report gaining or losing visibility to the components beside them, what
 * bounds they have, and that steady frames allocate nothing. The fixture provides a tagged camera,
 * and MakeShape pairs a renderer with a probe that writes into the shared journal. A test changes
 * positions, cameras or enabled states, runs frames with Step, then compares the journal with the
 * expected entries. Visibility changes in the render phase, so a check made before the next Step
 * still sees the old state.
 */
#include "platform/render/RenderWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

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
  // The entry is written before the action runs, so whatever the action causes is journalled after
  // it.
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
    // Tests that add a second camera leave it untagged, so this one stays the main camera while
    // its object is active.
    camera.Owner().SetTag("MainCamera");
    camera.farClipPlane = 100;
  }

  // The renderer keeps its default Box shape, so the object reaches half a unit from position on
  // each axis.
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
  // Half a turn about Y swaps the views: box falls behind the camera and away comes in front, so
  // one frame yields two reports, the loss of box first.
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
  // Deactivating the object takes its renderer off the world's list, yet the loss of visibility
  // must still reach the probe.
  box.SetActive(false);
  Step();
  EXPECT_THAT(journal, ElementsAre("box.Visible", "box.Invisible", "box.Visible", "box.Invisible"));
  EXPECT_TRUE(World().Renderers().empty());
}

TEST_F(RenderWorldTest, TheMainCameraDecides) {
  SceneObject& box = MakeShape("box", {0, 0, 10});
  box.SetLayer(5);
  // Clears bit 5 of the mask, giving 0xFFFFFFDF, so layer 5 is skipped although the box stands in
  // front of the camera.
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
  // Moved behind the returning camera, the box stays unseen, which keeps the journal at two
  // entries.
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
  // b and c are gone before their turn and leave no entry. Two steps are run and the order is left
  // open, so d may be reported in the pass that creates it or in the next.
  EXPECT_THAT(journal, ::testing::UnorderedElementsAre("a.Visible", "a2.Visible", "d.Visible"));
  EXPECT_EQ(World().Renderers().size(), 2u);
  (void)b;
}

TEST_F(RenderWorldTest, TheRenderHookRunsAfterVisibilityEachFrame) {
  SceneObject& box = MakeShape("box", {0, 0, 10});
  std::vector<bool> seen;
  // Reading true, then false in the very frame after the move, shows that the hook gets this
  // frame's visibility and not the last one's.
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
  // Extents are scaled by (4, 1, 2), then x and z swap: the box's (0.5, 0.5, 0.5) becomes (2, 0.5,
  // 1) and then (1, 0.5, 2).
  const Case cases[] = {
      {PrimitiveShape::Box, {1, 0.5f, 2}},
      {PrimitiveShape::Capsule, {1, 1, 2}},
      {PrimitiveShape::Plane, {10, 0, 20}},
      {PrimitiveShape::Quad, {0, 0.5f, 2}},
  };
  for (const Case& c : cases) {
    // The transform stays put between cases, so the cached world bounds have to be renewed by the
    // change of local bounds alone.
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
    // The first position is -10, when i is 0, so the mover changes visibility in each of the ten
    // counted frames.
    mover.GetTransform().SetPosition({0, 0, i % 2 ? 10.0f : -10.0f});
    Step();
  }
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform
