// Rush waves in the later levels: each wave fires once at its growth level, snakes too
// near the player are moved away first, and nothing fires once the level has ended.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/SnakeRushTrigger.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/testing/GameTestFixture.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;

class RushTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootMenu();
    Record().CurrentLevel = 8;
    PlayToRunning();
    auto* trigger = engine.FindObjectOfType<SnakeRushTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->_rushLevels.size(), 2u);
    wave1 = trigger->_rushLevels[0].Objects.at(0).Get();
    wave2 = trigger->_rushLevels[1].Objects.at(0).Get();
    title = dynamic_cast<GameplayUI&>(*Run()->Hud())._snakeRushTitle.Get();
    ASSERT_TRUE(wave1 && wave2 && title);
  }
  SnakeLevelSystem& Growth() { return *dynamic_cast<SnakeController&>(*Run()->Player()).LevelSystem(); }

  platform::SceneObject* wave1 = nullptr;
  platform::SceneObject* wave2 = nullptr;
  platform::SceneObject* title = nullptr;
};

TEST_F(RushTest, AJumpPastTwoWavesReleasesTheFirstAndTheNextChangeTheSecond) {
  EXPECT_FALSE(wave1->ActiveSelf());
  EXPECT_FALSE(title->ActiveSelf());
  Growth().SetLevel(25);
  Step();
  EXPECT_TRUE(wave1->ActiveSelf());
  EXPECT_FALSE(wave2->ActiveSelf());
  EXPECT_TRUE(title->ActiveSelf());
  Growth().SetLevel(26);
  Step();
  EXPECT_TRUE(wave1->ActiveSelf());  // a fired wave stays in the level
  EXPECT_TRUE(wave2->ActiveSelf());
  EXPECT_FALSE(Run()->Player()->Stopped());
}

TEST_F(RushTest, ARushedSnakeTooNearThePlayerIsMovedAwayWithoutVelocity) {
  platform::Transform& player = *Run()->Player()->Transform();
  platform::Transform& rusher = *wave1->GetTransform().GetChild(0);
  rusher.SetPosition(player.Position() + platform::Vec3(3, 0.25f, 0));
  Growth().SetLevel(10);
  const platform::Vec3 moved = rusher.Position();
  platform::Vec3 flat = moved - player.Position();
  flat.y = 0;
  EXPECT_GE(glm::length(flat), 6.0f - 1e-3f);
  EXPECT_LE(glm::length(flat), 16.0f + 1e-3f);
  EXPECT_FLOAT_EQ(moved.y, player.Position().y + 0.25f);
}

// The waves' snakes are made with the level, switched off: a snake moved away as its
// wave joins brings its head and chain to where it was moved, and the wave makes no segment.
TEST_F(RushTest, AWaveMadeWithTheLevelJoinsWhereItsSnakesWereMoved) {
  SnakeController& rusher = *wave1->GetTransform().GetChild(0)->Owner().GetComponent<SnakeController>();
  ASSERT_NE(rusher.View(), nullptr);
  ASSERT_NE(rusher.View()->Head(), nullptr);
  // Heads, chains and pooled spares, switched off ones included (what they eat flies in too).
  auto segmentsInWave = [&] {
    std::vector<SnakeSegmentController*> all;
    wave1->GetComponentsInChildren<SnakeSegmentController>(all, true);
    return all.size();
  };
  const size_t made = segmentsInWave();
  platform::Transform& player = *Run()->Player()->Transform();
  rusher.GetTransform().SetPosition(player.Position() + platform::Vec3(3, 0, 0));
  Growth().SetLevel(10);
  const platform::Vec3 moved = rusher.GetTransform().Position();
  Step(5);
  EXPECT_LT(glm::distance(rusher.View()->Head()->GetTransform().Position(), moved), 1.5f);
  EXPECT_GE(rusher.View()->Segments().size(), 3u);  // at least two body segments and the tail
  EXPECT_EQ(segmentsInWave(), made);
}

TEST_F(RushTest, NothingIsReleasedOnceTheLevelHasEnded) {
  TimeCounter::Instance()->Pause();
  Run()->EndWithCause(eLOSE_CAUSE::COLLISION_WAGON);
  Step();
  Growth().SetLevel(30);
  StepSeconds(1);
  EXPECT_FALSE(wave1->ActiveSelf());
  EXPECT_FALSE(title->ActiveSelf());
  EXPECT_TRUE(TimeCounter::Instance()->IsPaused());  // the countdown stays as the end left it
  EXPECT_TRUE(Run()->Player()->Stopped());
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Lost; }));
}

TEST_F(RushTest, ARushNeverResumesACountdownItDidNotPause) {
  TimeCounter::Instance()->Pause();
  Growth().SetLevel(10);
  Growth().SetLevel(20);
  Step();
  EXPECT_TRUE(wave2->ActiveSelf());
  EXPECT_TRUE(TimeCounter::Instance()->IsPaused());
}

}  // namespace
}  // namespace game
