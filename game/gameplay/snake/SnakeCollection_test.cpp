// Eating and being eaten in the real level 1 with a fixed clock: food flies into the mouth
// and feeds the objectives, too-big food is pushed aside, heads decide by level, bites
// cut and leave food, rivals fall apart into food, the magnet pulls, animals flee.
#include <gtest/gtest.h>

#include <functional>

#include "game/GameComponents.h"
#include "game/gameplay/collectables/CollectableBehaviours.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/snake/SnakeCollector.h"
#include "game/gameplay/snake/SnakeContacts.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;
using platform::Vec2;
using platform::Vec3;

class SnakeCollectionTest : public testing::LevelTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    if (keepLevel)
      if (auto script = platform::InputScript::Parse(SCRIPT, error)) platform::InputScriptPlayer::Of(engine).Play(std::move(*script));
    StartLevel();
    // The level's own food and rivals stay out of the way unless a test asks for them.
    if (!keepLevel) QuietenLevel();
  }
  platform::Transform& Head(SnakeController& s) { return s.SegmentManager().Head()->GetTransform(); }
  // A collectable of the given template ahead of the player's head.
  CollectableController& Place(const char* path, float ahead, float side = 0) {
    platform::Transform& head = Head(Player());
    const Vec3 at = head.Position() + head.Forward() * ahead + head.Right() * side;
    auto t = platform::Resources::LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    platform::SceneObject* o = platform::Instantiate(*t, at, platform::Quat(1, 0, 0, 0));
    return *o->GetComponent<CollectableController>();
  }
  int Remaining(int element) {
    for (const ObjectiveModel& o : Run()->Objectives())
      if (o.ElementNumber == element) return o.Remaining();
    return -1;
  }
  SnakeSegmentCollisionHandler& HandlerOf(SnakeSegmentController& s) { return *s.GetComponent<SnakeSegmentCollisionHandler>(); }
  void Touch(SnakeController& biter, SnakeSegmentController& touched) {
    HandlerOf(*biter.SegmentManager().Head()).OnTriggerEnter(*touched.GetComponent<platform::Collider>());
  }
  int CountActive(const std::string& name) {
    int n = 0;
    for (CollectableController* c : engine.FindObjectsOfType<CollectableController>())
      if (c->Owner().Name().rfind(name, 0) == 0) ++n;
    return n;
  }
  void Drive() { platform::InputSystem::Of(engine).Action("Move").WriteValue(Vec2(0, 1)); }

  // The route of the headless run: up through the food laid ahead of the start, then round.
  static constexpr const char* SCRIPT = "0 0 1\n5 1 0\n9 0 -1\n13 -1 0\n18 0 1\n24 1 0\n";
  std::string error;
  bool keepLevel = false;
};

class SnakeRouteTest : public SnakeCollectionTest {
 protected:
  SnakeRouteTest() { keepLevel = true; }
};

TEST_F(SnakeRouteTest, TheScriptedRouteThroughLevel1EatsFoodAndGrowsThePlayer) {
  const int level = Player().CurrentLevel();
  const size_t segments = Player().SegmentManager().Segments()->size();
  StepSeconds(30);
  EXPECT_GE(Player().CurrentLevel(), level + 3);  // at least the food laid along the start
  EXPECT_LT(Remaining(0), 6);
  EXPECT_GE(Player().SegmentManager().Segments()->size(), segments);
}

TEST_F(SnakeCollectionTest, FoodOfItsSizeFliesIntoTheMouthGrowsTheSnakeAndFeedsTheObjective) {
  SnakeController& player = Player();
  const int level = player.CurrentLevel();
  const int remaining = Remaining(0);
  CollectableController& berry = Place("Collectables/Food/Berry", 3);
  StepSeconds(0.7f);  // it has grown in
  Drive();
  ASSERT_TRUE(RunUntil([&] { return berry.IsCollected(); }, 3));
  EXPECT_TRUE(berry.GetTransform().IsChildOf(Head(player)));  // on its way into the mouth
  EXPECT_EQ(player.CurrentLevel(), level + berry.LevelsGranted());
  EXPECT_EQ(Remaining(0), remaining - 1);
  StepSeconds(0.4f);
  EXPECT_FALSE(berry.Owner().ActiveSelf());  // swallowed, put away
  // A coin never counts for the objective, and is eaten all the same.
  CollectableController& coin = Place("Collectables/Coin", 3);
  ASSERT_TRUE(RunUntil([&] { return coin.IsCollected(); }, 3));
  EXPECT_EQ(Remaining(0), remaining - 1);
}

TEST_F(SnakeCollectionTest, NothingIsCreditedWhileTheCountdownIsPausedAndASecondCollectCounts0) {
  SnakeController& player = Player();
  CollectableController& berry = Place("Collectables/Food/Berry", 0.5f);
  const int level = player.CurrentLevel();
  const int remaining = Remaining(0);
  TimeCounter::Instance()->Pause();
  SnakeLevelSystem& levels = *player.LevelSystem();
  EXPECT_FALSE(levels.Collect(&berry));
  EXPECT_FALSE(berry.IsCollected());
  EXPECT_EQ(player.CurrentLevel(), level);
  EXPECT_EQ(Remaining(0), remaining);
  TimeCounter::Instance()->Resume();
  EXPECT_TRUE(levels.Collect(&berry));
  EXPECT_FALSE(levels.Collect(&berry));  // already being collected: no second growth
  EXPECT_EQ(player.CurrentLevel(), level + 1);
  EXPECT_EQ(Remaining(0), remaining - 1);
}

TEST_F(SnakeCollectionTest, TooBigFoodIsPushedAsideAndAFoodThatCannotMoveBouncesTheSnake) {
  SnakeController& player = Player();
  const int level = player.CurrentLevel();  // milestone 0; a melon needs milestone 2
  CollectableController& melon = Place("Collectables/Food/Melon", 0.2f, -0.5f);
  StepSeconds(0.1f);
  const Vec3 before = melon.GetTransform().Position();
  const Vec3 left = -Head(player).Right();
  EXPECT_FALSE(player.LevelSystem()->Collect(&melon));
  StepSeconds(0.4f);
  const Vec3 moved = melon.GetTransform().Position() - before;
  EXPECT_NEAR(glm::dot(moved, left), 1.5f, 0.05f);  // further to the side it lay on
  EXPECT_EQ(player.CurrentLevel(), level);
  EXPECT_FALSE(melon.IsCollected());

  melon.SetEnabled(false);  // cannot be pushed: the snake is sent back the way it came
  const Vec3 facing = player.GetTransform().Forward();
  EXPECT_FALSE(player.LevelSystem()->Collect(&melon));
  StepSeconds(1.8f);  // a half turn at two radians a second
  EXPECT_LT(glm::dot(player.GetTransform().Forward(), facing), -0.5f);
}

TEST_F(SnakeCollectionTest, HeadsDecideByLevelAndTheLosingPlayerLosesTheLevelOnce) {
  SnakeController& rival = *Rivals().at(0);
  SnakeController& player = Player();
  struct Row { int playerLevel; int rivalLevel; bool rivalGone; };
  for (Row row : {Row{3, 3, false}, Row{8, 3, true}}) {
    player.LevelSystem()->SetLevel(row.playerLevel);
    rival.LevelSystem()->SetLevel(row.rivalLevel);
    Step();
    const int segments = static_cast<int>(rival.SegmentManager().Segments()->size());
    Touch(player, *rival.SegmentManager().Head());
    EXPECT_EQ(rival.IsEliminated(), row.rivalGone) << row.playerLevel;
    if (row.rivalGone) {
      EXPECT_EQ(CountActive("SegmentFood"), segments + 1);  // the head and every segment
    }
  }
  EXPECT_TRUE(rival.Stopped());
  // Eliminating an eliminated rival does nothing.
  rival.EliminateSnake();
  Step();
  EXPECT_EQ(CountActive("SegmentFood") > 0, true);

  SnakeController& bigger = *Rivals().at(1);
  bigger.LevelSystem()->SetLevel(50);
  Step();
  Touch(bigger, *player.SegmentManager().Head());
  EXPECT_EQ(Run()->State(), State::Lost);
  EXPECT_FALSE(player.IsEliminated());  // the player's snake stays whole
  EXPECT_EQ(Run()->UI()->LastLostCause(), GameplayUI::eLOSE_CAUSE::COLLISION_WAGON);
  Touch(bigger, *player.SegmentManager().Head());  // a second loss is ignored
  EXPECT_EQ(Run()->State(), State::Lost);
}

TEST_F(SnakeCollectionTest, ABiggerHeadBitesAtTheTouchedSegmentAndAnEqualOneBounces) {
  SnakeController& rival = *Rivals().at(0);
  SnakeController& player = Player();
  rival.LevelSystem()->SetLevel(30);  // six body segments at five levels each
  Step();
  Step();
  const std::vector<SnakeSegmentController*>& chain = *rival.SegmentManager().Segments();
  const int before = static_cast<int>(chain.size());
  ASSERT_GE(before, 6);
  // Equal level: the biter bounces and nothing is cut.
  player.LevelSystem()->SetLevel(30);
  Step();
  Touch(player, *chain[3]);
  EXPECT_EQ(static_cast<int>(chain.size()), before);
  // Bigger: the touched body segment and every one behind it go and leave food; the tail stays.
  player.LevelSystem()->SetLevel(60);
  Step();
  Step();  // a new frame: the pair may be resolved again
  SnakeSegmentController* touched = chain[3];
  SnakeSegmentController* tail = rival.SegmentManager().Tail();
  const int behind = before - 1 - 3;  // body segments from index 3 up to the tail
  Touch(player, *touched);
  EXPECT_EQ(static_cast<int>(rival.SegmentManager().Segments()->size()), before - behind);
  EXPECT_EQ(rival.SegmentManager().Tail(), tail);
  EXPECT_EQ(CountActive("SegmentFood"), behind);
  // A bitten tail costs the last body segment only.
  const int now = static_cast<int>(rival.SegmentManager().Segments()->size());
  Step();
  Touch(player, *rival.SegmentManager().Tail());
  EXPECT_EQ(static_cast<int>(rival.SegmentManager().Segments()->size()), now - 1);
}

TEST_F(SnakeCollectionTest, InvulnerabilityProtectsWhicheverSideReportsAndPairsResolveOncePerFrame) {
  SnakeController& rival = *Rivals().at(0);
  SnakeController& player = Player();
  player.LevelSystem()->SetLevel(40);
  rival.LevelSystem()->SetLevel(3);
  Step();
  rival.ActivateInvulnerability(5);
  Touch(player, *rival.SegmentManager().Head());  // the bigger head reports: the rival is spared
  EXPECT_FALSE(rival.IsEliminated());
  Step();
  Touch(rival, *player.SegmentManager().Head());  // the small invulnerable head reports
  EXPECT_FALSE(rival.IsEliminated());
  EXPECT_EQ(Run()->State(), State::Running);

  rival.ActivateInvulnerability(0);
  StepSeconds(5.1f);
  ASSERT_FALSE(rival.IsInvulnerable());
  // Both heads report in one frame: the pair is decided once, the table holds one pair
  // and is emptied when the frame changes.
  SnakeController& other = *Rivals().at(1);
  other.LevelSystem()->SetLevel(3);
  Touch(player, *other.SegmentManager().Head());
  Touch(other, *player.SegmentManager().Head());
  EXPECT_TRUE(other.IsEliminated());
  EXPECT_EQ(SnakeSegmentCollisionHandler::ResolvedPairCount(), 1u);
  Step();
  Touch(player, *rival.SegmentManager().Head());
  EXPECT_EQ(SnakeSegmentCollisionHandler::ResolvedPairCount(), 1u);
}

TEST_F(SnakeCollectionTest, TheMagnetPullsOnlyWhatTheSnakeMayEat) {
  SnakeController& player = Player();
  CollectableController& berry = Place("Collectables/Food/Berry", 0, 4);
  CollectableController& melon = Place("Collectables/Food/Melon", 0, -4);
  StepSeconds(0.7f);
  const Vec3 melonAt = melon.GetTransform().Position();
  player.ActivateMagnet(5);
  EXPECT_TRUE(player.IsMagnetActive());
  ASSERT_TRUE(RunUntil([&] { return berry.IsCollected(); }, 2));
  EXPECT_LT(glm::distance(melon.GetTransform().Position(), melonAt), 1e-4f);
}

TEST_F(SnakeCollectionTest, AnimalsFleeOnlyASnakeBigEnoughToEatThem) {
  SnakeController& player = Player();
  struct Row { int minimumMilestone; bool flees; };
  for (Row row : {Row{0, true}, Row{3, false}}) {
    CollectableController& mouse = Place("Collectables/Animals/Mouse", 3);
    mouse._minimumMilestone = row.minimumMilestone;
    auto* behaviour = mouse.Owner().GetComponent<CollectableGenericBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    behaviour->_enableDecisionMaking = false;
    Step();
    const float start = glm::distance(mouse.GetTransform().Position(), Head(player).Position());
    StepSeconds(1);
    const float after = glm::distance(mouse.GetTransform().Position(), Head(player).Position());
    EXPECT_EQ(behaviour->IsFleeing(), row.flees) << row.minimumMilestone;
    if (row.flees) EXPECT_GT(after, start + 0.8f);
    else EXPECT_NEAR(after, start, 1e-3f);
    engine.Destroy(mouse.Owner());
    Step();
  }
}

TEST_F(SnakeCollectionTest, TheRegistryTicksBehavioursAndAnimalsStayInsideTheLevelEdges) {
  CollectableController& mouse = Place("Collectables/Animals/Mouse", 0, 0);
  auto* behaviour = mouse.Owner().GetComponent<CollectableGenericBehaviour>();
  behaviour->_shouldFleeFromPlayer = false;
  behaviour->_useFixedDirection = true;
  behaviour->_fixedDirection = Vec3(1, 0, 0);
  behaviour->_fixedSpeed = 10;
  Step();
  EXPECT_GE(CollectableSystem::Instance()->Count(), 1u);
  StepSeconds(8);  // far enough to cross the edge at x = 30 several times over
  EXPECT_LT(mouse.GetTransform().Position().x, 30.0f);
  EXPECT_GT(mouse.GetTransform().Position().x, -30.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Held against the edges, straight or into a corner, the player's snake stays inside:
// the walls are 1 unit thick, a turn back takes longer than crossing one.
TEST_F(SnakeCollectionTest, ThePlayerStaysInsideTheLevelEdgesWhenSteeredAgainstThem) {
  const Vec2 pushes[] = {{0, 1}, {-1, 0}, {-0.7071f, -0.7071f}, {0.7071f, -0.7071f}};
  for (const Vec2& push : pushes) {
    SCOPED_TRACE(std::to_string(push.x) + "," + std::to_string(push.y));
    for (int i = 0; i < 60 * 30; ++i) {
      platform::InputSystem::Of(engine).Action("Move").WriteValue(push);
      Step();
      const Vec3 head = Head(Player()).Position();
      ASSERT_LT(std::max(std::abs(head.x), std::abs(head.z)), 30.0f) << "into the edge at frame " << i;
    }
  }
}

}  // namespace
}  // namespace game
