// Around the player's snake in the real level 1 with a fixed clock: the magnet's visual
// with the magnet booster, and level objects switched by the travelled distance.
#include <gtest/gtest.h>

#include "game/gameplay/boosters/BoosterControllers.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/MagnetVisual.h"
#include "game/gameplay/snake/PlayerDistanceRangeActivator.h"
#include "game/gameplay/snake/SnakeCollector.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/serial/Json.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

using platform::Vec2;

using CollectorTest = testing::QuietLevelTest;

// Follows one booster through its whole life: first use, a second use that extends it, a pause,
// and running out. The field's active state is checked against the magnet's remaining time along
// the way.
TEST_F(CollectorTest, TheMagnetVisualShowsWhileTheMagnetBoosterRunsAndItsTimeStandsInAPause) {
  // The player's template carries the visual: a holder with the listener and a hidden field.
  ASSERT_NE(Player().Owner().FindChild("MagnetVisual"), nullptr);
  platform::SceneObject& holder = *Player().Owner().FindChild("MagnetVisual");
  platform::SceneObject& field = *holder.FindChild("Field");
  ASSERT_FALSE(field.ActiveSelf());
  MagnetAttractor& magnet = *Player().Magnet();
  // The attractor must already hold this visual as its listener, or the field would not be told to
  // show.
  ASSERT_EQ(magnet.Listener(), holder.GetComponent<MagnetVisual>());

  MagnetBooster booster;
  booster.Use();
  EXPECT_TRUE(field.ActiveSelf());
  EXPECT_FLOAT_EQ(magnet.TimeLeft(), MagnetBooster::MAGNET_TIME);
  StepSeconds(5);
  booster.Use();  // adds its time; shown once, still shown
  // The second use adds to what is left instead of restarting the time: after 5 seconds,
  // MAGNET_TIME - 5 plus another MAGNET_TIME. The tolerance allows for the clock moving in whole
  // steps.
  EXPECT_NEAR(magnet.TimeLeft(), 2 * MagnetBooster::MAGNET_TIME - 5, 0.05f);
  EXPECT_TRUE(field.ActiveSelf());
  TimeCounter::Instance()->Pause();
  const float paused = magnet.TimeLeft();
  StepSeconds(2);
  // The magnet's time has to stand still while the level's countdown is paused, although frames
  // keep running.
  EXPECT_FLOAT_EQ(magnet.TimeLeft(), paused);
  TimeCounter::Instance()->Resume();
  // The remaining time measured in the pause is the limit here, with half a second to spare for
  // stepping.
  ASSERT_TRUE(RunUntil([&] { return !magnet.IsActive(); }, paused + 0.5f));
  EXPECT_FALSE(field.ActiveSelf());
  EXPECT_FALSE(booster.InUse());
}

// Counts the calls instead of keeping an on/off state, so a repeated Activate while in range would
// show up in the test.
class Gate : public platform::Component, public IPlayerRangeController {
 public:
  void Activate() override { ++on; }
  void Deactivate() override { ++off; }
  int on = 0, off = 0;
};

TEST_F(CollectorTest, TheRangeActivatorSwitchesItsEntriesByTravelledDistanceInTheirLevelOnly) {
  const int order = Run()->GetLevelModel()->order;
  SnakeController& player = Player();
  // Starts one unit ahead of the snake, so the entry is out of range until the snake moves.
  const float from = player.DistanceTraveled() + 1;
  platform::SceneObject& o = engine.CreateObject("Gates");
  // Kept inactive while the entries are filled in, so that activating it below happens with the
  // full list and inside the log capture.
  o.SetActive(false);
  Gate& here = engine.CreateObject("Here", &o.GetTransform()).AddComponent<Gate>();
  Gate& elsewhere = engine.CreateObject("Elsewhere", &o.GetTransform()).AddComponent<Gate>();
  platform::SceneObject& plain = engine.CreateObject("Plain", &o.GetTransform());
  plain.AddComponent<MagnetVisual>();  // any component that is not one
  auto& activator = o.AddComponent<PlayerDistanceRangeActivator>();
  // The second entry's range covers the whole run, so only its different level number can keep it
  // off.
  activator._entries = {
      RangeEntry{order, from, from + 2, {platform::Ref<platform::Component>(&here), plain.GetComponent<MagnetVisual>()}},
      RangeEntry{order + 1, 0, 1e6f, {platform::Ref<platform::Component>(&elsewhere)}}};
  platform::testing::LogCapture log;
  o.SetActive(true);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Plain does not implement IPlayerRangeController"));

  // A step without input leaves the snake short of the range, so nothing may switch on yet.
  Step();
  EXPECT_EQ(here.on, 0);
  platform::InputSystem::Of(engine).Action("Move").WriteValue(Vec2(0, 1));
  // The extra 0.2 past each border gives the activator a step to notice the crossing.
  ASSERT_TRUE(RunUntil([&] { return player.DistanceTraveled() >= from + 0.2f; }, 5));
  EXPECT_EQ(here.on, 1);
  EXPECT_TRUE(activator.IsEntryActive(0));
  ASSERT_TRUE(RunUntil([&] { return player.DistanceTraveled() > from + 2.2f; }, 5));
  // Still 1 after many steps inside the range: entering and leaving are each reported once.
  EXPECT_EQ(here.on, 1);
  EXPECT_EQ(here.off, 1);
  EXPECT_FALSE(activator.IsEntryActive(0));
  EXPECT_EQ(elsewhere.on, 0);  // another level's entry never switches on
}

}  // namespace
}  // namespace game
