// The tutorial's conditions and steps against the real level and record.
#include "game/meta/tutorial/TutorialConditions.h"

#include <gtest/gtest.h>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/WinMenu.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/meta/tutorial/TutorialSteps.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/engine/Transform.h"
#include "platform/testing/AllocationCounter.h"

namespace game {
namespace {

// Sets up a shell with a GameSystem but no level, enough for the record and scene conditions.
// Tests ask the conditions and drive the steps by hand, with no tutorial running them.
class TutorialConditionsTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Make("Shell").AddComponent<GameSystem>();
    // Runs one frame with the system in place before a test body begins.
    Step();
  }
  template <class T>
  T& Add() {
    // Each call makes a new object, so two conditions of one type never share state.
    return Make("condition").AddComponent<T>();
  }
};

TEST_F(TutorialConditionsTest, RecordConditions) {
  auto& pending = Add<TutorialPendingStartsCondition>();
  pending.amount = 3;
  auto& level = Add<TutorialPlayerModelLevelCondition>();
  level._requiredLevel = 2;
  auto& boosters = Add<TutorialBoosterAmountCondition>();
  auto magnet = std::make_shared<BoosterAsset>();
  // The condition finds the inventory entry by this type, so it must be the one the cases below
  // fill.
  magnet->Type = IGB_Boosters::MAGNET;
  boosters._booster = {"magnet", magnet};
  boosters._requiredCount = 4;
  // The rows put each value below, exactly at and above its requirement of 3 stars, level 2 and 4
  // magnets. In the last row, stars and magnets still hold because they are minimums, while level
  // 3 fails because the level must match exactly.
  struct Case {
    int stars, level, magnets;
    bool pending, level2, boosters;
  } cases[] = {{2, 1, 3, false, false, false}, {3, 2, 4, true, true, true}, {9, 3, 9, true, false, true}};
  for (const Case& c : cases) {
    Record().PendingStars = c.stars;
    Record().CurrentLevel = c.level;
    Record().BoostersInventory[IGB_Boosters::MAGNET] = c.magnets;
    EXPECT_EQ(pending.IsMet(), c.pending);
    EXPECT_EQ(level.IsMet(), c.level2);
    EXPECT_EQ(boosters.IsMet(), c.boosters);
  }
}

TEST_F(TutorialConditionsTest, SceneAndTutorialConditions) {
  auto& in = Add<TutorialObjectInSceneCondition>();
  in.objectName = "Target";
  auto& out = Add<TutorialObjectNotInSceneCondition>();
  out.objectName = "Target";
  EXPECT_FALSE(in.IsMet());
  EXPECT_TRUE(out.IsMet());
  // Placed under a parent to show that a plain name also finds a nested object.
  platform::SceneObject& target = Make("Target", &Make("Parent"));
  EXPECT_TRUE(in.IsMet());
  EXPECT_FALSE(out.IsMet());
  // The lookup already holds this object, so the next ask must reject it for being inactive rather
  // than trust the earlier hit.
  target.SetActive(false);
  EXPECT_FALSE(in.IsMet());

  auto& completed = Add<TutorialCompletedCondition>();
  EXPECT_TRUE(completed.IsMet());  // an empty list holds
  TutorialController& tutorial = Make("tutorial").AddComponent<TutorialController>();
  completed._tutorials = {&tutorial};
  EXPECT_FALSE(completed.IsMet());
  tutorial.Complete();
  EXPECT_TRUE(completed.IsMet());

  LevelStatistics::Instance().endReason = 0;
  EXPECT_FALSE(Add<TutorialLevelExitCondition>().IsMet());
  LevelStatistics::Instance().endReason = 2;
  EXPECT_TRUE(Add<TutorialLevelExitCondition>().IsMet());
  // The statistics are a shared instance, so the value is put back for whatever reads them next.
  LevelStatistics::Instance().endReason = 0;

  // Without a level nothing that needs the player holds.
  EXPECT_FALSE(Add<TutorialTrainNotStoppedCondition>().IsMet());
  // Its required distance is 0, which a player standing still would meet, so the false comes from
  // the missing player.
  EXPECT_FALSE(Add<TutorialMovedDistanceCondition>().IsMet());
  EXPECT_FALSE(Add<TutorialLevelCondition>().IsMet());
  EXPECT_FALSE(Add<TutorialWinMenuEnabled>().IsMet());
}

TEST_F(TutorialConditionsTest, AWaitForAnObjectEndsWhenItAppearsAndThenAsksWithoutSearching) {
  auto& in = Add<TutorialObjectInSceneCondition>();
  in.objectName = "Late";
  auto& out = Add<TutorialObjectNotInSceneCondition>();
  out.objectName = "Late";
  platform::SceneObject& branch = Make("Branch");
  branch.SetActive(false);
  // The object itself is active and only its parent is off, so the search has to judge the whole
  // branch.
  platform::SceneObject& late = Make("Late", &branch);  // there, but not active yet
  // Repeated asks check that a miss is not remembered as a final answer.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_FALSE(in.IsMet());
    EXPECT_TRUE(out.IsMet());
    Step();
  }
  branch.SetActive(true);
  // These two asks also fill both lookups, each condition having its own, before the allocations
  // are counted.
  EXPECT_TRUE(in.IsMet());
  EXPECT_FALSE(out.IsMet());
  // Found, it answers on its own: a search would list the loaded scenes.
  size_t allocations = 0;
  {
    // The counter lives only in this block and is read before it closes, so it covers just the six
    // asks.
    platform::testing::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) in.IsMet(), out.IsMet();
    allocations = counter.Count();
  }
  EXPECT_EQ(allocations, 0u);
  late.SetName("Renamed");  // the object found before no longer answers
  EXPECT_FALSE(in.IsMet());
  EXPECT_TRUE(out.IsMet());
  // The lookups were emptied by the failed search for the old name, so this one is found by a new
  // search.
  Make("Late");  // another of that name
  EXPECT_TRUE(in.IsMet());
  EXPECT_FALSE(out.IsMet());
}

TEST_F(TutorialConditionsTest, ActivatingStepsAndTheTimedStep) {
  platform::SceneObject& arrow = Make("Arrow");
  arrow.AddComponent<ActivableTutorialObject>()._playAnimation = true;
  auto& clip = arrow.AddComponent<platform::ClipPlayer>();
  clip.clip = {"Pulse", 0.5f};
  // Switched off after its components are added, so that Enter has something to activate.
  arrow.SetActive(false);
  auto& step = Add<ActivableObjectTutorialStep>();
  step.objectNames = {"Arrow"};
  step.Enter();
  EXPECT_TRUE(arrow.ActiveSelf());
  EXPECT_TRUE(clip.IsPlaying());  // its default clip, from the start
  EXPECT_TRUE(step.IsCompleted());  // no exit conditions
  step.Exit();
  EXPECT_FALSE(arrow.ActiveSelf());
  // With the flag set, Exit leaves the arrow on, which also gives the next step an active object
  // to switch off.
  step.stayActivedOnExit = true;
  step.Enter();
  step.Exit();
  EXPECT_TRUE(arrow.ActiveSelf());
  auto& off = Add<DeactivateObjectsStep>();
  off.objectNames = {"Arrow"};
  // This step is complete without being entered; the objects are switched off by its Exit.
  EXPECT_TRUE(off.IsCompleted());
  off.Exit();
  EXPECT_FALSE(arrow.ActiveSelf());

  auto& wait = Add<WaitSecondsTutorialStep>();
  wait.seconds = 1.5f;
  wait.Enter();
  // Stops 0.05 s short of the 1.5 s wait; the next 0.1 s brings the total to 1.55 s and past it.
  StepSeconds(1.45f);
  EXPECT_FALSE(wait.IsCompleted());
  StepSeconds(0.1f);
  EXPECT_TRUE(wait.IsCompleted());
  wait.Enter();  // starts over
  EXPECT_FALSE(wait.IsCompleted());
}

// Conditions that need a level in play with a player in it.
class TutorialLevelConditionsTest : public testing::QuietLevelTest {};

TEST_F(TutorialLevelConditionsTest, LevelAndPlayerConditions) {
  auto& level = Make("c").AddComponent<TutorialLevelCondition>();
  level._requiredLevel = 1;
  EXPECT_TRUE(level.IsMet());
  level._requiredLevel = 2;
  EXPECT_FALSE(level.IsMet());

  auto& near = Make("c").AddComponent<TutorialPointAtDistanceCondition>();
  // Placed relative to the player, so the result does not depend on where the level starts it.
  near.position = Player().Transform()->Position() + platform::Vec3{2, 0, 0};
  near.distance = 2;
  EXPECT_FALSE(near.IsMet());  // exactly 2 away
  near.distance = 2.01f;
  EXPECT_TRUE(near.IsMet());

  auto& moving = Make("c").AddComponent<TutorialTrainNotStoppedCondition>();
  auto& stop = Make("c").AddComponent<SetTrainStopped>();
  // Entered with StopTrain untouched, which shows that the step stops the player by default.
  stop.Enter();
  EXPECT_TRUE(Player().Stopped());
  EXPECT_FALSE(moving.IsMet());
  stop.StopTrain = false;
  stop.Enter();
  EXPECT_TRUE(moving.IsMet());

  auto& moved = Make("c").AddComponent<TutorialMovedDistanceCondition>();
  // No frame runs between these lines, so the distance cannot change: 0.5 more than travelled
  // fails, and exactly the distance travelled holds.
  moved._distance = Player().DistanceTraveled() + 0.5f;
  EXPECT_FALSE(moved.IsMet());
  moved._distance = Player().DistanceTraveled();
  EXPECT_TRUE(moved.IsMet());
}

// The won level's panel: the condition holds while it shows, and the step keeps its way
// back to the menu shut until the panel's show and coin count-out have ended.
TEST_F(TutorialLevelConditionsTest, TheWinPanelConditionAndTheStepThatHoldsItsMenuButton) {
  auto& shown = Make("c").AddComponent<TutorialWinMenuEnabled>();
  EXPECT_FALSE(shown.IsMet());
  CollectAllObjectives();
  ASSERT_TRUE(RunUntil([&] { return Run()->UI()->IsWinMenuShown(); }, 5));
  EXPECT_TRUE(shown.IsMet());

  WinMenu* menu = engine.FindObjectOfType<WinMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->GoToMenuButton(), nullptr);
  auto& wait = Make("step").AddComponent<WaitWinMenuAnimateThemeStep>();
  wait.Enter();
  EXPECT_FALSE(menu->GoToMenuButton()->Interactable());
  EXPECT_FALSE(wait.IsCompleted());
  // Two waits in order: the panel's show ends first, and the step completes only once the coins
  // have stopped as well.
  ASSERT_TRUE(RunUntil([&] { return menu->ShowEnded(); }, 5));
  ASSERT_TRUE(RunUntil([&] { return wait.IsCompleted(); }, 10));
  EXPECT_FALSE(menu->CoinsAnimator().IsPlaying());
  EXPECT_FALSE(menu->GoToMenuButton()->Interactable()) << "until the step exits";
  // Exit is what gives the button back; completing the step is not enough.
  wait.Exit();
  EXPECT_TRUE(menu->GoToMenuButton()->Interactable());
}

// A dialog that stops the player pauses the whole level while it shows, and its close gives
// back only what it stopped, and only to a level still being played.
class TutorialLevelHoldTest : public testing::LevelTest {
 protected:
  bool CountdownRuns() { return !TimeCounter::Instance()->IsPaused(); }
  bool RivalsRun() {
    // With no rivals this returns true, so the test first asserts that there are some.
    for (SnakeController* r : Rivals())
      if (r->Stopped()) return false;
    return true;
  }
};

TEST_F(TutorialLevelHoldTest, AStoppingDialogPausesTheLevelAndGivesBackOnlyWhatItStopped) {
  StartLevel();
  ASSERT_FALSE(Rivals().empty());
  auto& dialog = Make("step").AddComponent<DialogTutorialStep>();
  dialog.localizationKey = "TUTO_GROW";
  // Everything must be running beforehand, or the stops seen below could not be put down to the
  // dialog.
  ASSERT_TRUE(CountdownRuns() && RivalsRun() && !Player().Stopped());

  dialog.Enter();
  EXPECT_TRUE(Player().Stopped());
  EXPECT_FALSE(CountdownRuns());
  EXPECT_FALSE(RivalsRun());
  // Exact equality is meant: a paused countdown must not lose even one frame over the two seconds.
  const float timeLeft = TimeCounter::Instance()->CurrentTime;
  StepSeconds(2);
  EXPECT_EQ(TimeCounter::Instance()->CurrentTime, timeLeft);
  dialog.Exit();
  EXPECT_FALSE(Player().Stopped());
  EXPECT_TRUE(CountdownRuns());
  EXPECT_TRUE(RivalsRun());

  // What something else had stopped stays stopped.
  Player().SetStopped(true);
  // The player was already stopped on entry, so Exit leaves it so, yet the countdown, which the
  // dialog did pause, runs again. Each is given back separately.
  dialog.Enter();
  dialog.Exit();
  EXPECT_TRUE(Player().Stopped());
  EXPECT_TRUE(CountdownRuns());
  // Lets the player go again, so that the last part starts with the dialog stopping it.
  Player().SetStopped(false);

  // A level lost while the dialog shows keeps its player and countdown as its end left them.
  dialog.Enter();
  Run()->EndWithCause(eLOSE_CAUSE::EXPLOSION);
  // Taken before Exit, so any movement it let loose during the following second would show.
  const platform::Vec3 at = Player().Transform()->Position();
  dialog.Exit();
  StepSeconds(1);
  EXPECT_TRUE(Player().Stopped());
  EXPECT_EQ(Player().Transform()->Position(), at);
  EXPECT_FALSE(CountdownRuns());
  // Unlike the player and the countdown, the rivals are expected to be moving again after the lost
  // level.
  EXPECT_TRUE(RivalsRun());
}

}  // namespace
}  // namespace game
