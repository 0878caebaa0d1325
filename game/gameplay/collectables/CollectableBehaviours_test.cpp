// Collectables' behaviours in the real level 1 with a fixed clock: the simple flee-and-
// return animal, the animator relay and the content bindings of the animals' events,
// and visibility culling.
#include <gtest/gtest.h>

#include "game/core/IPlayerController.h"
#include "game/gameplay/collectables/CollectableBehaviours.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/FleeIconService.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace game {
namespace {

using platform::Vec3;

class CollectableBehavioursTest : public testing::QuietLevelTest {
 protected:
  platform::Transform& PlayerRoot() { return *Run()->Player()->Transform(); }
  Vec3 Ahead(float distance) { return PlayerRoot().Position() + PlayerRoot().Forward() * distance; }
  platform::SceneObject& Place(const char* path, const Vec3& at) {
    auto t = platform::Resources::LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return *platform::Instantiate(*t, at, platform::Quat(1, 0, 0, 0));
  }
  // A collectable made in code with the simple flee behaviour.
  CollectibleFleeFromPlayerBehaviour& MakeFleeing(const Vec3& at, int minimumMilestone) {
    platform::SceneObject& o = engine.CreateObject("Chick");
    o.GetTransform().SetPosition(at);
    o.SetActive(false);
    auto& flee = o.AddComponent<CollectibleFleeFromPlayerBehaviour>();
    o.AddComponent<CollectableController>()._minimumMilestone = minimumMilestone;
    o.SetActive(true);
    return flee;
  }
  static float Flat(const Vec3& a, const Vec3& b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }
};

TEST_F(CollectableBehavioursTest, TheSimpleAnimalFleesASnakeBigEnoughToEatItThenWaitsAndWalksHome) {
  struct Row { int minimumMilestone; bool flees; };
  for (Row row : {Row{0, true}, Row{3, false}}) {
    auto& flee = MakeFleeing(Ahead(1.5f), row.minimumMilestone);
    platform::Transform& t = flee.GetTransform();
    Step();
    const Vec3 home = flee.InitialPosition();
    StepSeconds(0.5f);
    EXPECT_EQ(flee.IsFleeing(), row.flees) << row.minimumMilestone;
    if (!row.flees) {
      EXPECT_LT(Flat(t.Position(), home), 1e-4f);
      engine.Destroy(flee.Owner());
      Step();
      continue;
    }
    // 2.5 units a second straight away from the snake, at home height.
    EXPECT_NEAR(Flat(t.Position(), home), 0.5f * 2.5f + DT * 2.5f, 0.02f);
    EXPECT_GT(Flat(t.Position(), PlayerRoot().Position()), 2.6f);
    EXPECT_FLOAT_EQ(t.Position().y, home.y);
    // The threat goes: it stands still for half a second, then walks home at 2 units a second.
    flee._detectionRadius = 0;
    Step();
    const Vec3 stopped = t.Position();
    EXPECT_FALSE(flee.IsFleeing());
    EXPECT_TRUE(flee.IsWaitingAfterFlee());
    StepSeconds(0.4f);
    EXPECT_LT(Flat(t.Position(), stopped), 1e-4f);
    StepSeconds(0.4f);
    EXPECT_LT(Flat(t.Position(), home), Flat(stopped, home) - 0.2f);
    ASSERT_TRUE(RunUntil([&] { return Flat(t.Position(), home) < 1e-4f; }, 1.5f));
    // A flight lasts at most _maximumFleeTime, then it stays put while the threat stays.
    flee._detectionRadius = 100;
    StepSeconds(3);
    EXPECT_TRUE(flee.IsFleeing());
    EXPECT_NEAR(Flat(t.Position(), home), 2 * 2.5f, 0.1f);
    engine.Destroy(flee.Owner());
    Step();
  }
}

TEST_F(CollectableBehavioursTest, TheAnimatorRelayChangesActiveListedAnimatorsOnly) {
  platform::AnimatorController controller;
  for (const char* trigger : {"Jump", "Land"}) controller.parameters.push_back({trigger, platform::AnimatorParameterType::Trigger});
  controller.parameters.push_back({"Speed", platform::AnimatorParameterType::Float});
  controller.parameters.push_back({"Steps", platform::AnimatorParameterType::Int});
  controller.parameters.push_back({"Run", platform::AnimatorParameterType::Bool});
  controller.states.push_back({.name = "Idle", .loop = true});
  auto shared = std::make_shared<const platform::AnimatorController>(controller);

  platform::SceneObject& root = engine.CreateObject("Animal");
  auto& proxy = root.AddComponent<CollectableAnimatorProxy>();
  platform::Animator* animators[3];
  for (int i = 0; i < 3; ++i) {
    animators[i] = &engine.CreateObject("Body", &root.GetTransform()).AddComponent<platform::Animator>();
    animators[i]->SetController(shared);
  }
  // Listed: 0 (active) and 1 (inactive); 2 is active but not listed.
  proxy._animators = {platform::Ref<platform::Animator>(animators[0]), platform::Ref<platform::Animator>(animators[1])};
  animators[1]->Owner().SetActive(false);

  proxy.SetTrigger("Jump");
  proxy.SetTriggerAndResetOther("Land,Jump");
  EXPECT_TRUE(animators[0]->GetBool("Land"));
  EXPECT_FALSE(animators[0]->GetBool("Jump"));
  proxy.SetTriggerAndResetOther("Jump");  // one name: nothing
  EXPECT_FALSE(animators[0]->GetBool("Jump"));
  // Content's form: the operation and its arguments separated by commas.
  struct Call { const char* operation; const char* argument; bool handled; };
  for (Call c : {Call{"SetFloat", "Speed,1.5", true}, Call{"SetInteger", "Steps, 3", true}, Call{"SetBool", "Run,true", true},
                 Call{"SetFloat", "Speed,fast", false}, Call{"SetBool", "Run", false}, Call{"Wave", "", false}})
    EXPECT_EQ(proxy.OnEvent(c.operation, c.argument), c.handled) << c.operation << " " << c.argument;
  EXPECT_FLOAT_EQ(animators[0]->GetFloat("Speed"), 1.5f);
  EXPECT_EQ(animators[0]->GetInteger("Steps"), 3);
  EXPECT_TRUE(animators[0]->GetBool("Run"));
  // A damped change moves part of the way: 1 - e^-1 of it over one damping time.
  proxy.SetFloat("Speed", 0.5f, 0.1f, 0.1f);
  EXPECT_NEAR(animators[0]->GetFloat("Speed"), 1.5f - 0.632f, 0.01f);
  proxy.SetTrigger("");  // an empty name is ignored
  for (int i : {1, 2}) {
    EXPECT_FALSE(animators[i]->GetBool("Land")) << i;
    EXPECT_FLOAT_EQ(animators[i]->GetFloat("Speed"), 0) << i;
    EXPECT_FALSE(animators[i]->GetBool("Run")) << i;
  }
}

TEST_F(CollectableBehavioursTest, TheRabbitsHopsAndFlightDriveItsAnimatorThroughContentBindings) {
  platform::SceneObject& rabbit = Place("Collectables/Animals/Rabbit", Ahead(12));
  auto* behaviour = rabbit.GetComponent<CollectableGenericBehaviour>();
  auto* animator = rabbit.GetComponentInChildren<platform::Animator>();
  ASSERT_NE(behaviour, nullptr);
  ASSERT_NE(animator, nullptr);
  behaviour->_allowOrientationChanges = false;  // every decision is a hop
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  ASSERT_TRUE(RunUntil([&] { return behaviour->IsJumping(); }, 5));
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Hop");
  ASSERT_TRUE(RunUntil([&] { return !behaviour->IsJumping(); }, 1));
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  // Fleeing runs; the end of the flight calms it again.
  rabbit.GetTransform().SetPosition(Ahead(2));
  ASSERT_TRUE(RunUntil([&] { return behaviour->IsFleeing(); }, 1));
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  // The level's flee icon rides above the fleeing animal.
  ASSERT_NE(FleeIconService::Instance(), nullptr);
  EXPECT_NE(FleeIconService::Instance()->IconOf(&rabbit.GetTransform()), nullptr);
  behaviour->_playerDetectionRadius = 0;  // the flight runs out and is not taken up again
  ASSERT_TRUE(RunUntil([&] { return !behaviour->IsFleeing(); }, 3));
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(FleeIconService::Instance()->IconOf(&rabbit.GetTransform()), nullptr);
}

TEST_F(CollectableBehavioursTest, ACulledCollectableOffScreenNeitherTicksNorShowsAndComesBackOnScreen) {
  platform::SceneObject& sheep = Place("Collectables/Animals/Sheep", Ahead(4));
  sheep.SetActive(false);
  auto& controller = *sheep.GetComponent<CollectableController>();
  controller._useVisibilityCulling = true;
  // The reporting renderer stays outside the visual that culling hides.
  platform::SceneObject& probe = engine.CreateObject("Cull", &sheep.GetTransform());
  auto& renderer = probe.AddComponent<platform::MeshRenderer>();
  probe.AddComponent<CollectableVisibilityProxy>();
  sheep.SetActive(true);
  platform::SceneObject& visual = controller._viewContainer->Owner();
  auto* patrol = sheep.GetComponent<CollectableGenericBehaviour>();
  patrol->_enableTerrainAvoidance = false;
  platform::Transform& t = sheep.GetTransform();
  Step(2);
  ASSERT_TRUE(renderer.IsVisible());
  EXPECT_TRUE(controller.IsRegistered());
  Vec3 before = t.Position();
  StepSeconds(0.5f);
  EXPECT_GT(glm::distance(t.Position(), before), 0.3f);  // on screen it patrols
  // Far off screen: out of the registry, the visual hidden, not a step further.
  t.SetPosition(t.Position() + Vec3(500, 0, 500));
  Step(2);
  EXPECT_FALSE(renderer.IsVisible());
  EXPECT_FALSE(controller.IsRegistered());
  EXPECT_FALSE(visual.ActiveSelf());
  before = t.Position();
  StepSeconds(0.5f);
  EXPECT_EQ(t.Position(), before);
  // Back on screen it shows and ticks again.
  t.SetPosition(Ahead(4));
  Step(2);
  EXPECT_TRUE(controller.IsRegistered());
  EXPECT_TRUE(visual.ActiveSelf());
  before = t.Position();
  StepSeconds(0.5f);
  EXPECT_GT(glm::distance(t.Position(), before), 0.3f);
  // Put away and taken out again within one frame, its renderer reports no change: it
  // must not wait for a report that never comes.
  sheep.SetActive(false);
  EXPECT_TRUE(visual.ActiveSelf());
  sheep.SetActive(true);
  Step(2);
  EXPECT_TRUE(controller.IsRegistered());
  EXPECT_TRUE(controller.ShouldTick());
}

TEST_F(CollectableBehavioursTest, APushAsideMovesTheAnimalsHomeWithIt) {
  platform::SceneObject& mouse = Place("Collectables/Animals/Mouse", Ahead(12));
  auto& controller = *mouse.GetComponent<CollectableController>();
  auto& behaviour = *mouse.GetComponent<CollectableGenericBehaviour>();
  Step();
  const Vec3 at = mouse.GetTransform().Position();
  ASSERT_TRUE(controller.TryDeflectFromSnake(at - Vec3(1, 0, 0), Vec3(0, 0, 1), 2, 0, 0, platform::tween::Ease::Linear));
  const Vec3 pushed = mouse.GetTransform().Position();
  EXPECT_LT(Flat(pushed, at + Vec3(2, 0, 0)), 1e-4f);  // it lay to the right: further right
  EXPECT_LT(Flat(behaviour.InitialPosition(), pushed), 1e-4f);
  EXPECT_FLOAT_EQ(behaviour.InitialPosition().y, at.y);
}

TEST_F(CollectableBehavioursTest, ALevelEdgePushesAnAnimalTheWayItIsToldOrTowardItsAvoidancePoint) {
  platform::SceneObject& mouse = Place("Collectables/Animals/Mouse", Ahead(12));
  auto& behaviour = *mouse.GetComponent<CollectableGenericBehaviour>();
  behaviour._shouldFleeFromPlayer = false;
  behaviour._enableDecisionMaking = false;
  platform::SceneObject& edge = engine.CreateObject("Edge");
  auto& boundary = edge.AddComponent<TerrainBoundary>();
  Step();
  platform::Transform& t = mouse.GetTransform();
  edge.GetTransform().SetPosition(t.Position() + Vec3(0, 0, 5));
  boundary._avoidancePoint = Vec3(-5, 3, -5);  // local: 5 to the -x of the mouse, above it
  const Vec3 left(-1, 0, 0), back(0, 0, -1);
  struct Row { const Vec3* preferred; Vec3 expected; };
  for (Row row : {Row{nullptr, left}, Row{&back, back}}) {
    const Vec3 before = t.Position();
    behaviour.HandleTerrainBoundaryCollision(boundary, nullptr, row.preferred);
    // At the least push speed, 2 units a second, for one frame, at home height.
    const Vec3 moved = t.Position() - before;
    EXPECT_NEAR(glm::dot(moved, row.expected), 2 * DT, 1e-4f);
    EXPECT_NEAR(glm::length(moved), 2 * DT, 1e-4f);
    EXPECT_FLOAT_EQ(t.Position().y, behaviour.InitialPosition().y);
  }
  behaviour._enableTerrainAvoidance = false;
  const Vec3 before = t.Position();
  behaviour.HandleTerrainBoundaryCollision(boundary, nullptr);
  EXPECT_EQ(t.Position(), before);
}

TEST_F(CollectableBehavioursTest, ACollectionStopsTheCollectablesParticlesAndPlaysItsOwn) {
  platform::SceneObject& berry = Place("Collectables/Food/Berry", Ahead(12));
  auto& controller = *berry.GetComponent<CollectableController>();
  auto& glow = engine.CreateObject("Glow", &berry.GetTransform()).AddComponent<platform::ParticleSystem>();
  platform::SceneObject& sparkleObject = engine.CreateObject("Sparkle", &berry.GetTransform());
  auto& burst = sparkleObject.AddComponent<platform::ParticleSystem>();
  burst.playOnAwake = false;
  controller._collectParticles.Reset(&burst);
  Step();
  glow.Play();
  ASSERT_TRUE(glow.IsEmitting());
  ASSERT_TRUE(controller.Collect(PlayerRoot(), Vec3(0), nullptr));
  EXPECT_FALSE(glow.IsEmitting());
  EXPECT_TRUE(burst.IsEmitting());
  StepSeconds(0.4f);  // into the snake's mouth, then put away
  EXPECT_FALSE(berry.ActiveSelf());
}

// A coin that grants a billion levels made the run endless: the count has its range.
TEST_F(CollectableBehavioursTest, AGrantedLevelCountOutsideItsRangeIsAContentError) {
  platform::SceneObject& o = engine.CreateObject("Coin");
  auto& controller = o.AddComponent<CollectableController>();
  for (const char* count : {"1000000000", "-1"}) {
    platform::serial::Result r = platform::serial::PopulateText(controller, std::string(R"({"_levelsGranted": )") + count + "}");
    EXPECT_EQ(r.error(), "_levelsGranted: must be from 0 to 100") << count;
    EXPECT_EQ(controller.LevelsGranted(), 1) << count;
  }
}

}  // namespace
}  // namespace game
