// The permanent upgrades' prices and their effect on the player's snake, and rivals'
// growth on their own timer, through the frame loop.
#include "game/gameplay/snake/SnakeUpgradeSystem.h"

#include <gtest/gtest.h>

#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/snake/SnakeAutoLevelUp.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakePlayerComponent.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// Gives each test a shell with an in-memory record and one upgrade system. Tests set the bought
// levels straight in the record, then build snakes or ask for prices.
class UpgradeTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    // Put in place before GameSystem is added, so that the preferences it finds are already the
    // empty in-memory ones.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    Make("Shell").AddComponent<GameSystem>();
    upgrades = &Make("Upgrades").AddComponent<SnakeUpgradeSystem>();
  }
  PlayerModel& Record() { return GameSystem::Instance()->RecordService().RecordForTests(); }
  // A snake as a level template builds it: the growth system first, then the controller.
  SnakeController& MakeSnake(bool player, float speed) {
    // The batch holds creation back until EndBatch, so the speed set below is already there when
    // the player's snake applies its upgrade. Without it the bought gain would be worked out on
    // the controller's default speed and then overwritten.
    engine.BeginBatch();
    platform::SceneObject& o = Make(player ? "Player" : "Rival");
    o.AddComponent<SnakeLevelSystem>();
    if (player) o.AddComponent<SnakePlayerComponent>();
    auto& snake = o.AddComponent<SnakeController>();
    snake.speed = speed;
    engine.EndBatch();
    return snake;
  }

  SnakeUpgradeSystem* upgrades = nullptr;
};

TEST_F(UpgradeTest, PricesFollowTheCurrentLevelsOrTheAskedOne) {
  EXPECT_TRUE(upgrades->Owner().IsPersistent());
  struct Row {
    int current, level, speed, power;
  };
  // Each row holds the prices of the level after the current one: at 2 the next is 3, giving 100 +
  // 75 = 175, 250 + 225 = 475 and 500 + 150 = 650.
  for (Row r : {Row{1, 150, 400, 600}, Row{2, 175, 475, 650}, Row{5, 250, 700, 800}}) {
    Record().InitialLevel = Record().InitialSpeed = Record().InitialPower = r.current;
    EXPECT_EQ(upgrades->GetInitialLevelUpgradeCost(), r.level) << r.current;
    EXPECT_EQ(upgrades->GetInitialSpeedUpgradeCost(), r.speed) << r.current;
    EXPECT_EQ(upgrades->GetInitialPowerUpgradeCost(), r.power) << r.current;
    // A level asked for directly ignores the current ones.
    EXPECT_EQ(upgrades->GetInitialLevelUpgradeCost(3), 175);
    EXPECT_EQ(upgrades->GetInitialSpeedUpgradeCost(3), 475);
    EXPECT_EQ(upgrades->GetInitialPowerUpgradeCost(3), 650);
  }
  Record().InitialSpeed = 10;
  Record().InitialPower = 5;
  EXPECT_DOUBLE_EQ(upgrades->GetCurrentInitialSpeedValue(), 0.1);
  EXPECT_DOUBLE_EQ(upgrades->GetCurrentInitialPowerValue(), 2.0);  // whole-number halving
  EXPECT_EQ(upgrades->GetCurrentInitialSpeedLevel(), 10);

  // A second keeper destroys its own object.
  auto& second = Make("Upgrades 2").AddComponent<SnakeUpgradeSystem>();
  // The second object is gone only after a frame has run, so the count below has to wait for it.
  Step();
  EXPECT_EQ(SnakeUpgradeSystem::Instance(), upgrades);
  EXPECT_EQ(engine.FindObjectsOfType<SnakeUpgradeSystem>().size(), 1u);
  (void)second;
}

TEST_F(UpgradeTest, ThePlayersSnakeStartsWithTheBoughtLevelAndSpeedRivalsDoNot) {
  struct Row {
    int initialLevel, initialSpeed, startLevel;
    float speed;
  };
  // A bought level of 0 still starts the snake at 1, while 7 starts it at 7. Speed level 20 is a
  // gain of 0.2, so 5 becomes 5 * 1.2 = 6.
  for (Row r : {Row{0, 0, 1, 5}, Row{1, 10, 1, 5.5f}, Row{7, 20, 7, 6}}) {
    Record().InitialLevel = r.initialLevel;
    Record().InitialSpeed = r.initialSpeed;
    SnakeController& player = MakeSnake(true, 5);
    SnakeController& rival = MakeSnake(false, 5);
    EXPECT_EQ(player.GetComponent<SnakeLevelSystem>()->InitialLevel(), r.startLevel) << r.initialLevel;
    EXPECT_NEAR(player.speed, r.speed, 1e-5f) << r.initialSpeed;
    EXPECT_EQ(rival.GetComponent<SnakeLevelSystem>()->InitialLevel(), 0);
    EXPECT_EQ(rival.speed, 5);
    platform::Destroy(player.Owner());
    platform::Destroy(rival.Owner());
    // Lets both destroyed snakes go before the next row builds its own pair.
    Step();
  }
}

TEST_F(UpgradeTest, RivalsGrowOnTheirTimerUntilDisabled) {
  SnakeController& rival = MakeSnake(false, 5);
  SnakeLevelSystem& growth = *rival.GetComponent<SnakeLevelSystem>();
  Step(3);  // the snake settles at its initial level
  const int start = growth.CurrentLevel();

  auto& auto1 = rival.Owner().AddComponent<SnakeAutoLevelUp>();
  ASSERT_TRUE(auto1.IsRunning());  // waiting 5 to 10 s
  // Just short of the shortest wait of 5 s, so no random choice of interval can have added a level
  // yet.
  StepSeconds(4.9f);
  EXPECT_EQ(growth.CurrentLevel(), start);
  // New bounds take effect with the next enabling, which starts a fresh wait.
  auto1._minimumIntervalSeconds = 1;
  auto1._maximumIntervalSeconds = 2;
  auto1.SetEnabled(false);
  auto1.SetEnabled(true);
  // Below the new minimum of 1 s. Had the old wait carried on, its 4.9 s plus this would have
  // reached 5.85 s and could have ended here.
  StepSeconds(0.95f);
  EXPECT_EQ(growth.CurrentLevel(), start);
  // Brings the fresh wait to 2.05 s, past the longest interval of 2 s, so it must have ended.
  StepSeconds(1.1f);
  EXPECT_EQ(growth.CurrentLevel(), start + 1);

  // Bounds at 0: a level every 0.1 s.
  auto1._minimumIntervalSeconds = auto1._maximumIntervalSeconds = 0;
  auto1.SetEnabled(false);
  EXPECT_FALSE(auto1.IsRunning());
  auto1.SetEnabled(true);
  const int before = growth.CurrentLevel();
  // About ten waits of 0.1 s fit in; the tolerance of 1 allows for waits that end on frame
  // boundaries.
  StepSeconds(1.02f);
  EXPECT_NEAR(growth.CurrentLevel() - before, 10, 1);

  auto1.SetEnabled(false);
  const int stopped = growth.CurrentLevel();
  StepSeconds(1);
  EXPECT_EQ(growth.CurrentLevel(), stopped);
}

// The object has no SnakeLevelSystem, so there is nothing to raise and the timer must not run.
TEST_F(UpgradeTest, ASnakeWithoutAGrowthSystemNeverStartsGrowing) {
  auto& lone = Make("Prop").AddComponent<SnakeAutoLevelUp>();
  EXPECT_FALSE(lone.IsRunning());
}

}  // namespace
}  // namespace game
