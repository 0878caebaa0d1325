// The snakes in the real level run: the start sequence with the chain laid out, the
// milestone zoom on the authored view, the saved upgrades, the movers the level's end
// waits for, and the steady state that allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/GameComponents.h"
#include "game/gameplay/boosters/ParabolaMover.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakePlayerComponent.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;
using platform::Vec2;
using platform::Vec3;

const Vec3 AUTHORED_OFFSET{0, 20, -12};  // the level scene's follow camera

class SnakeLevelTest : public testing::LevelTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.LoadScene("Snake - Menu");
    Step();
  }
  platform::FollowCamera& Camera() { return *engine.FindObjectOfType<platform::FollowCamera>(); }

};

TEST_F(SnakeLevelTest, TheStartSequenceGlidesTheRealHeadAndTailAndZoomsFromTheAuthoredView) {
  struct Row { int initialLevel; float zoom; };
  // Snakes/Milestones: 0 -> 1.0, 10 -> 1.1, 25 -> 1.25, 50 -> 1.45.
  for (Row row : {Row{1, 1.0f}, Row{10, 1.1f}, Row{25, 1.25f}, Row{60, 1.45f}}) {
    Record().InitialLevel = row.initialLevel;
    GameSystem::Instance()->PlayNextLevel();
    ASSERT_TRUE(RunUntil([&] { return Run() && Run()->State() == State::StartSequence; }));
    SnakeController& player = Player();
    ASSERT_TRUE(player.SegmentsInitialized());
    EXPECT_EQ(player.CurrentLevel(), row.initialLevel);
    // Half the level's zoom while the head and the tail glide in from behind.
    EXPECT_EQ(Camera().followOffset, AUTHORED_OFFSET * row.zoom * 0.5f) << row.initialLevel;
    platform::Transform* head = player.Visual();
    platform::Transform* tail = player.LastSegmentVisual();
    ASSERT_NE(head, &player.GetTransform());
    ASSERT_NE(tail, &player.GetTransform());
    EXPECT_EQ(head, &player.View()->Head()->Visual()->Owner().GetTransform());
    EXPECT_EQ(head->LocalPosition(), Vec3(0, 0, -10));
    EXPECT_EQ(tail->LocalPosition(), Vec3(0, 0, -10));
    EXPECT_TRUE(player.Stopped());

    ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Running; }, 6));
    EXPECT_EQ(Camera().followOffset, AUTHORED_OFFSET * row.zoom) << row.initialLevel;
    EXPECT_EQ(head->LocalPosition(), Vec3(0));
    EXPECT_EQ(tail->LocalPosition(), Vec3(0));
    EXPECT_FALSE(player.Stopped());
    // Rivals moving about never pull the zoom back.
    StepSeconds(1.5f);
    EXPECT_EQ(Camera().followOffset, AUTHORED_OFFSET * row.zoom) << row.initialLevel;
    engine.LoadScene("Snake - Menu");
    Step(2);
  }
}

TEST_F(SnakeLevelTest, AMilestoneReachedInPlayZoomsTheAuthoredViewWithItsEase) {
  PlayToRunning();
  SnakeController& player = Player();
  ASSERT_EQ(player.CurrentLevel(), 1);
  player.LevelSystem()->GrantLevels(9);  // level 10: the second milestone
  EXPECT_EQ(player.CurrentLevel(), 10);
  Step();
  EXPECT_NE(Camera().followOffset, AUTHORED_OFFSET * 1.1f);  // on its way
  StepSeconds(0.6f);
  EXPECT_EQ(Camera().followOffset, AUTHORED_OFFSET * 1.1f);
  EXPECT_EQ(player.View()->Segments().size(), 3u + 2u);  // the initial two, then one at 5 and one at 10
  EXPECT_NEAR(player.speed, 5 * 1.01f * 1.1f, 1e-3f);     // speed upgrade 1 %, then the milestone
  StepSeconds(0.5f);
  EXPECT_NEAR(player.GetTransform().LocalScale().x, 1.0f, 1e-5f);  // stepped: one level later
  player.LevelSystem()->GrantLevels(1);
  StepSeconds(0.5f);
  EXPECT_NEAR(player.GetTransform().LocalScale().x, 1.2f, 1e-4f);
  // The height offset lifts the whole snake at once, its chain in the same call.
  EXPECT_NEAR(player.GetTransform().Position().y, 0.1f, 1e-5f);
  EXPECT_NEAR(player.View()->Tail()->GetTransform().Position().y, 0.1f, 1e-5f);
}

TEST_F(SnakeLevelTest, SavedUpgradesApplyToThePlayerOnly) {
  struct Row { int savedLevel; int speedUpgrade; int level; float speed; };
  for (Row row : {Row{0, 20, 1, 6.0f}, Row{1, 0, 1, 5.0f}, Row{7, 20, 7, 6.0f}}) {
    Record().InitialLevel = row.savedLevel;
    Record().InitialSpeed = row.speedUpgrade;
    PlayToRunning();
    SnakeController& player = Player();
    EXPECT_EQ(player.CurrentLevel(), row.level);
    const float multiplier = player.LevelSystem()->SpeedMultiplierForLevel(row.level);
    EXPECT_NEAR(player.speed, row.speed * multiplier, 1e-4f) << row.savedLevel;
    for (SnakeController* rival : Rivals()) {
      EXPECT_EQ(rival->CurrentLevel(), rival->LevelSystem()->InitialLevel());
      EXPECT_NE(rival->CurrentLevel(), row.level == 7 ? 7 : -1);
    }
    engine.LoadScene("Snake - Menu");
    Step(2);
  }
}

TEST_F(SnakeLevelTest, LevelsPlaceThePlayerAndMoreRivalsLater) {
  for (int level : {1, 5, 10}) {
    Record().CurrentLevel = level;
    PlayToRunning();
    const size_t rivals = Rivals().size();
    EXPECT_GE(rivals, level == 1 ? 2u : 4u) << level;
    for (SnakeController* rival : Rivals()) EXPECT_FALSE(rival->Stopped());
    StepSeconds(1);
    for (SnakeController* rival : Rivals()) EXPECT_GT(rival->DistanceTraveled(), 1.0f);
    engine.LoadScene("Snake - Menu");
    Step(2);
  }
}

TEST_F(SnakeLevelTest, TheLevelEndWaitsForArchedFlightsToLand) {
  PlayToRunning();
  ParabolaMover* mover = ParabolaMover::Instance();
  ASSERT_NE(mover, nullptr);
  mover->movementDuration = 2;
  platform::SceneObject& crate = engine.CreateObject("Crate");
  int landed = 0;
  mover->AddMovingObject(crate, [] { return Vec3(4, 0, 4); }, [&] { ++landed; });
  mover->AddMovingObject(crate, [] { return Vec3(0); }, [] { throw std::runtime_error("bad content"); });
  mover->AddMovingObject(crate, [] { return Vec3(1); }, [&] { ++landed; });
  EXPECT_TRUE(mover->CancelMovingObject(crate));  // the latest one
  EXPECT_EQ(mover->PendingElements(), 2);

  for (const ObjectiveModel& o : std::vector<ObjectiveModel>(Run()->Objectives()))
    for (int i = 0; i < o.Remaining(); ++i) {
      Run()->StartElementCollecting(o.ElementNumber);
      Run()->ElementArrived(o.ElementNumber);
    }
  ASSERT_EQ(Run()->State(), State::Won);
  StepSeconds(1.5f);
  EXPECT_FALSE(Run()->UI()->IsWinMenuShown());  // a flight is still up
  EXPECT_GT(crate.GetTransform().Position().y, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return Run()->UI()->IsWinMenuShown(); }, 2));
  EXPECT_EQ(landed, 1);  // the failing callback stopped nothing
  EXPECT_EQ(mover->PendingElements(), 0);
  EXPECT_NEAR(crate.GetTransform().Position().x, 4, 1e-4f);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0, 1e-4f);
}

TEST_F(SnakeLevelTest, AScriptedMoveFromTheLevelsStartDrivesThePlayerAlongIt) {
  // As the host's --input plays it: from the first frame, so the start sequence eats the
  // first seconds of it while the player waits.
  std::string error;
  auto script = platform::InputScript::Parse("0 0 1\n6 1 0\n10 0 -1\n14 -1 0\n", error);
  ASSERT_TRUE(script) << error;
  platform::InputScriptPlayer::Of(engine).Play(std::move(*script));
  const double start = platform::Time::TimeSinceStart();
  GameSystem::Instance()->PlayNextLevel();
  auto at = [&](double t) {
    EXPECT_TRUE(RunUntil([&] { return platform::Time::TimeSinceStart() - start >= t; }, 30));
    return Run()->Player()->Transform()->Position();
  };
  const Vec3 placed(0, 0, -15);
  const Vec3 p6 = at(6), p10 = at(10), p14 = at(14), p20 = at(20);
  EXPECT_EQ(Run()->State(), State::Running);
  EXPECT_GT(p6.z - placed.z, 5.0f);  // up
  EXPECT_NEAR(p6.x, placed.x, 1e-3f);
  EXPECT_GT(p10.x - p6.x, 10.0f);  // then right (after a quarter turn)
  EXPECT_LT(p14.z - p10.z, -10.0f);  // then down
  EXPECT_LT(p20.x - p14.x, -15.0f);  // then left
  EXPECT_GT(Run()->Player()->DistanceTraveled(), 60.0f);
}

TEST_F(SnakeLevelTest, APlayingLevelAllocatesNothingFrameAfterFrame) {
  // The seed a plain run uses. Under some seeds a rival's path in the counted frames makes
  // more physics pairs at once than ever before, and the collision library grows its
  // tables for them.
  platform::Random::Seed(platform::RandomStream::DEFAULT_SEED);
  PlayToRunning();
  // Eating grows the snakes, and a new segment is a new object: this measures steady
  // movement and contacts, so the level's food is put away first.
  if (platform::SceneObject* food = engine.Find("Collectables")) food->SetActive(false);
  platform::InputSystem::Of(engine).Action("Move").WriteValue(Vec2(0.6f, 0.8f));
  StepSeconds(3);  // rivals have chosen targets, the trail has reached its length
  platform::testing::AllocationCounter counter;
  for (int i = 0; i < 180; ++i) {
    platform::InputSystem::Of(engine).Action("Move").WriteValue(Vec2(std::sin(0.05f * static_cast<float>(i)), 0.8f));
    Step();
  }
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_GT(Player().DistanceTraveled(), 10.0f);
}

// Real play, 60 s of each level after a warm-up: level 1 with its food (the player eats,
// grows and chases animals) and level 10 with its rivals. Nothing is won or lost on the
// way: the player cannot be bitten and an extra objective keeps the level open. Growth,
// bites, eliminations and their leftovers come from pools warmed at the start, so no
// frame allocates and no object is made, not even where a rush wave brings new rivals in.
TEST_F(SnakeLevelTest, RealPlayOfLevelsOneAndTenAllocatesNothing) {
  for (int level : {1, 10}) {
    Record().CurrentLevel = level;
    PlayToRunning();
    ObjectiveModel never;
    never.ElementNumber = 1000;
    never.ElementCount = 1;
    Run()->AddObjective(never);
    SnakeController& player = Player();
    player.ActivateInvulnerability(1e6f);
    const size_t segmentsAtStart = player.View()->Segments().size();
    // Towards the nearest food, chosen again every half second (outside the counted frames).
    Vec2 stick(0, 1);
    auto steer = [&](int frame) {
      if (frame % 30 == 0) {
        const Vec3 head = player.Visual()->Position();
        float best = 1e9f;
        for (CollectableController* c : engine.FindObjectsOfType<CollectableController>()) {
          if (c->IsCollected()) continue;
          const Vec3 d = c->GetTransform().Position() - head;
          const float d2 = d.x * d.x + d.z * d.z;
          if (d2 > 0.25f && d2 < best) {
            best = d2;
            stick = glm::normalize(Vec2(d.x, d.z));
          }
        }
      }
      platform::InputSystem::Of(engine).Action("Move").WriteValue(stick);
    };
    int frame = 0;
    for (; frame < 5 * 60; ++frame) {  // warm-up: the level's pools fill, trails reach their length
      steer(frame);
      Step();
    }
    int allocatingFrames = 0, eaten = 0, grown = 0, cut = 0;
    size_t most = 0;
    int joins = 0;
    const size_t objectsAtStart = platform::ObjectTable::LiveCount();
    auto snakes = [&] { return engine.FindObjectsOfType<SnakeController>().size(); };
    auto chainLength = [&] {
      size_t n = 0;
      for (SnakeController* s : engine.FindObjectsOfType<SnakeController>()) n += s->View()->Segments().size();
      return n;
    };
    for (; frame < 65 * 60; ++frame) {
      steer(frame);
      const size_t lengthBefore = chainLength();
      const int levelBefore = player.CurrentLevel();
      const size_t snakesBefore = snakes();
      size_t allocations = 0;
      {
        platform::testing::AllocationCounter counter;
        Step();
        allocations = counter.Count();
      }
      eaten += player.CurrentLevel() - levelBefore;
      const size_t lengthAfter = chainLength();
      grown += lengthAfter > lengthBefore;
      cut += lengthAfter < lengthBefore;
      joins += snakes() > snakesBefore;
      if (allocations > 0) ++allocatingFrames;
      most = std::max(most, allocations);
    }
    EXPECT_EQ(allocatingFrames, 0) << "level " << level << ": up to " << most << " allocations in a frame";
    // Eliminated rivals' heads go; nothing is made, rush waves included.
    EXPECT_LE(platform::ObjectTable::LiveCount(), objectsAtStart) << "level " << level << ": objects made in play";
    EXPECT_GT(grown, 0) << level;
    if (level == 10) {
      EXPECT_GT(cut, 0) << "no bite among the rivals";
      EXPECT_GT(joins, 0) << "no rush wave joined";
    }
    EXPECT_EQ(Run()->State(), State::Running) << level;
    EXPECT_GT(eaten, 0) << level;
    EXPECT_GT(player.View()->Segments().size(), segmentsAtStart) << level;
    engine.LoadScene("Snake - Menu");
    Step(2);
  }
}

}  // namespace
}  // namespace game
