/*
 * Checks how tasks wait, start, complete and restart, mostly through what they log and count. The
 * tests build probe tasks by hand on the TaskGraph fixture, wire their dependencies directly or
 * through AddDependency, then start them through the manager or one task alone. Exact log texts
 * are part of what is checked, so rewording a task message breaks these tests.
 */
#include "framework/kernel/tasks/Task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/kernel/tasks/TaskTestSupport.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ProbeTask;
using testing::TaskGraph;

// The prefix stops before the second '#', so that both "#Tasks#" and "#Tasks Editor#" lines are
// kept.
std::vector<std::string> TaskLines(const platform::testing::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.text.starts_with("#Tasks")) out.push_back(line.text);
  return out;
}

using TaskTest = TaskGraph;

TEST_F(TaskTest, TaskLogsFollowTheSwitch) {
  auto on = std::make_shared<TaskManagerSettings>();
  on->enableTaskLogs = true;
  manager.settings = on;
  ProbeTask& a = Make("A").AddComponent<ProbeTask>();
  ProbeTask& b = Make("B").AddComponent<ProbeTask>();
  a.isBoot = true;
  b.dependencies.emplace_back(&a);
  // B is listed ahead of the task it depends on, so the manager reaches it first and has to leave
  // it waiting.
  manager.tasks = {&b, &a};
  // Starting at 0.5 and stepping 0.25 puts A at 0.5 and B one frame later at 0.75, which gives the
  // total duration of 0.25 in the last expected line. Both values are exact in binary, so the
  // printed text is stable.
  StepSeconds(0.5f, 0.25f);  // times that print exactly

  platform::testing::LogCapture log;
  manager.StartTasks();
  Step(1, 0.25f);
  EXPECT_THAT(TaskLines(log),
              ElementsAre("#Tasks# Task B is now waiting for its dependencies to complete.",
                          "#Tasks# Task A has not yet finished, and is a dependency for task B",
                          "#Tasks# Task B can't start because some dependencies have not completed.",
                          "#Tasks# Task A is now waiting for its dependencies to complete.",
                          "#Tasks# Dependencies for task A have completed and now can start.",
                          "#Tasks# A started at 0.5",
                          "#Tasks# A completed. Start: 0.5 Duration:0 IsBoot: True Total duration: 0",
                          "#Tasks# Dependencies for task B have completed and now can start.",
                          "#Tasks# B started at 0.75",
                          "#Tasks# B completed. Start: 0.75 Duration:0 IsBoot: False Total duration: 0.25"));

  log.Clear();
  manager.settings = nullptr;  // the defaults: task logs off
  manager.StartTasks();
  Step(3);
  EXPECT_THAT(TaskLines(log), IsEmpty());
}

TEST_F(TaskTest, GraphEditingLogsAlwaysAndRefusesDuplicatesAndCycles) {
  ProbeTask& a = Make("A").AddComponent<ProbeTask>();
  ProbeTask& b = Make("B").AddComponent<ProbeTask>();
  ProbeTask& c = Make("C").AddComponent<ProbeTask>();
  platform::testing::LogCapture log;
  EXPECT_TRUE(b.AddDependency(a));
  EXPECT_TRUE(c.AddDependency(b));
  EXPECT_TRUE(b.HasDependency(a));
  EXPECT_FALSE(a.HasDependency(b));
  EXPECT_FALSE(b.AddDependency(a));
  EXPECT_FALSE(a.AddDependency(c));  // a would wait for c, which waits for a
  // A task depending on itself is refused as the shortest possible cycle, with the same message.
  EXPECT_FALSE(a.AddDependency(a));
  EXPECT_TRUE(c.RemoveDependency(b));
  EXPECT_FALSE(c.RemoveDependency(b));
  // With C no longer waiting for B, the chain is B on A on C, which has an end.
  EXPECT_TRUE(a.AddDependency(c));  // no cycle any more
  EXPECT_EQ(b.dependencies.size(), 1u);
  EXPECT_THAT(TaskLines(log), ElementsAre("#Tasks# Task B now depends on A", "#Tasks# Task C now depends on B",
                                          "#Tasks Editor# Task B already depends on A. Ignoring dependency addition",
                                          "#Tasks Editor# Task A can't depend on C, which waits for it. Ignoring dependency addition",
                                          "#Tasks Editor# Task A can't depend on A, which waits for it. Ignoring dependency addition",
                                          "#Tasks# Task C no longer depends on B",
                                          "#Tasks Editor# Task C does not depend on B. Ignoring remove.",
                                          "#Tasks# Task A now depends on C"));
  // One warning for each refusal: the duplicate, the two cycles and the removal of a dependency
  // that was not there.
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 4u);
  EXPECT_EQ(a.ToString(), "A");
}

class CachedOnce : public TaskCacheable {
 public:
  int cacheStarts = 0;

 protected:
  void DoStartCache() override {
    ++cacheStarts;
    Complete();
  }
};

TEST_F(TaskTest, ACacheableTaskRunsOnceThenCompletesAtOnce) {
  CachedOnce& cached = Make("Cached").AddComponent<CachedOnce>();
  manager.tasks = {&cached};
  manager.StartTasks();
  EXPECT_TRUE(cached.alreadyCompleted);
  // The second run completes the task without calling DoStartCache again, so cacheStarts stays at
  // 1. No frame is stepped between the runs.
  manager.StartTasks();
  EXPECT_TRUE(cached.IsCompleted());
  EXPECT_EQ(cached.cacheStarts, 1);
}

TEST_F(TaskTest, WaitingResetsTheTaskAndStopsItsRoutines) {
  ProbeTask& t = Make("T").AddComponent<ProbeTask>();
  t.completeOnStart = false;
  int ticks = 0;
  // The coroutine reaches ticks through this closure, so the closure is kept in a named local that
  // outlives the routines made from it.
  auto ticking = [&]() -> platform::Routine {
    for (;;) {
      ++ticks;
      co_await platform::WaitNextFrame{};
    }
  };
  t.WaitDependencies();  // also without a manager
  EXPECT_EQ(t.starts, 1);
  t.SetProgress(0.5f);
  t.StartRoutine(ticking());
  Step(2);
  // The routine runs up to its first wait as soon as it is started, which is one tick, and two
  // frames add two more.
  EXPECT_EQ(ticks, 3);

  t.WaitDependencies();
  EXPECT_EQ(t.starts, 2);
  EXPECT_FLOAT_EQ(t.Progress(), 0.0f);
  Step(2);
  EXPECT_EQ(ticks, 3);  // the task's timed work ended with the restart

  t.Complete();
  t.StartRoutine(ticking());
  t.StopTask();
  Step(2);
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_EQ(t.stops, 3);
  // The new routine ticked once on starting, from 3 to 4, and StopTask ended it before a frame
  // could add another.
  EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace framework
