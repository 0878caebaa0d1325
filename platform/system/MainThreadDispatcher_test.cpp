/*
 * Checks the dispatcher's ordering, thread binding, error handling and allocations. Each test
 * builds its own dispatcher instead of using the shared instance, so the thread bound by one
 * test's first drain does not carry over to the next. Results are observed through counters and
 * vectors that the posted lambdas capture by reference.
 */
#include "platform/system/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

TEST(MainThreadDispatcher, WorkPostedFromOtherThreadsRunsOnTheDrainingThreadInOrder) {
  constexpr int PRODUCERS = 4;
  constexpr int TASKS = 2000;
  MainThreadDispatcher dispatcher;
  const auto mainThread = std::this_thread::get_id();
  // Touched only by drained tasks, so on the main thread only.
  std::vector<int> next(PRODUCERS, 0);
  int outOfOrder = 0, offThread = 0, total = 0;

  std::vector<std::thread> producers;
  for (int p = 0; p < PRODUCERS; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < TASKS; ++i)
        dispatcher.Post([&, p, i] {
          // Producers interleave freely, so order is checked per producer. If next[p] is 4 and
          // task 5 arrives, this adds 1, and the next line resumes from 6, so one gap is not
          // counted again for the tasks after it.
          outOfOrder += next[p] != i;
          next[p] = i + 1;
          offThread += std::this_thread::get_id() != mainThread;
          ++total;
        });
    });
  // Drains while the producers are still posting.
  while (total < PRODUCERS * TASKS) dispatcher.Drain();
  for (auto& t : producers) t.join();

  EXPECT_EQ(total, PRODUCERS * TASKS);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(offThread, 0);
  EXPECT_EQ(dispatcher.Drain(), 0u);
}

TEST(MainThreadDispatcher, WorkPostedWhileDrainingWaitsForTheNextDrain) {
  MainThreadDispatcher dispatcher;
  std::vector<std::string> ran;
  dispatcher.Post([&] {
    ran.push_back("outer");
    dispatcher.Post([&] { ran.push_back("inner"); });
  });
  dispatcher.Post([&] { ran.push_back("second"); });

  // The outer task posts while _running is being walked, so "inner" lands in _pending: two tasks
  // run now and one in the next drain.
  EXPECT_EQ(dispatcher.Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "second"}));
  EXPECT_EQ(dispatcher.Drain(), 1u);
  EXPECT_EQ(ran.back(), "inner");
}

TEST(MainThreadDispatcher, ThrowingTaskIsLoggedAndTheRestStillRun) {
  MainThreadDispatcher dispatcher;
  testing::LogCapture log;
  int ran = 0;
  dispatcher.Post([] { throw std::runtime_error("boom"); });
  dispatcher.Post([&] { ++ran; });
  dispatcher.Post([&] { dispatcher.Drain(); });  // misuse inside a task is reported the same way
  dispatcher.Post([&] { ++ran; });
  EXPECT_EQ(dispatcher.Drain(), 4u);
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inside a drained task")) << log.Dump();
}

TEST(MainThreadDispatcher, MisuseThrows) {
  MainThreadDispatcher dispatcher;
  EXPECT_THROW(dispatcher.Post({}), MisuseError);
  dispatcher.Drain();  // binds to this thread
  bool threw = false;
  // The lambda has to catch the exception itself: one that left the thread function would end the
  // process through std::terminate.
  std::thread([&] {
    try {
      dispatcher.Drain();
    } catch (const MisuseError&) {
      threw = true;
    }
  }).join();
  EXPECT_TRUE(threw);
}

TEST(MainThreadDispatcher, SteadyStateAllocatesNothing) {
  MainThreadDispatcher dispatcher;
  int counter = 0;
  auto postFrame = [&] {
    for (int i = 0; i < 8; ++i) dispatcher.Post([&counter] { ++counter; });
  };
  // Drains swap two vectors, so the first frame grows one and the second frame the other. From the
  // third on, both have room for 8 tasks.
  for (int warm = 0; warm < 3; ++warm) {
    postFrame();
    dispatcher.Drain();
  }
  testing::AllocationCounter allocations;
  for (int frame = 0; frame < 10; ++frame) {
    postFrame();
    dispatcher.Drain();
    // Nothing is pending now, so this covers the early return, which leaves the vectors unswapped.
    dispatcher.Drain();
  }
  EXPECT_EQ(allocations.Count(), 0u);
  // 3 warm-up frames and 10 counted ones with 8 tasks each make 104.
  EXPECT_EQ(counter, 8 * 13);
}

}  // namespace
}  // namespace platform
