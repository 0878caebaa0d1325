/*
 * Drives the countdown by calling Tick with chosen frame times and checks which reports reach a
 * recording listener, in what order. The view is tested apart from the counter, by calling its
 * listener methods directly. The threshold stays at its default of 10 seconds throughout.
 */
#include "game/gameplay/services/TimeCounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;

class RecordingListener : public platform::Component, public ITimeCounterListener {
 public:
  std::vector<std::string> calls;
  // Counted apart from calls, so the expected lists hold only changes of state and not one entry
  // per tick.
  void OnTimeUpdated(float) override { ++updates; }
  void OnEnterLastSeconds(float, float) override { calls.push_back("enter"); }
  void OnExitLastSeconds(float, float) override { calls.push_back("exit"); }
  void OnTimeUp() override { calls.push_back("up"); }
  void Freeze() override { calls.push_back("freeze"); }
  void Unfreeze() override { calls.push_back("unfreeze"); }
  void Hide() override { calls.push_back("hide"); }
  int updates = 0;
};

class TimeCounterTest : public platform::testing::EngineTest {
 protected:
  TimeCounterTest() {
    auto& o = Make("Countdown");
    // Added before the counter, which looks for its listener in OnCreated.
    listener = &o.AddComponent<RecordingListener>();
    counter = &o.AddComponent<TimeCounter>();
  }
  RecordingListener* listener;
  TimeCounter* counter;
};

TEST_F(TimeCounterTest, LastSecondsAreAnnouncedOnceEachWay) {
  // 10.3 is just above the threshold, so the first tick, to 9.8, reports the entry and the second,
  // to 9.3, must not repeat it. Adding 30 then crosses back to 39.3.
  counter->Initialize(10.3f);
  counter->Tick(0.5f);
  EXPECT_NEAR(counter->CurrentTime, 9.8f, 1e-5f);
  counter->Tick(0.5f);
  counter->AddTime(30);
  counter->AddTime(0);  // nothing
  EXPECT_THAT(listener->calls, ElementsAre("enter", "exit"));
  EXPECT_NEAR(counter->CurrentTime, 39.3f, 1e-4f);

  counter->Initialize(8);  // a short level starts in its last seconds
  EXPECT_THAT(listener->calls, ElementsAre("enter", "exit", "enter"));
}

TEST_F(TimeCounterTest, PausedAndFrozenTimeStandsAndFreezesStack) {
  counter->Initialize(60);
  counter->Pause();
  counter->Tick(5);
  EXPECT_EQ(counter->CurrentTime, 60);
  counter->Resume();
  counter->Freeze(5);
  counter->Freeze(5);
  // A negative freeze is ignored, so the total stays 10: nine ticks leave 1 second, and the 1.5
  // tick below overshoots it.
  counter->Freeze(-1);
  for (int i = 0; i < 9; ++i) counter->Tick(1);
  EXPECT_EQ(counter->CurrentTime, 60);
  EXPECT_TRUE(counter->IsFrozen());
  counter->Tick(1.5f);  // the freeze runs out; the rest of the frame is not taken off
  EXPECT_EQ(counter->CurrentTime, 60);
  EXPECT_FALSE(counter->IsFrozen());
  counter->Tick(1);
  EXPECT_EQ(counter->CurrentTime, 59);
  EXPECT_THAT(listener->calls, ElementsAre("freeze", "unfreeze"));
}

TEST_F(TimeCounterTest, TimeUpComesOnceAndNeverBelowZero) {
  counter->Initialize(1);
  // Starting at 1 second already reported "enter"; it is dropped so that only "up" is left to
  // compare.
  listener->calls.clear();
  // The time goes from 1 to 0.4, then is clamped to 0 and reported; the third tick finds 0 and
  // does nothing.
  counter->Tick(0.6f);
  counter->Tick(0.6f);
  counter->Tick(0.6f);
  EXPECT_EQ(counter->CurrentTime, 0);
  EXPECT_THAT(listener->calls, ElementsAre("up"));
}

TEST_F(TimeCounterTest, ViewShowsMinutesAndSecondsAndTurnsRed) {
  auto& o = Make("View");
  auto& view = o.AddComponent<TimeToLabelGameplay>();
  // No label is assigned: the view keeps its text and colour itself, which is what the checks
  // read.
  view.OnTimeUpdated(180);
  EXPECT_EQ(view.CounterText(), "03:00");
  view.OnTimeUpdated(9.5f);
  EXPECT_EQ(view.CounterText(), "00:09");
  view.OnTimeUpdated(61.99f);
  EXPECT_EQ(view.CounterText(), "01:01");
  view.OnEnterLastSeconds(10, 9);
  EXPECT_EQ(view.CounterColor(), view._redColor);
  view.OnExitLastSeconds(10, 11);
  EXPECT_EQ(view.CounterColor(), view._normalColor);
}

}  // namespace
}  // namespace game
