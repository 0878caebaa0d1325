// Micro tasks on their three runners: the caller, a worker thread whose results come back
// through the main-thread dispatcher, and a routine on a host component.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/kernel/util/MicroTask.h"
#include "platform/system/MainThreadDispatcher.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

// A bare component, there only to give routines something to run on.
class Host : public platform::Component {};

class MicroTaskTest : public platform::testing::EngineTest {
 protected:
  // Steps frames (which drain the dispatcher) until done holds or 5 s of real time pass.
  bool StepUntil(const std::function<bool()>& done) {
    // Limited by real time and not by a number of frames, because the worker thread advances
    // independently of them.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so a result that arrived in the last step before the limit still counts.
    return done();
  }
  // The log that the tests' actions write to; its sequence is what they compare.
  std::vector<std::string> order;
};

// Covers the plain task in three cases: success, failure with an error action of its own, and
// failure with the default one. Run is synchronous here, so results are checked right after it
// without stepping frames.
TEST_F(MicroTaskTest, OnTheCallerTheWorkAndFollowUpsRunInOrderAndAnErrorRunsTheErrorActionOnce) {
  int errors = 0;
  auto task = MicroTaskFactory::CreateMicroTask([&] { order.push_back("w"); }, [&](std::exception_ptr) { ++errors; });
  task->Then([&] { order.push_back("f1"); }).Then([&] { order.push_back("f2"); });
  EXPECT_TRUE(order.empty());  // nothing before Run
  task->Run();
  EXPECT_EQ(order, (std::vector<std::string>{"w", "f1", "f2"}));
  EXPECT_EQ(errors, 0);

  order.clear();
  std::string seen;
  // The exception is rethrown to read its text, which shows that the original error arrives and
  // not a replacement.
  auto failing = MicroTaskFactory::CreateMicroTask([] { throw std::runtime_error("boom"); }, [&](std::exception_ptr e) {
    ++errors;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& error) {
      seen = error.what();
    }
  });
  failing->Then([&] { order.push_back("f1"); });
  failing->Run();
  failing->Run();  // disposed: nothing
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(seen, "boom");
  EXPECT_TRUE(failing->IsDisposed());

  // With no error action given, DefaultErrorAction throws from inside the catch block, so Run
  // itself raises MicroTaskError in place of "boom".
  auto defaulted = MicroTaskFactory::CreateMicroTask([] { throw std::runtime_error("boom"); });
  EXPECT_THROW(defaulted->Run(), MicroTaskError);
}

// Run returns before the work is done, so each half steps frames until the dispatcher has
// delivered the outcome. The locals are captured by reference and must outlive that delivery.
TEST_F(MicroTaskTest, OnAWorkerTheWorkRunsOffTheMainThreadAndItsResultsComeBackOnIt) {
  const std::thread::id mainThread = std::this_thread::get_id();
  // Atomic because the worker writes it and the main thread reads it. The other flags are written
  // and read on the main thread alone.
  std::atomic<bool> workOffMain{false};
  std::thread::id thenThread;
  bool thenRan = false;
  auto task = MicroTaskFactory::CreateAsyncMicroTask([&] { workOffMain = std::this_thread::get_id() != mainThread; });
  task->Then([&] {
    thenThread = std::this_thread::get_id();
    thenRan = true;
  });
  task->Run();
  ASSERT_TRUE(StepUntil([&] { return thenRan; }));
  EXPECT_TRUE(workOffMain);
  EXPECT_EQ(thenThread, mainThread);

  int errors = 0;
  std::thread::id errorThread;
  bool followed = false;
  auto failing = MicroTaskFactory::CreateAsyncMicroTask([] { throw std::runtime_error("off"); },
                                                        [&](std::exception_ptr) {
                                                          ++errors;
                                                          errorThread = std::this_thread::get_id();
                                                        });
  failing->Then([&] { followed = true; });
  failing->Run();
  failing->Run();  // once
  ASSERT_TRUE(StepUntil([&] { return errors > 0; }));
  // Three more frames give a second error call or a stray follow-up the chance to show before the
  // checks.
  Step(3);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(errorThread, mainThread);
  EXPECT_FALSE(followed);
}

// Logs "step" and waits a frame, `frames` times over, then reports an error if asked. `order` is a
// reference used across frames, so it must outlive the routine; the fixture's member does.
platform::Routine Steps(std::vector<std::string>& order, int frames, bool fail, MicroTask::ErrorAction onError) {
  for (int i = 0; i < frames; ++i) {
    order.push_back("step");
    co_await platform::WaitNextFrame();
  }
  if (fail) onError(std::make_exception_ptr(std::runtime_error("routine failed")));
}

// The first task takes two steps and succeeds, the second takes one step and reports an error.
// Both use the same host and the same error counter, which must go from 0 to 1.
TEST_F(MicroTaskTest, AsARoutineTheFollowUpsRunOnceAfterItsLastStepUnlessItReportedAnError) {
  Host& host = Make("Host").AddComponent<Host>();
  int errors = 0;
  auto task = MicroTaskFactory::CreateRoutineMicroTask(
      host, [&](MicroTask::ErrorAction onError) { return Steps(order, 2, false, std::move(onError)); },
      [&](std::exception_ptr) { ++errors; });
  task->Then([&] { order.push_back("then"); });
  task->Run();
  // Starting the routine runs it up to its first wait, so one step is logged before any frame
  // passes.
  EXPECT_EQ(order, (std::vector<std::string>{"step"}));
  // More frames than the two waits need, so a follow-up that ran twice would appear in the log.
  Step(4);
  EXPECT_EQ(order, (std::vector<std::string>{"step", "step", "then"}));
  EXPECT_EQ(errors, 0);

  order.clear();
  auto failing = MicroTaskFactory::CreateRoutineMicroTask(
      host, [&](MicroTask::ErrorAction onError) { return Steps(order, 1, true, std::move(onError)); },
      [&](std::exception_ptr) { ++errors; });
  failing->Then([&] { order.push_back("then"); });
  failing->Run();
  // One wait is enough to reach the error; the extra frames would reveal a "then" that was not
  // skipped.
  Step(3);
  EXPECT_EQ(order, (std::vector<std::string>{"step"}));
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace framework
