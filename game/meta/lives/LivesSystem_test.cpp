// Lives against a fixed wall clock: the catch-up for time away, the per-frame regeneration,
// spending, infinite lives, and what reaches the saved record.
#include "game/meta/lives/LivesSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::WallClock;

// T0 is the fixed "now" of these tests, 1.8 billion seconds after the Unix epoch in wall clock
// ticks. At(900) lies 900 seconds after it and At(-5) is already past, so stored times can be
// compared exactly.
constexpr int64_t T0 = WallClock::UNIX_EPOCH_TICKS + 1'800'000'000LL * WallClock::TICKS_PER_SECOND;
int64_t At(double seconds) { return T0 + static_cast<int64_t>(seconds * WallClock::TICKS_PER_SECOND); }

// Keeps the count reports in order, so a test can tell one report from several, but only the
// newest timer values. The timers start at -1, which sets "never reported" apart from a reported
// 0.
class RecordingListener : public platform::Component, public ILivesSystemListener {
 public:
  void OnLivesChanged(int amount, bool infinite) override {
    calls.push_back("lives " + std::to_string(amount) + (infinite ? " inf" : ""));
  }
  void OnNextLifeTimerChanged(float timeLeft, bool isMax) override {
    lastTimer = timeLeft;
    lastIsMax = isMax;
  }
  void OnInfiniteTimeChanged(float timeLeft) override { lastInfinite = timeLeft; }
  std::vector<std::string> calls;
  float lastTimer = -1;
  bool lastIsMax = false;
  float lastInfinite = -1;
};

class LivesTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    // The memory store and the clock are set before GameSystem is created, so the shell starts
    // with both already in place.
    platform::Preferences::SetCurrent(prefs);
    engine.SetWallClockTicks(T0);
    Make("Shell").AddComponent<GameSystem>();
  }
  // Gives the live record, so a test can prepare it before the lives system reads it or change it
  // while that system runs. A change made here stays in memory until something saves; Saved()
  // shows the stored text.
  PlayerModel& Record() { return GameSystem::Instance()->RecordService().RecordForTests(); }
  // A lives object with a listener, started by one zero-length frame (the clock stays).
  LivesSystem& StartLives() {
    platform::SceneObject& o = Make("Lives");
    // The listener is on the object before the frame that starts the lives, so it also receives
    // the first reports.
    listener = &o.AddComponent<RecordingListener>();
    LivesSystem& lives = o.AddComponent<LivesSystem>();
    Step(1, 0);
    return lives;
  }
  std::string Saved() const { return prefs->GetString(PlayerModel::PREFS_KEY); }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  RecordingListener* listener = nullptr;
};

TEST_F(LivesTest, NewPlayerStartsTheTimerAndStoresAbsoluteTimes) {
  LivesSystem& lives = StartLives();
  EXPECT_EQ(lives.CurrentLives(), 5);
  EXPECT_FLOAT_EQ(lives.TimeToNextLife(), 900);
  EXPECT_EQ(Record().NextLifeTimeTicks, At(900));
  EXPECT_EQ(Record().InfiniteLivesEndTicks, 0);
  EXPECT_NE(Saved().find("\"NextLifeTimeTicks\":" + std::to_string(At(900))), std::string::npos) << Saved();
  EXPECT_EQ(listener->calls, std::vector<std::string>{"lives 5"});
  EXPECT_FLOAT_EQ(listener->lastTimer, 900);
}

// A due time in the past gives one life for itself and one for each further 900 seconds. With
// -1000, lives fell due at -1000 and -100, so 3 becomes 5 and the next is due at +800. With
// -10200, twelve fell due, the last at -300, so 2 becomes 14 with 600 seconds to go.
TEST_F(LivesTest, TimeAwayIsCaughtUpAtStart) {
  struct Case {
    const char* name;
    int lives;
    double nextLifeIn;  // seconds from now; the stored time may lie in the past
    int64_t infiniteEnd;
    int expectLives;
    float expectTimer;
  } cases[] = {
      {"two lives come back", 3, -1000, 0, 5, 800},
      {"a life due exactly now", 3, 0, 0, 4, 900},
      {"three hours away", 2, 600 - 10800, 0, 14, 600},
      // The remainder is kept at the maximum (here none is left); a spend from full restarts it.
      {"stops at the maximum", 14, -7200 + 1000, 0, 15, 0},
      {"count above the maximum is clamped", 40, 300, 0, 15, 900},
      {"lives come back during infinite time too", 4, -100, At(60), 5, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record().Lives = c.lives;
    Record().NextLifeTimeTicks = At(c.nextLifeIn);
    Record().InfiniteLivesEndTicks = c.infiniteEnd;
    LivesSystem& lives = StartLives();
    EXPECT_EQ(lives.CurrentLives(), c.expectLives);
    EXPECT_NEAR(lives.TimeToNextLife(), c.expectTimer, 1e-3);
    EXPECT_EQ(Record().Lives, c.expectLives);
    if (c.expectTimer > 0) {
      EXPECT_EQ(Record().NextLifeTimeTicks, At(c.expectTimer));
    }
    EXPECT_EQ(lives.HasInfiniteLives(), c.infiniteEnd != 0);
    // The old object must be gone before the next case: a second LivesSystem is destroyed at
    // creation while the first still exists, and the case would have nothing to check.
    engine.Destroy(lives.Owner());
    Step(1, 0);
  }
}

// A clock set back makes the stored time look far off: 900 + 7200 is 8100 seconds away. The wait
// is cut to one interval of 900 and the new time is written back, with no life gained or lost. A
// time within one interval, such as 300, stays as it is.
TEST_F(LivesTest, AClockSetBackNeverMakesTheNextLifeWaitLongerThanOneInterval) {
  struct Case {
    const char* name;
    int lives;
    double nextLifeIn;  // as stored, seconds from the (set back) now
    float expectTimer;
  } cases[] = {
      {"two hours back", 3, 900 + 7200, 900},
      {"two hours back, a minute left before", 3, 60 + 7200, 900},
      {"a day back", 1, 300 + 86400, 900},
      {"not set back", 3, 300, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record().Lives = c.lives;
    Record().NextLifeTimeTicks = At(c.nextLifeIn);
    Record().InfiniteLivesEndTicks = 0;
    LivesSystem& lives = StartLives();
    EXPECT_EQ(lives.CurrentLives(), c.lives);
    EXPECT_NEAR(lives.TimeToNextLife(), c.expectTimer, 1e-3);
    EXPECT_EQ(Record().NextLifeTimeTicks, At(c.expectTimer));
    engine.Destroy(lives.Owner());
    Step(1, 0);
  }
}

// An end time 5 seconds ago is reset to 0 in the record at start, the same value a new player's
// record has.
TEST_F(LivesTest, InfiniteEndInThePastIsCleared) {
  Record().InfiniteLivesEndTicks = At(-5);
  LivesSystem& lives = StartLives();
  EXPECT_FALSE(lives.HasInfiniteLives());
  EXPECT_EQ(Record().InfiniteLivesEndTicks, 0);
}

// The first 0.5 seconds bring one life, 1800 of the remaining 1999.5 bring two more, and the last
// 199.5 count towards the next: 3 becomes 6 with 700.5 left. The three lives arrive as a single
// report.
TEST_F(LivesTest, TickRegeneratesSeveralLivesInOneLongFrame) {
  Record().Lives = 3;
  Record().NextLifeTimeTicks = At(0.5);
  LivesSystem& lives = StartLives();
  listener->calls.clear();
  lives.Tick(2000);
  EXPECT_EQ(lives.CurrentLives(), 6);
  EXPECT_NEAR(lives.TimeToNextLife(), 700.5, 1e-3);
  EXPECT_EQ(listener->calls, std::vector<std::string>{"lives 6"});
  EXPECT_NEAR(listener->lastTimer, 700.5, 1e-3);

  lives.Tick(900 * 20);  // far past the maximum
  EXPECT_EQ(lives.CurrentLives(), 15);
  lives.Tick(1);
  EXPECT_TRUE(listener->lastIsMax);
  EXPECT_FLOAT_EQ(listener->lastTimer, 900);
}

// The life comes at 900 seconds and the last second already counts towards the next one, which
// leaves 899. The tolerance of 0.5 covers the quarter-second frames.
TEST_F(LivesTest, FramesRegenerateThroughTheEngine) {
  LivesSystem& lives = StartLives();
  StepSeconds(901, 0.25f);
  EXPECT_EQ(lives.CurrentLives(), 6);
  EXPECT_NEAR(lives.TimeToNextLife(), 899, 0.5);
}

// Calling Tick directly moves the countdown but not the wall clock, so stored times are still
// measured from T0. The spend from 15 starts a full 900 seconds; the second one, from 14, keeps
// the 800 left after another 100.
TEST_F(LivesTest, SpendingALife) {
  Record().Lives = 15;
  LivesSystem& lives = StartLives();
  lives.Tick(100);  // at the maximum the timer stands
  ASSERT_TRUE(lives.SpendLife());
  EXPECT_EQ(lives.CurrentLives(), 14);
  EXPECT_FLOAT_EQ(lives.TimeToNextLife(), 900);
  EXPECT_EQ(Record().Lives, 14);
  EXPECT_EQ(Record().NextLifeTimeTicks, At(900));
  EXPECT_EQ(listener->calls.back(), "lives 14");

  // Below the maximum the running timer is kept.
  lives.Tick(100);
  ASSERT_TRUE(lives.SpendLife());
  EXPECT_FLOAT_EQ(lives.TimeToNextLife(), 800);
}

// No frame has run yet, so the 4 lives and the 300 seconds have to be fetched from the record on
// demand. Without that the instance would still hold its initial count of 0 and refuse the spend.
TEST_F(LivesTest, SpendingBeforeTheFirstFrameReadsTheRecordFirst) {
  Record().Lives = 4;
  Record().NextLifeTimeTicks = At(300);
  LivesSystem& lives = Make("Lives").AddComponent<LivesSystem>();
  EXPECT_TRUE(lives.HasLives());
  ASSERT_TRUE(lives.SpendLife());
  EXPECT_EQ(Record().Lives, 3);
  EXPECT_EQ(Record().NextLifeTimeTicks, At(300));
  Step(1, 0);  // the start does not read the record a second time
  EXPECT_EQ(lives.CurrentLives(), 3);
}

TEST_F(LivesTest, NoLifeLeftSpendsAndSavesNothing) {
  Record().Lives = 0;
  LivesSystem& lives = StartLives();
  const std::string before = Saved();
  Record().Coins = 1;  // would reach the store with any save
  EXPECT_FALSE(lives.SpendLife());
  EXPECT_FALSE(lives.HasLives());
  EXPECT_EQ(Saved(), before);
}

// 3 + 4 gives 7, and 100 more is cut to 15. A negative amount changes nothing, so AddLives cannot
// take lives away.
TEST_F(LivesTest, AddedLivesStopAtTheMaximumAndAreSaved) {
  Record().Lives = 3;
  LivesSystem& lives = StartLives();
  lives.AddLives(4);
  EXPECT_EQ(lives.CurrentLives(), 7);
  EXPECT_EQ(listener->calls.back(), "lives 7");
  lives.AddLives(100);
  EXPECT_EQ(lives.CurrentLives(), 15);
  EXPECT_EQ(Record().Lives, 15);
  EXPECT_NE(Saved().find("\"Lives\":15"), std::string::npos) << Saved();
  lives.AddLives(-3);
  EXPECT_EQ(lives.CurrentLives(), 15);
}

// A second grant adds to the time still running, 900 + 900 = 1800, and a negative one is ignored.
// After 1790 seconds 10 are left; the tick of 15 uses them up, and its other 5 seconds are not
// passed on to the regeneration, which reads 900 until the next tick takes it to 890.
TEST_F(LivesTest, InfiniteLivesAreFreeAndHoldTheRegeneration) {
  Record().Lives = 2;
  LivesSystem& lives = StartLives();
  lives.ActivateInfiniteLives(900);
  lives.ActivateInfiniteLives(900);
  EXPECT_FLOAT_EQ(lives.InfiniteTimeLeft(), 1800);
  EXPECT_EQ(Record().InfiniteLivesEndTicks, At(1800));
  EXPECT_EQ(listener->calls.back(), "lives 2 inf");
  EXPECT_TRUE(lives.SpendLife());
  EXPECT_EQ(lives.CurrentLives(), 2);

  lives.ActivateInfiniteLives(-5);
  EXPECT_FLOAT_EQ(lives.InfiniteTimeLeft(), 1800);
  lives.Tick(1790);
  lives.Tick(15);  // runs out; the regeneration timer did not move this frame
  EXPECT_FLOAT_EQ(lives.InfiniteTimeLeft(), 0);
  EXPECT_FLOAT_EQ(listener->lastInfinite, 0);
  EXPECT_FLOAT_EQ(lives.TimeToNextLife(), 900);
  lives.Tick(10);
  EXPECT_FLOAT_EQ(lives.TimeToNextLife(), 890);
}

// The 99 is cut to 15 in the record as well as in the instance. The timer had 600 seconds left and
// goes back to a full 900.
TEST_F(LivesTest, UpdateFromModelClampsAndRestartsTheTimerAtTheMaximum) {
  LivesSystem& lives = StartLives();
  lives.Tick(300);
  Record().Lives = 99;
  lives.UpdateFromModel();
  EXPECT_EQ(lives.CurrentLives(), 15);
  EXPECT_EQ(Record().Lives, 15);
  EXPECT_FLOAT_EQ(lives.TimeToNextLife(), 900);
}

TEST_F(LivesTest, ACountWrittenToTheRecordByAnotherPartWins) {
  LivesSystem& lives = StartLives();
  lives.Tick(100);
  Record().Lives = 0;
  // HasLives and SpendLife see the changed count at once, with no frame in between; the later
  // frame adopts the 2 and also reports it.
  EXPECT_FALSE(lives.HasLives());
  EXPECT_FALSE(lives.SpendLife());
  Record().Lives = 2;
  Step(1, 0);
  EXPECT_EQ(lives.CurrentLives(), 2);
  EXPECT_EQ(listener->calls.back(), "lives 2");
  EXPECT_FLOAT_EQ(lives.TimeToNextLife(), 800);  // the running timer goes on
}

TEST_F(LivesTest, DestructionSavesAndADuplicateNeverOverwritesTheRecord) {
  Record().Lives = 7;
  LivesSystem& real = StartLives();
  real.Tick(100);
  // A second scene's instance comes and is destroyed at creation.
  Make("Duplicate").AddComponent<LivesSystem>();
  Step(1, 0);
  EXPECT_EQ(LivesSystem::Instance(), &real);
  EXPECT_EQ(Record().Lives, 7);

  ASSERT_TRUE(real.SpendLife());
  engine.Destroy(real.Owner());
  Step(1, 0);
  EXPECT_EQ(LivesSystem::Instance(), nullptr);
  EXPECT_EQ(Record().Lives, 6);
  EXPECT_EQ(Record().NextLifeTimeTicks, At(800));
  EXPECT_NE(Saved().find("\"Lives\":6"), std::string::npos);
}

// Minutes are not split into hours, so 6000 seconds read 100:00. A huge value is held to the
// largest int, 2147483647 = 35791394 * 60 + 7, and negative values and NaN read 00:00.
TEST_F(LivesTest, ViewsWriteTheirLabels) {
  EXPECT_EQ(LivesSystemMainMenu::FormatTime(125), "02:05");
  EXPECT_EQ(LivesSystemMainMenu::FormatTime(6000), "100:00");
  EXPECT_EQ(LivesSystemMainMenu::FormatTime(0), "00:00");
  // Saved times at their clamped maximum are far past an int.
  EXPECT_EQ(LivesSystemMainMenu::FormatTime(3.0e38), "35791394:07");
  EXPECT_EQ(LivesSystemMainMenu::FormatTime(-1), "00:00");
  EXPECT_EQ(LivesSystemMainMenu::FormatTime(std::nan("")), "00:00");
}

}  // namespace
}  // namespace game
