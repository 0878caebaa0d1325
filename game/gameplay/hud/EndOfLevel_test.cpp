// The HUD's end-of-level panels, the coin count-out and the "end_game" texts, driven
// through the frame loop with the real scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "framework/services/telemetry/BiGameEventModel.h"
#include "game/GameComponents.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/LoseMenu.h"
#include "game/gameplay/hud/MenuRewardCoinsAnimator.h"
#include "game/gameplay/hud/ObjectivesWidget.h"
#include "game/gameplay/hud/WinMenu.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakePortraitRenderer.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/media/Animator.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/text/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;

// Starts each test in the menu on a portrait screen of fixed size; a test that needs a level calls
// PlayToRunning itself.
class EndOfLevelTest : public testing::GameTest {
 protected:
  void SetUp() override {
    // Set before any scene loads, so that the layout, and with it the click positions, are worked
    // out for this size.
    platform::Screen::Set(1080, 1920, 160);
    GameTest::SetUp();
    engine.LoadScene("Snake - Menu");
    Step();
  }
  // Presses and releases over the button's centre through the input system; false when
  // the button is not on the screen.
  bool Click(platform::ui::Button* button) {
    if (!button || !button->Owner().ActiveInHierarchy()) return false;
    platform::Vec3 corners[4];
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre. The cast is
    // unchecked and needs a button placed by a RectTransform.
    static_cast<platform::ui::RectTransform&>(button->GetTransform()).GetWorldCorners(corners);
    const platform::Vec2 at =
        platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    platform::InputSystem& input = platform::InputSystem::Of(engine);
    // Press and release go into separate frames, so that the UI sees one after the other. A result
    // of true means the pointer was sent, not that the button reacted.
    input.InjectPointer({0, platform::PointerPhase::Down, at});
    Step();
    input.InjectPointer({0, platform::PointerPhase::Up, at});
    Step();
    return true;
  }

  // The screen size outlives the test, so it is put back for the tests that run after it.
  void TearDown() override { platform::Screen::ResetToDefaults(); }

};

TEST_F(EndOfLevelTest, ObjectivesCountDownAsIconsLand) {
  PlayToRunning();
  ObjectivesWidget* widget = dynamic_cast<ObjectivesWidget*>(Run()->_objectivesWidget.Get());
  ASSERT_NE(widget, nullptr);
  const ObjectiveModel first = Run()->Objectives().at(0);
  // The row pointer is kept over the following frames and read again, so the widget must update
  // its rows in place.
  const ObjectivesWidget::Row* row = widget->RowOf(first.ElementNumber);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->counter, "x" + std::to_string(first.ElementCount));
  EXPECT_EQ(row->progress, 0);

  Collect(first.ElementNumber);
  EXPECT_EQ(row->counter, "x" + std::to_string(first.ElementCount));  // still in the air
  // At 0.5 s the icon is still flying; with the next 0.7 s the total is 1.2 s, just past the 1.1 s
  // it needs.
  StepSeconds(0.5f);
  EXPECT_EQ(row->counter, "x" + std::to_string(first.ElementCount));
  StepSeconds(0.7f);  // landed after appear + move (1.1 s, unscaled)
  EXPECT_EQ(row->counter, "x" + std::to_string(first.ElementCount - 1));
  // The bar shows the share already collected: one of five would give 0.2. The row stays
  // incomplete only if the objective asks for more than one element.
  EXPECT_FLOAT_EQ(row->progress, 1.0f / static_cast<float>(first.ElementCount));
  EXPECT_FALSE(row->completed);
}

TEST_F(EndOfLevelTest, TheLevelScenesJoystickTurnsADragIntoMove) {
  PlayToRunning();
  platform::InputSystem& input = platform::InputSystem::Of(engine);
  auto pointer = [&](platform::PointerPhase phase, platform::Vec2 p) {
    input.InjectPointer({0, phase, p});
    Step();
  };
  pointer(platform::PointerPhase::Down, {540, 500});
  // The finger moves 260 pixels to the right at a constant height, one frame per point, so x must
  // grow while y stays at zero.
  for (float x : {560.f, 600.f, 700.f, 800.f}) pointer(platform::PointerPhase::Move, {x, 500});
  const platform::Vec2 move = input.Action("Move").ReadValue();
  EXPECT_GT(move.x, 0.5f);
  EXPECT_NEAR(move.y, 0, 1e-3);
  // The stick's deflection is limited to length 1; the small excess allows for rounding.
  EXPECT_LE(std::hypot(move.x, move.y), 1.0001f);
  pointer(platform::PointerPhase::Up, {800, 500});
  EXPECT_EQ(input.Action("Move").ReadValue(), platform::Vec2(0));
}

TEST(ObjectivesProgress, BarsFillAndAStartOfZeroOrLessShowsFull) {
  const struct {
    int start, count;
    // With a start of 4 and 1 left, (4 - 1) / 4 gives 0.75. A count of -2 would give 1.5 and is
    // held at 1. A start of zero or less cannot be divided by and shows full whatever the count,
    // as {0, 5} does.
    float expected;
  } cases[] = {{4, 4, 0}, {4, 1, 0.75f}, {4, 0, 1}, {4, -2, 1}, {0, 0, 1}, {-3, 0, 1}, {0, 5, 1}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ObjectivesWidget::Progress(c.start, c.count), c.expected) << c.start << " " << c.count;
}

TEST(MenuRewardCoins, StepsPerBatch) {
  // The pairs 99 and 100, and 999 and 1000, pin the places where the step changes, so that large
  // rewards do not need one icon per coin.
  const std::pair<int, int> cases[] = {{1, 1}, {99, 1}, {100, 10}, {999, 10}, {1000, 100}, {25000, 1000}};
  for (auto [target, step] : cases) EXPECT_EQ(MenuRewardCoinsAnimator::StepFor(target), step) << target;
}

TEST_F(EndOfLevelTest, CountOutCreditsTheTargetOnceSkippedOrNot) {
  PlayToRunning();
  // Both passes share one level. The purse is read again in each, because the first has already
  // added its 30 coins.
  for (bool skip : {false, true}) {
    // Only the coin target is given, so the texts are read from the animator itself rather than
    // from labels.
    MenuRewardCoinsAnimator countOut(*Run(), {nullptr, nullptr, Run()->UI()->TargetForCoins(), nullptr, nullptr});
    const int before = Record().Coins;
    // The target is 30 with 5 already shown, so the snake's level starts at 30 - 5 = 25. At the
    // end the reward reads 30 and the level 0.
    countOut.Configure(30, 5, before);
    EXPECT_EQ(countOut.RewardCoinsText(), "5");
    EXPECT_EQ(countOut.SnakeLevelText(), "lvl.25");
    countOut.RestartAnimation();
    ASSERT_TRUE(countOut.IsPlaying());
    // Chosen to fall in the middle of the flight: the bounds below fail if nothing or everything
    // has been credited by now.
    StepSeconds(1.3f);  // some icons landed, others are in the air or not launched
    const int midway = Record().Coins - before;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 30);
    if (skip) {
      // Skipping credits the whole remainder at once. A second skip finds nothing playing and
      // returns false.
      EXPECT_TRUE(countOut.TrySkipToEnd());
      EXPECT_FALSE(countOut.IsPlaying());
      EXPECT_EQ(Record().Coins, before + 30);
      EXPECT_EQ(countOut.RewardCoinsText(), "30");
      EXPECT_FALSE(countOut.TrySkipToEnd());
    }
    // After a skip, icons may still be flying. They must land without paying, or the purse would
    // pass before + 30.
    StepSeconds(5);  // every icon still in the air lands
    EXPECT_EQ(UIElementMover::Instance()->PendingElements(), 0);
    EXPECT_EQ(Record().Coins, before + 30) << (skip ? "skipped" : "played out");
    EXPECT_EQ(countOut.SnakeLevelText(), "lvl.0");
  }
}

TEST_F(EndOfLevelTest, AShortPurseSeesTheCountOutAtOnceAndGoesBackToTheMenu) {
  PlayToRunning();
  // The 100 coins and the level's 7 make 107, well below the continue price of 900, so no retry
  // may be offered.
  Record().Coins = 100;
  Record().PendingCoins = 7;
  // Nearly empties the countdown, so that the level is lost by its own rules and the panel comes
  // up the usual way.
  TimeCounter::Instance()->CurrentTime = 0.2f;
  GameplayUI* ui = Run()->UI();
  LoseMenu* lose = ui->_loseMenu.Get();
  ASSERT_TRUE(RunUntil([&] { return ui->IsLoseMenuShown(); }, 5));
  EXPECT_FALSE(ui->IsRetryOffered());
  EXPECT_TRUE(lose->IsFinishShown());
  EXPECT_FALSE(lose->_retryContainer->ActiveInHierarchy());
  EXPECT_TRUE(lose->_finishContainer->ActiveInHierarchy());
  EXPECT_EQ(Record().Coins, 107);  // the level's coins went into the purse
  EXPECT_EQ(Record().PendingCoins, 0);
  EXPECT_EQ(ui->CoinsCounterText(), "100");  // the counter showed the purse when the panel came up
  lose->OnRetry();  // cannot pay: nothing happens
  EXPECT_EQ(Run()->State(), State::Lost);
  EXPECT_EQ(Record().Coins, 107);
  // Kept as a number, because it is needed again at the end, when the level and its player are
  // gone.
  const int snakeLevel = Run()->Player()->CurrentLevel();
  // If the count-out is not playing, there is nothing to cut short, and the press after this block
  // is the one that leaves.
  if (lose->CoinsAnimator().IsPlaying()) {
    ASSERT_TRUE(Click(lose->GoToMenuButton()));  // the first press ends the count-out
    EXPECT_TRUE(ui->IsLoseMenuShown());
    EXPECT_EQ(Record().Coins, 107 + snakeLevel);
  }
  ASSERT_TRUE(Click(lose->GoToMenuButton()));
  ASSERT_TRUE(RunUntil([&] { return !ui->IsLoseMenuShown(); }, 2));
  EXPECT_TRUE(RunUntil([&] { return engine.GetScene("Snake - Menu") != nullptr; }, 5));
  EXPECT_EQ(Record().Coins, 107 + snakeLevel) << "the snake's level is credited once, landed or not";
}

TEST_F(EndOfLevelTest, APaidContinueTakesThePriceWhenThePanelHasHiddenAndResumesOnce) {
  // The first purse is exactly the price and must be enough; the second leaves 100 coins over.
  for (int purse : {900, 1000}) {
    PlayToRunning();
    Record().Coins = purse;
    TimeCounter::Instance()->CurrentTime = 0.2f;
    GameplayUI* ui = Run()->UI();
    LoseMenu* lose = ui->_loseMenu.Get();
    ASSERT_TRUE(RunUntil([&] { return ui->IsLoseMenuShown(); }, 5));
    ASSERT_TRUE(ui->IsRetryOffered()) << purse;
    EXPECT_EQ(ui->CoinsCounterText(), std::to_string(purse)) << "the purse while the panel is up";
    EXPECT_EQ(lose->ContinuePrice(), 900);
    EXPECT_EQ(lose->_retryCoinsText->GetText(), "900");
    EXPECT_TRUE(lose->_retryButton->Interactable());
    EXPECT_TRUE(lose->_retryContainer->ActiveInHierarchy());
    EXPECT_FALSE(lose->_finishContainer->ActiveInHierarchy());
    ASSERT_TRUE(Click(lose->_retryButton.Get()));
    EXPECT_EQ(Record().Coins, purse) << "the price is taken when the panel has hidden";
    // RunUntil stops once the panel has hidden, so the payment, the running state and the counter
    // must all have changed by then.
    ASSERT_TRUE(RunUntil([&] { return !ui->IsLoseMenuShown(); }, 2));
    EXPECT_EQ(Record().Coins, purse - 900);
    EXPECT_EQ(Run()->State(), State::Running);
    EXPECT_EQ(ui->CoinsCounterText(), std::to_string(Record().PendingCoins)) << "the level's coins again";
    EXPECT_FALSE(lose->Owner().ActiveInHierarchy());
    // A second charge would bring the purse below purse - 900; the second stepped next also gives
    // a delayed one time to show.
    lose->OnRetry();  // single use: the panel is gone
    StepSeconds(1);
    EXPECT_EQ(Record().Coins, purse - 900);
    EXPECT_NEAR(ui->HudAlpha(), 1, 1e-4);
    // Returns to the menu so that the next purse starts with a new level.
    Shell().GoToMenu();
    ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - Menu") != nullptr; }, 5));
  }
}

TEST_F(EndOfLevelTest, ThePriceIsCheckedAgainAtTheButton) {
  PlayToRunning();
  // Enough for the offer at 900. The purse then drops to 899, one coin short, while the panel is
  // open.
  Record().Coins = 950;
  TimeCounter::Instance()->CurrentTime = 0.2f;
  GameplayUI* ui = Run()->UI();
  LoseMenu* lose = ui->_loseMenu.Get();
  ASSERT_TRUE(RunUntil([&] { return ui->IsLoseMenuShown(); }, 5));
  ASSERT_TRUE(ui->IsRetryOffered());
  Record().Coins = 899;  // spent elsewhere while the offer was up
  // The refused attempt itself disables the button and recolours the price, so the player sees why
  // nothing happens.
  lose->OnRetry();
  EXPECT_FALSE(lose->_retryButton->Interactable());
  EXPECT_EQ(lose->_retryCoinsText->color, lose->_continueTextDisabledColor);
  // Gives a late charge or resume time to show itself before the state is checked.
  StepSeconds(1);
  EXPECT_TRUE(ui->IsLoseMenuShown());
  EXPECT_EQ(Run()->State(), State::Lost);
  EXPECT_EQ(Record().Coins, 899);
  // Declining shows the finish view and the count-out at once.
  ASSERT_TRUE(Click(lose->_finishButton.Get()));
  EXPECT_TRUE(lose->IsFinishShown());
  EXPECT_TRUE(lose->_finishContainer->ActiveInHierarchy());
}

TEST_F(EndOfLevelTest, TheWinPanelMovesThePurseCountsTheSnakeLevelOutAndLeavesOnTheSecondPress) {
  PlayToRunning();
  Record().PendingCoins = 40;
  const int coins = Record().Coins;
  // Read before the win, as the record may already name the next level when the panel appears.
  const int level = Record().CurrentLevel;
  GameplayUI* ui = Run()->UI();
  WinMenu* win = ui->_winMenu.Get();
  ASSERT_FALSE(win->Owner().ActiveInHierarchy());
  SnakePortraitRenderer* portrait = SnakePortraitRenderer::Instance();
  ASSERT_NE(portrait, nullptr);
  EXPECT_FALSE(portrait->IsShown());
  EXPECT_FALSE(portrait->_snake->ActiveSelf());
  auto* snake = dynamic_cast<SnakeController*>(Run()->Player());
  // The level can be set only through the concrete snake's level system, so both the cast and that
  // system must be there.
  ASSERT_TRUE(snake && snake->LevelSystem());
  // Thirty coins make the count-out long enough to be caught halfway after 1.3 s.
  snake->LevelSystem()->SetLevel(30);
  const int snakeLevel = Run()->Player()->CurrentLevel();
  ASSERT_EQ(snakeLevel, 30);
  CollectAllObjectives();
  ASSERT_TRUE(RunUntil([&] { return ui->IsWinMenuShown(); }, 5));
  EXPECT_EQ(Record().Coins, coins + 40);
  EXPECT_EQ(Record().PendingCoins, 0);
  EXPECT_EQ(win->_gameLevelText->GetText(), std::to_string(level));  // the level won, not the next one
  // The panel shows the portrait snake with its mouth moving.
  EXPECT_TRUE(portrait->IsShown());
  EXPECT_TRUE(portrait->_snake->ActiveSelf());
  // The head's animator gets one frame to enter its state after the portrait is shown.
  Step();
  EXPECT_EQ(portrait->_headAnimator->CurrentStateName(), "Eating");
  EXPECT_FALSE(win->CoinsAnimator().IsPlaying()) << "the count-out waits for the show state";
  ASSERT_TRUE(RunUntil([&] { return win->CoinsAnimator().IsPlaying(); }, 2));
  StepSeconds(1.3f);
  // The 40 pending coins were moved when the panel came up, so they are taken off to leave what
  // the count-out has paid so far.
  const int midway = Record().Coins - coins - 40;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, snakeLevel);
  EXPECT_EQ(win->_gameCoinsAmount->GetText(), platform::Culture::Current().FormatInteger(Record().Coins));

  // The first press pays the rest of the snake's level and keeps the panel open; the second one
  // below leaves.
  ASSERT_TRUE(Click(win->GoToMenuButton()));  // ends the count-out, stays
  EXPECT_EQ(Record().Coins, coins + 40 + snakeLevel);
  EXPECT_EQ(win->_snakeLevelText->GetText(), "lvl.0");
  StepSeconds(1);
  EXPECT_TRUE(ui->IsWinMenuShown());
  ASSERT_TRUE(Click(win->GoToMenuButton()));
  ASSERT_TRUE(RunUntil([&] { return !ui->IsWinMenuShown(); }, 2));
  EXPECT_EQ(Record().Coins, coins + 40 + snakeLevel) << "icons still in the air credit nothing more";
  EXPECT_TRUE(RunUntil([&] { return engine.GetScene("Snake - Menu") != nullptr; }, 5));
}

TEST_F(EndOfLevelTest, RetryLevelIsRefusedWhenNoLifeCanBeSpent) {
  PlayToRunning();
  Record().CurrentLevel = 2;
  Record().CurrentWinStreak = 2;
  // Without a life the request must fail before it changes anything: the streak and the pending
  // coins keep their values.
  Record().Lives = 0;
  Record().PendingCoins = 4;
  EXPECT_FALSE(Run()->UI()->RetryLevel());
  EXPECT_EQ(Record().CurrentWinStreak, 2);
  EXPECT_EQ(Record().PendingCoins, 4);
  // Level 1 costs no life.
  Record().CurrentLevel = 1;
  // Still with no lives, the retry now goes through, and the streak and the level's coins are
  // given up.
  EXPECT_TRUE(Run()->UI()->RetryLevel());
  EXPECT_EQ(Record().CurrentWinStreak, 0);
  EXPECT_EQ(Record().PendingCoins, 0);
}

TEST(EndGameEvent, ExactTextsWithInvariantMachineNumbers) {
  const std::string culture(platform::Culture::Current().Name());
  // German writes decimals with a comma, so the points in 0.2 and 123.5 below show that the event
  // ignores the current culture.
  ASSERT_TRUE(platform::Culture::SetCurrent("de-DE"));
  LevelStatistics s;
  s.levelId = "1";
  s.ordinal = 1;
  s.levelTime = 180;
  s.initialObjectives = {{"Apple", 5}};
  s.winsteakTier = 2;
  s.pregameBoosters = {"SpeedBoost"};
  s.endReason = 2;
  s.timeLeft = 41;
  s.objectivesLeft = 0.2f;
  s.levelDuration = 139;
  // This is 2147483648, one more than a signed 32-bit integer can hold. The end, 139 s later, is
  // 2147483787, and both must arrive unchanged.
  s.startTime = int64_t{1} << 31;  // past 2038
  s.endTime = s.startTime + 139;
  s.distanceTraveled = 123.5f;
  framework::BiGameEventModel e;
  s.FillEndGameEvent(e);
  // Restored before the checks, because a failing ASSERT leaves the test and would otherwise pass
  // the German culture on to later tests.
  platform::Culture::SetCurrent(culture);
  EXPECT_EQ(e.event_name, "end_game");
  ASSERT_EQ(e.event_params.size(), 3u);
  // The objectives are JSON text inside a JSON string, hence the escaped quotes, and the numbers
  // are sent as strings too.
  EXPECT_EQ(e.event_params[0],
            R"({"level_id":"1","ordinal":"1","starting_time":"180","level_objectives":"{\"Apple\":5}"})");
  EXPECT_EQ(e.event_params[1], R"({"winsteak_tier":"2","pgb":"[\"SpeedBoost\"]","igb":"{}","egb":"0"})");
  EXPECT_EQ(e.event_params[2],
            R"({"end_reason":"2","end_reason_detail":"COLLISION_WAGON","time_left":"41","objectives_left":"0.2",)"
            R"("level_duration":"139","distance_traveled":"123.5"})");
  EXPECT_EQ(e.event_values, (std::vector<double>{2147483648.0, 2147483787.0}));

  s.endReason = 7;
  // Fills the same event again, so the old parameters must be replaced and not appended to. Reason
  // 7 has no name, and its number stands in as the detail.
  s.FillEndGameEvent(e);
  EXPECT_EQ(nlohmann::json::parse(e.event_params[2])["end_reason_detail"], "7");
}

}  // namespace
}  // namespace game
