// The menu's view of the express railway: locked or unlocked from the record, the step and
// season it shows, the bar's easing, and a reached coin step's flight that adds nothing.
#include "game/meta/expressrailway/ExpressRailwayMainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/PlayerModel.h"
#include "game/meta/menus/MainMenu.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/text/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// 2026-03-01T10:00:00Z
const int64_t MARCH_FIRST_TEN = platform::WallClock::UnixSecondsToTicks(1772359200);

class ExpressRailwayMainMenuTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::Culture::SetCurrent("en-US");
    engine.SetWallClockTicks(MARCH_FIRST_TEN);
  }
  void TearDown() override { platform::Culture::SetCurrent(""); }
  void BootAtLevel(int level) {
    PlayerModel record;
    record.CurrentLevel = level;
    record.Save();
    BootMenu();
    Step();
  }
  ExpressRailwayMainMenu& View() { return *ExpressRailwaySystem::Instance()->Owner().GetComponent<ExpressRailwayMainMenu>(); }
  static std::string TextOf(const platform::Ref<platform::ui::Text>& label) { return label->GetText(); }
};

TEST_F(ExpressRailwayMainMenuTest, ShowsTheLockedNoticeUntilLevel19ThenTheSeasonAndItsFirstStep) {
  BootAtLevel(18);
  ASSERT_NE(ExpressRailwaySystem::Instance(), nullptr);
  EXPECT_TRUE(View()._lockedContent->ActiveSelf());
  EXPECT_FALSE(View()._unlockedContent->ActiveSelf());
  EXPECT_EQ(TextOf(View()._lockedLabel), "Unlocks at level 19");

  Record().CurrentLevel = 19;
  BootMenu();
  Step();
  ExpressRailwayMainMenu& view = View();
  EXPECT_FALSE(view._lockedContent->ActiveSelf());
  EXPECT_TRUE(view._unlockedContent->ActiveSelf());
  const ExpressRailwaySystem& railway = *ExpressRailwaySystem::Instance();
  EXPECT_EQ(view._currentSeasonIcon->sprite, railway.GetCurrentElement().Icon);
  EXPECT_EQ(view._prizeIcon->sprite, railway._levels[0].Reward->Icon);
  EXPECT_EQ(TextOf(view._subtitle), railway._levels[0].subtitle);
  EXPECT_EQ(TextOf(view._textProgress), "0/" + std::to_string(railway._levels[0].RequiredObjects));
  EXPECT_EQ(TextOf(view._timeToRenew), "2d 23h");
  EXPECT_FLOAT_EQ(view.Fill(), 0);
}

TEST_F(ExpressRailwayMainMenuTest, TheBarEasesToItsTargetAndFillsUpBeforeItEmptiesForANewStep) {
  BootAtLevel(19);
  ExpressRailwayMainMenu& view = View();
  view.OnExpressProgressChangedInmediate(1, 0, 0, 10);
  view.OnExpressProgressChanged(1, 0.6f, 6, 10);
  EXPECT_EQ(TextOf(view._textProgress), "6/10");
  StepSeconds(0.3f);
  EXPECT_GT(view.Fill(), 0.55f);
  EXPECT_LT(view.Fill(), 0.6f);
  // Below the fill but not below its target: the bar eases down.
  view.OnExpressProgressChanged(1, 0.2f, 2, 10);
  StepSeconds(0.5f);
  EXPECT_NEAR(view.Fill(), 0.2f, 0.01f);
  EXPECT_FALSE(view._upgradingLevel);

  // A target under the fill (a step was reached): up to full, then at once to 0.
  view.OnExpressProgressChangedInmediate(1, 0.5f, 5, 10);
  view._targetProgress = 0.2f;
  view.OnExpressProgressChanged(2, 0.4f, 4, 10);
  EXPECT_TRUE(view._upgradingLevel);
  EXPECT_FLOAT_EQ(view._targetProgress, 1);
  float most = 0;
  for (int i = 0; i < 60 && view._upgradingLevel; ++i) {
    Step();
    most = std::max(most, view.Fill());
  }
  EXPECT_FALSE(view._upgradingLevel);
  EXPECT_GT(most, 0.9f);
  EXPECT_FLOAT_EQ(view.Fill(), 0);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(view.Fill(), 0);

  // Once the menu has settled, the railway's clock and the easing bar allocate nothing.
  StepSeconds(2);
  view.OnExpressProgressChanged(2, 0.5f, 5, 10);
  {
    platform::testing::AllocationCounter counter;
    StepSeconds(0.5f);
    EXPECT_EQ(counter.Count(), 0u);
  }
  EXPECT_NEAR(view.Fill(), 0.5f, 0.01f);
}

TEST_F(ExpressRailwayMainMenuTest, AReachedCoinStepIsCreditedOnceAndItsFlightOnlyShowsIt) {
  BootAtLevel(19);
  ExpressRailwaySystem& railway = *ExpressRailwaySystem::Instance();
  ASSERT_EQ(railway._levels[0].Reward->Type, ExpressRewardAsset::RewardType::COINS);
  MainMenu& menu = *MainMenu::Instance();
  const int before = Record().Coins;
  railway.AddObjects(railway._levels[0].RequiredObjects);
  const int credited = Record().Coins;
  EXPECT_GT(credited, before);
  // The counter shows the coins when the icons have landed, and nothing more is added.
  EXPECT_EQ(menu._coinsCounter->GetText(), platform::Culture::Current().FormatInteger(before));
  StepSeconds(4);
  EXPECT_EQ(Record().Coins, credited);
  EXPECT_EQ(menu._coinsCounter->GetText(), platform::Culture::Current().FormatInteger(credited));
  EXPECT_EQ(Record().ExpressRailway.Level, 2);
  EXPECT_EQ(TextOf(View()._subtitle), railway._levels[1].subtitle);
  PlayerModel saved;
  saved.Load();
  EXPECT_EQ(saved.Coins, credited);
}

}  // namespace
}  // namespace game
