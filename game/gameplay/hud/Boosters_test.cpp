// The boosters in a played level: the bridge and door routine and what it may release,
// the cancellation of running boosters with the level, and the HUD's booster button
// spending through the player record.
#include <gtest/gtest.h>

#include "game/core/IPlayerController.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/boosters/BoosterControllers.h"
#include "game/gameplay/boosters/BridgeDoorController.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/ScreenIndicatorService.h"
#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;

// Each test here starts inside a running level reached through the menu. The accessors dereference
// the run, its player and the countdown directly, so they may be used only while a level is up.
class BoostersTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootMenu();
    PlayToRunning();
  }
  IPlayerController& Player() { return *Run()->Player(); }
  TimeCounter& Countdown() { return *TimeCounter::Instance(); }
  // The cast is to a reference, so a controller of another type throws std::bad_cast and fails the
  // test at once instead of passing a null along.
  BridgeBooster& Bridge() { return dynamic_cast<BridgeBooster&>(BoosterAsset::ControllerOf(IGB_Boosters::BRIDGE)); }
  // Builds a bridge the booster can find by its id, with one child barrier listed for
  // deactivation. The barrier comes back through the reference parameter so that a test can watch
  // it disappear.
  BridgeDoorController& PlaceBridge(platform::SceneObject*& barrier) {
    platform::SceneObject& bridge = engine.CreateObject("Bridge");
    bridge.GetTransform().SetPosition({20, 0, 20});
    barrier = &engine.CreateObject("Barrier", &bridge.GetTransform());
    auto& door = bridge.AddComponent<BridgeDoorController>();
    door.BridgeDoorId = "BRIDGE";
    door._objectsToDeactivate.emplace_back(barrier);
    return door;
  }
};

TEST_F(BoostersTest, ABridgeOpensWhileSnakeAndCountdownWaitAndASecondUseIsRefused) {
  platform::SceneObject* barrier = nullptr;
  PlaceBridge(barrier);
  // The camera is optional: without one its checks are skipped. The target followed before the use
  // is kept so that the end of the routine can be compared with it.
  platform::FollowCamera* camera = engine.FindObjectOfType<platform::FollowCamera>();
  platform::Transform* followed = camera ? camera->follow.Get() : nullptr;

  // No frame is stepped before the checks below, so the stop, the pause and the camera target must
  // all be in place when Use returns.
  Bridge().Use();
  EXPECT_TRUE(Bridge().InUse());
  EXPECT_TRUE(Player().Stopped());
  EXPECT_TRUE(Countdown().IsPaused());
  ASSERT_NE(engine.Find("TempTarget"), nullptr);
  if (camera) {
    EXPECT_EQ(camera->follow.Get(), &engine.Find("TempTarget")->GetTransform());
  }
  Bridge().Use();  // refused while it runs: still one camera target
  // At 1.5 s the barrier is already gone while the snake still waits; the release is checked at
  // 3.5 s in total. Opening and releasing are separate moments of the routine.
  StepSeconds(1.5f);
  EXPECT_FALSE(barrier->ActiveSelf());
  EXPECT_TRUE(Player().Stopped());
  StepSeconds(2);
  EXPECT_FALSE(Bridge().InUse());
  EXPECT_FALSE(Player().Stopped());
  EXPECT_FALSE(Countdown().IsPaused());
  EXPECT_EQ(engine.Find("TempTarget"), nullptr);
  if (camera) {
    EXPECT_EQ(camera->follow.Get(), followed);
  }
}

TEST_F(BoostersTest, ABridgeReleasesOnlyWhatItStoppedAndNothingAfterTheLevelEnded) {
  // No bridge of its id: released at once, but what was stopped before stays stopped.
  Bridge().Use();
  EXPECT_FALSE(Player().Stopped());
  EXPECT_FALSE(Countdown().IsPaused());
  // The test pauses the countdown itself before the use. The booster then finds it paused, and
  // must not resume what it did not pause.
  Countdown().Pause();
  Bridge().Use();
  EXPECT_TRUE(Countdown().IsPaused());
  // Ends the test's own pause, so that the next part begins with a running countdown and a pause
  // found later comes from the booster or the end of the level.
  Countdown().Resume();

  // The level ends during the routine: its end keeps the snake and the countdown still.
  platform::SceneObject* barrier = nullptr;
  PlaceBridge(barrier);
  Bridge().Use();
  // The level ends before the routine has had a frame. The 3.5 s that follow are the time after
  // which the bridge in a level still running has released everything.
  Run()->EndWithCause(eLOSE_CAUSE::COLLISION_WAGON);
  StepSeconds(3.5f);
  EXPECT_EQ(Run()->State(), State::Lost);
  EXPECT_TRUE(Player().Stopped());
  EXPECT_TRUE(Countdown().IsPaused());
  Bridge().Use();  // nothing after the end
  EXPECT_FALSE(Bridge().InUse());
}

TEST_F(BoostersTest, TheCompassPointsAtTheObjectivesCollectablesForFifteenSecondsOfCountdown) {
  ScreenIndicatorService* indicators = ScreenIndicatorService::Instance();
  ASSERT_NE(indicators, nullptr);
  auto& compass = dynamic_cast<CompassBooster&>(BoosterAsset::ControllerOf(IGB_Boosters::COMPASS));
  const ObjectiveModel objective = Run()->Objectives().front();
  // Sixty seconds cover the 18.5 s stepped below: 3 paused, then 14.5 and 1 running.
  Player().ActivateInvulnerability(60);  // no rival ends the level meanwhile
  compass.Use();
  ASSERT_TRUE(indicators->IsActive());
  const auto& entries = indicators->Entries();
  ASSERT_FALSE(entries.empty());
  // An upper bound, not an equality: a level may hold fewer matching collectables than there are
  // icons.
  EXPECT_LE(entries.size(), static_cast<size_t>(CompassBooster::ICON_COUNT));
  for (const IndicatorData& e : entries) {
    // An entry passes when at least one collectable of the first objective's element lies within
    // 0.01 of its position. The tolerance absorbs rounding in the world positions.
    bool atAnObjectiveElement = false;
    for (CollectableController* c : engine.FindObjectsOfType<CollectableController>())
      if (c->CollectableId() == objective.ElementNumber && glm::distance(c->GetTransform().Position(), e.WorldPosition) < 0.01f)
        atAnObjectiveElement = true;
    EXPECT_TRUE(atAnObjectiveElement);
  }
  Countdown().Pause();
  StepSeconds(3);  // a paused countdown holds the compass's time
  EXPECT_TRUE(compass.InUse());
  Countdown().Resume();
  // The 3 paused seconds do not count, so 14.5 s of countdown have passed here and 15.5 s after
  // the next step. The limit of 15 lies half a second from either check, which leaves room for the
  // frame length.
  StepSeconds(14.5f);
  EXPECT_TRUE(compass.InUse());
  StepSeconds(1);
  EXPECT_FALSE(compass.InUse());
  EXPECT_FALSE(indicators->IsActive());
}

TEST_F(BoostersTest, TwentyFiveCoinsFlyOneByOneAndCountAsTheyLand) {
  // The gain is measured against this starting value, as the running level may already hold
  // pending coins.
  const int pending = Record().PendingCoins;
  Run()->StartRoutine(CoinsBonusController25::GiveCoins(25));
  // No frame has passed since StartRoutine, so the routine must run up to its first wait inside
  // that call.
  EXPECT_EQ(UIElementMover::Instance()->PendingElements(), 1);  // the first at once
  StepSeconds(1.25f);
  EXPECT_GT(Record().PendingCoins - pending, 0);
  EXPECT_LT(Record().PendingCoins - pending, 25);
  StepSeconds(3.5f);
  EXPECT_EQ(Record().PendingCoins - pending, 25);
  EXPECT_EQ(UIElementMover::Instance()->PendingElements(), 0);
}

TEST_F(BoostersTest, RunningBoostersAreCancelledWithTheLevel) {
  // The reference is used again after the scene has changed, so the test relies on the controller
  // outliving the level it worked in.
  auto& compass = dynamic_cast<CompassBooster&>(BoosterAsset::ControllerOf(IGB_Boosters::COMPASS));
  compass.Use();
  platform::SceneObject* barrier = nullptr;
  PlaceBridge(barrier);
  Bridge().Use();
  // Half a second leaves both boosters in the middle of their work: the bridge needs more than 1.5
  // s and the compass 15.
  StepSeconds(0.5f);
  EXPECT_TRUE(compass.InUse());
  engine.LoadScene("Snake - Menu");
  Step(2);
  EXPECT_FALSE(compass.InUse());
  EXPECT_FALSE(Bridge().InUse());
  EXPECT_EQ(ScreenIndicatorService::Instance(), nullptr);  // gone with its level
  // Longer than the 3 s the bridge routine still had to go (3.5 less the 0.5 already stepped), so
  // a routine that survived the level would have reached its end by now.
  StepSeconds(4);  // no routine of the old level wakes up
  EXPECT_FALSE(compass.InUse());
}

// Adds a hand-built HUD button to the running level. The four pointers refer to the button made
// last: a second MakeButton redirects them, and Press then reaches the new one.
class BoosterButtonTest : public BoostersTest {
 protected:
  SingleBoosterWidget& MakeButton(const char* asset) {
    platform::SceneObject& o = engine.CreateObject("BoosterButton");
    button = &o.AddComponent<platform::ui::Button>();
    platform::SceneObject& amount = engine.CreateObject("Amount", &o.GetTransform());
    amountText = &amount.AddComponent<platform::ui::Text>();
    platform::SceneObject& level = engine.CreateObject("Level", &o.GetTransform());
    levelText = &level.AddComponent<platform::ui::Text>();
    usingContent = &engine.CreateObject("Using", &o.GetTransform());
    // Starts hidden, so that finding it active later shows that the widget switched it on.
    usingContent->SetActive(false);
    auto& w = o.AddComponent<SingleBoosterWidget>();
    w._boosterAsset = {asset, platform::Resources::Load<BoosterAsset>(asset)};
    w._button.Reset(button);
    w._itemAmount.Reset(amountText);
    w._itemLevelLocked.Reset(levelText);
    w._usingContent.Reset(usingContent);
    // The parts are wired before this first frame, and the labels are read after it. Record values
    // a test wants to see on the button must therefore be set before MakeButton.
    Step();
    return w;
  }
  int Owned(IGB_Boosters kind) { return Record().BoostersInventory[kind]; }
  // Searches the level's list of used boosters by name; a kind that was not used has no entry and
  // counts as 0.
  static int Used(const std::string& kind) {
    for (const auto& [name, count] : LevelStatistics::Instance().ingameBoosters)
      if (name == kind) return count;
    return 0;
  }

  platform::ui::Button* button = nullptr;
  platform::ui::Text* amountText = nullptr;
  platform::ui::Text* levelText = nullptr;
  platform::SceneObject* usingContent = nullptr;
};

TEST_F(BoosterButtonTest, ATimedBoosterIsSpentOnceAndCountedWhileItWorks) {
  Record().CurrentLevel = 10;
  Record().BoostersInventory[IGB_Boosters::FREEZE_TIME] = 2;
  SingleBoosterWidget& w = MakeButton("Boosters/FreezeTime");
  ASSERT_FALSE(w.IsLocked());
  EXPECT_EQ(amountText->GetText(), "x2");
  button->Press();
  EXPECT_TRUE(Countdown().IsFrozen());
  EXPECT_EQ(Owned(IGB_Boosters::FREEZE_TIME), 1);
  EXPECT_TRUE(usingContent->ActiveSelf());
  button->Press();  // in use: nothing
  EXPECT_EQ(Owned(IGB_Boosters::FREEZE_TIME), 1);
  EXPECT_EQ(Used("FREEZE_TIME"), 1);
  // The half second beyond the freeze gives the widget time to notice the end and hide its
  // content.
  StepSeconds(FreezeTimeBooster::FREEZE_SECONDS + 0.5f);
  EXPECT_FALSE(usingContent->ActiveSelf());
  EXPECT_EQ(amountText->GetText(), "x1");
}

TEST_F(BoosterButtonTest, AnInfiniteKindIsNotSpentAndNoneLeftDoesNothing) {
  Record().CurrentLevel = 10;
  Record().SpeedInfinite = true;
  Record().BoostersInventory[IGB_Boosters::SPEED_BOOST] = 1;
  MakeButton("Menu/SpeedBooster");
  button->Press();
  // Two uses leave the stock at 1 but raise the statistic to 2, so uses are counted apart from
  // what is spent.
  button->Press();  // no status: a second use while the boost runs is allowed
  EXPECT_EQ(Owned(IGB_Boosters::SPEED_BOOST), 1);
  EXPECT_EQ(Used("SPEED_BOOST"), 2);

  Record().BoostersInventory[IGB_Boosters::MAGNET] = 0;
  MakeButton("Menu/MagnetBooster");
  button->Press();
  EXPECT_FALSE(Player().IsMagnetActive());
}

TEST_F(BoosterButtonTest, ABoosterStaysLockedBelowItsLevel) {
  Record().CurrentLevel = 1;
  Record().BoostersInventory[IGB_Boosters::MAGNET] = 3;
  SingleBoosterWidget& w = MakeButton("Menu/MagnetBooster");
  EXPECT_TRUE(w.IsLocked());
  // The label names the level that unlocks the booster. A stock of 3 does not help at level 1, and
  // the press below leaves it untouched.
  EXPECT_EQ(levelText->GetText(), "Lvl. 2");
  button->Press();
  EXPECT_EQ(Owned(IGB_Boosters::MAGNET), 3);
}

}  // namespace
}  // namespace game
