/*
 * Steps an engine frame by frame and checks when routines resume, in what order, and how they end.
 * Bodies either log to trace through Mark or bump a counter. Each body is a lambda kept in a named
 * local, because a coroutine lambda's captures live in the closure and not in the coroutine frame:
 * a temporary closure would leave them dangling after the first wait.
 */
#include "platform/engine/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class Host : public Component {};

class Routines : public testing::EngineTest {
 protected:
  Host& host = Make("host").AddComponent<Host>();
  std::vector<std::string> trace;
  // Tags each entry with the current frame, so "b@1" means b ran in frame 1.
  void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

TEST_F(Routines, BodyRunsSynchronouslyToItsFirstWait) {
  auto body = [this]() -> Routine {
    Mark("a");
    co_await WaitNextFrame{};
    Mark("b");
    co_await WaitNextFrame{};
    Mark("c");
  };
  RoutineHandle h = host.StartRoutine(body());
  EXPECT_THAT(trace, ElementsAre("a@0"));
  EXPECT_TRUE(h.IsRunning());
  // The body needs two of these frames; the third shows that nothing more runs.
  Step(3);
  EXPECT_THAT(trace, ElementsAre("a@0", "b@1", "c@2"));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, GameSecondsStopAtTimeScaleZeroRealSecondsDoNot) {
  auto game = [this]() -> Routine {
    co_await WaitSeconds{0.5f};
    Mark("game");
  };
  auto real = [this]() -> Routine {
    co_await WaitRealSeconds{0.5f};
    Mark("real");
  };
  host.StartRoutine(game());
  host.StartRoutine(real());
  Time::SetTimeScale(0);
  // Half a real second passes at frame 30 while game time stands still. The 30 frames at normal
  // scale that follow bring the game wait due at frame 90.
  Step(60);
  EXPECT_THAT(trace, ElementsAre("real@30"));
  Time::SetTimeScale(1);
  Step(30);
  EXPECT_THAT(trace, ElementsAre("real@30", "game@90"));
}

TEST_F(Routines, PhysicsAndEndOfFrameWaits) {
  auto body = [this]() -> Routine {
    co_await WaitPhysicsStep{};
    Mark("physics");
    co_await WaitEndOfFrame{};
    Mark("end");
    co_await WaitEndOfFrame{};
    Mark("end2");
  };
  host.StartRoutine(body());
  // The frames are short enough that the first one brings no physics step. The end-of-frame wait
  // begun in frame 2 ends in frame 2, but the next one starts during that very pass and so holds
  // until frame 3.
  engine.Frame(0.01f);  // no physics step yet
  EXPECT_TRUE(trace.empty());
  engine.Frame(0.01f);
  engine.Frame(0.01f);
  EXPECT_THAT(trace, ElementsAre("physics@2", "end@2", "end2@3"));
}

struct FakeOperation : IAsyncOperation {
  bool done = false;
  bool IsDone() const override { return done; }
};

TEST_F(Routines, ConditionOperationAndNestedRoutines) {
  bool flag = false;
  auto op = std::make_shared<FakeOperation>();
  auto inner = [this]() -> Routine {
    Mark("inner-start");
    co_await WaitNextFrame{};
    Mark("inner-end");
  };
  auto outer = [&, this]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    Mark("flag");
    co_await WaitOperation{op};
    Mark("op");
    co_await inner();
    Mark("after-inner");
  };
  host.StartRoutine(outer());
  Step(2);
  flag = true;
  Step();
  op->done = true;
  Step();
  Step();
  // The nested routine starts in the frame the operation completes, and its parent goes on in the
  // same frame the nested one ends.
  EXPECT_THAT(trace, ElementsAre("flag@3", "op@4", "inner-start@4", "inner-end@5", "after-inner@5"));
}

TEST_F(Routines, StopByHandleStopAllAndDeactivation) {
  int ticks = 0;
  auto forever = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await WaitNextFrame{};
    }
  };
  RoutineHandle a = host.StartRoutine(forever());
  RoutineHandle b = host.StartRoutine(forever());
  Step();
  host.StopRoutine(a);
  EXPECT_FALSE(a);
  Step();
  EXPECT_EQ(ticks, 5);  // 2 at start, 2 in frame 1, 1 in frame 2
  // Deactivating the object ends its routines for good; switching it back on does not revive b.
  host.Owner().SetActive(false);
  EXPECT_FALSE(b.IsRunning());
  host.Owner().SetActive(true);
  RoutineHandle c = host.StartRoutine(forever());
  host.StopAllRoutines();
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(Routines, StartingAndEndingRoutinesInPlayReachesTheHeapOnlyWhileWarmingUp) {
  int done = 0;
  auto inner = [](int frames) -> Routine {
    for (int i = 0; i < frames; ++i) co_await WaitNextFrame{};
  };
  auto outer = [&](int frames) -> Routine {
    co_await WaitSeconds{0.1f};
    co_await inner(frames);
    ++done;
  };
  auto cycle = [&] {
    for (int i = 0; i < 3; ++i) host.StartRoutine(outer(i + 1));
    // Twelve frames outlast the 0.1 second wait plus up to three frames in inner, so every routine
    // of a cycle ends before the next begins.
    Step(12);
  };
  // The first cycle fills the pools and lists, so only later ones are counted. Six cycles of three
  // routines give the 18 completions.
  cycle();
  platform::testing::AllocationCounter counter;
  for (int i = 0; i < 5; ++i) cycle();
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(done, 18);
}

// Objects switched on mid-play start routines of their own: records reserved beforehand
// let more run at once than ever before without reaching the heap.
TEST_F(Routines, ReservedRecordsLetMoreRoutinesRunAtOnceWithoutAllocating) {
  auto nextFrame = []() -> Routine { co_await WaitNextFrame{}; };
  host.StartRoutine(nextFrame());
  Step(2);
  // The routine that has ended leaves one free record, and eight more make room for the nine
  // started below.
  engine.ReserveRoutines(8);
  std::vector<RoutineHandle> handles(9);
  {
    platform::testing::AllocationCounter counter;
    for (RoutineHandle& h : handles) h = host.StartRoutine(nextFrame());
    EXPECT_EQ(counter.Count(), 0u);
  }
  EXPECT_EQ(engine.RunningRoutineCount(), 9u);
  Step(2);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
  for (const RoutineHandle& h : handles) EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, AFinishedRoutinesHandleNeverNamesTheRoutineReusingItsRecord) {
  int ticks = 0;
  auto nextFrame = []() -> Routine { co_await WaitNextFrame{}; };
  auto forever = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await WaitNextFrame{};
    }
  };
  RoutineHandle stale = host.StartRoutine(nextFrame());
  Step(2);
  RoutineHandle fresh = host.StartRoutine(forever());
  EXPECT_EQ(fresh.index, stale.index) << "the freed record is reused";
  EXPECT_FALSE(stale.IsRunning());
  engine.StopRoutine(stale);
  EXPECT_TRUE(fresh.IsRunning());
  Step();
  // One tick at the start and one in the step. Had the stale handle stopped the reused record,
  // there would be only one.
  EXPECT_EQ(ticks, 2);
}

TEST_F(Routines, HostDestroyedEndsTheRoutineAndLaterStopIsSafe) {
  bool resumed = false;
  auto body = [&]() -> Routine {
    co_await WaitSeconds{1};
    resumed = true;
  };
  RoutineHandle h = host.StartRoutine(body());
  engine.Destroy(host.Owner());
  // Well past the one-second wait, so the routine would have resumed had its host survived.
  Step(120);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(h.IsRunning());
  engine.StopRoutine(h);  // nothing left to stop
}

TEST_F(Routines, RoutineCanStopItselfAndExceptionsAreLogged) {
  RoutineHandle self;
  int after = 0;
  auto body = [&]() -> Routine {
    co_await WaitNextFrame{};
    // The routine is running here, so it is only marked and goes on to its next wait, where it
    // ends. self is assigned by then, since the body reads it only after its first wait.
    engine.StopRoutine(self);
    co_await WaitNextFrame{};
    ++after;
  };
  self = host.StartRoutine(body());
  // StopRoutine clears the handle it is given, so a copy is needed to ask about the routine
  // afterwards.
  RoutineHandle copy = self;
  Step(3);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(copy.IsRunning());

  testing::LogCapture log;
  auto failing = []() -> Routine {
    co_await WaitNextFrame{};
    throw std::runtime_error("boom");
  };
  RoutineHandle f = host.StartRoutine(failing());
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_FALSE(f.IsRunning());
}

TEST_F(Routines, StartOnInactiveObjectIsRefused) {
  testing::LogCapture log;
  host.Owner().SetActive(false);
  auto body = []() -> Routine { co_return; };
  // The refused routine's frame is destroyed without its body ever running.
  EXPECT_FALSE(host.StartRoutine(body()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

}  // namespace
}  // namespace platform
