// The collect streak in a running level: bites counted in a sliding window, a combo paid
// out as flying coins, a streak's speed and its capped time, and only real collections of
// the player's own snake counted.
#include <gtest/gtest.h>

#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/hud/StreakSystemToUI.h"
#include "game/gameplay/services/StreakSystem.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

class StreakTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootMenu();
    PlayToRunning();
    streak = StreakSystem::Instance();
    ASSERT_NE(streak, nullptr);
    view = streak->Owner().GetComponent<StreakSystemToUI>();
    ASSERT_NE(view, nullptr);
  }
  void Bites(int n, int minimumMilestone = 0) {
    for (int i = 0; i < n; ++i) streak->RegisterAnimalsEaten(minimumMilestone + 1);
  }
  SnakeController& Snake() { return dynamic_cast<SnakeController&>(*Run()->Player()); }

  StreakSystem* streak = nullptr;
  StreakSystemToUI* view = nullptr;
};

TEST_F(StreakTest, ABiteCountsByItsMinimumMilestone) {
  const struct {
    int milestone;
    int counted;
  } cases[] = {{-1, 0}, {0, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {9, 4}};
  for (const auto& c : cases) {
    const int before = streak->AnimalsInWindow();
    Bites(1, c.milestone);
    EXPECT_EQ(streak->AnimalsInWindow() - before, c.counted) << "milestone " << c.milestone;
  }
}

TEST_F(StreakTest, AComboPaysItsLastCountAsCoinsWhenTheStreakStarts) {
  const int pending = Record().PendingCoins;
  Bites(5);
  EXPECT_TRUE(streak->IsComboActive());
  EXPECT_TRUE(view->_container->ActiveSelf());
  EXPECT_EQ(view->_lblCombo->GetText(), "Combo x5!");
  Bites(4);
  EXPECT_EQ(view->_lblCombo->GetText(), "Combo x9!");
  Bites(1);
  EXPECT_TRUE(streak->IsActive());
  EXPECT_FALSE(streak->IsComboActive());
  EXPECT_FLOAT_EQ(Snake().SpeedMultiplier(), StreakSystemToUI::SPEED_BOOST_MULTIPLIER);
  StepSeconds(3);
  EXPECT_EQ(Record().PendingCoins - pending, 9);  // credited once, as the icons landed
  StepSeconds(3);
  EXPECT_FALSE(streak->IsActive());
  EXPECT_FALSE(view->_container->ActiveSelf());
  EXPECT_EQ(streak->AnimalsInWindow(), 0);  // the end resets the window
  EXPECT_EQ(Record().PendingCoins - pending, 9);
}

TEST_F(StreakTest, AStreakGainsHalfASecondPerBiteUpToTen) {
  Bites(10);
  ASSERT_TRUE(streak->IsActive());
  EXPECT_FLOAT_EQ(streak->RemainingActiveTime(), 5);
  Bites(2);
  EXPECT_FLOAT_EQ(streak->RemainingActiveTime(), 6);
  Bites(20);
  EXPECT_FLOAT_EQ(streak->RemainingActiveTime(), 10);
  StepSeconds(9.5f);
  EXPECT_TRUE(streak->IsActive());
  StepSeconds(1);
  EXPECT_FALSE(streak->IsActive());
}

TEST_F(StreakTest, AComboSurvivesADipShorterThanItsGraceAndTheWindowForgetsOldBites) {
  Bites(3);
  StepSeconds(1.05f);
  Bites(3);  // 6 in the window: a combo at its peak
  ASSERT_TRUE(streak->IsComboActive());
  StepSeconds(streak->_historySeconds - 0.5f);  // the first three leave the window: a dip below 6
  EXPECT_TRUE(streak->IsComboActive());
  Bites(3);  // back at the peak within the grace
  StepSeconds(1);
  EXPECT_TRUE(streak->IsComboActive());
  StepSeconds(streak->_historySeconds + streak->_comboDropGracePeriod + 1);
  EXPECT_FALSE(streak->IsComboActive());
}

TEST_F(StreakTest, OnlyStartedCollectionsOfThePlayersSnakeCount) {
  auto* food = platform::Instantiate(*platform::Resources::Load<platform::Template>("Collectables/Food/Berry"),
                                     {25, 0, 25}, platform::math::Identity());
  ASSERT_NE(food, nullptr);
  Step();
  auto* collectable = food->GetComponent<CollectableController>();
  ASSERT_NE(collectable, nullptr);
  platform::Transform& mouth = *Run()->Player()->Transform();
  EXPECT_TRUE(collectable->Collect(mouth, {}, nullptr));
  EXPECT_FALSE(collectable->Collect(mouth, {}, nullptr));  // already taken: not counted again
  EXPECT_EQ(streak->AnimalsInWindow(), 1);
}

}  // namespace
}  // namespace game
