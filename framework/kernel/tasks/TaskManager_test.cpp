/*
 * Checks the boot of a task manager by stepping the engine frame by frame from a shared fixture.
 * Probe tasks and loading events write entries such as "A.DoStart@0" to one trace, with the frame
 * number last, so the tests can assert both order and timing; starts and ends keep the events
 * themselves. The cases go from simple graphs through stuck tasks, stops and restarts to
 * container, injected and template-authored graphs. Sixty steps make one second of game time, and
 * one step is just longer than the default interval of 0.016 s.
 */
#include "framework/kernel/tasks/TaskManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/tasks/TaskComponents.h"
#include "framework/kernel/tasks/TaskTestSupport.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Template.h"
#include "platform/testing/AllocationCounter.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using testing::ProbeTask;
using testing::TaskGraph;

using TaskManagerTest = TaskGraph;

TEST_F(TaskManagerTest, AGraphInDependencyOrderCompletesInsideStartTasks) {
  ProbeTask& a = AddTask("A");
  ProbeTask& b = AddTask("B", true, {&a});
  AddTask("C", false, {&b});
  StepSeconds(1.0f);  // the boot's start time is real time, not zero
  const std::string f = std::to_string(platform::Time::FrameCount());
  manager.StartTasks();
  EXPECT_THAT(trace, ElementsAre("LoadingStart@" + f, "A.DoStart@" + f, "B.DoStart@" + f, "C.DoStart@" + f));
  EXPECT_FLOAT_EQ(starts.at(0).startTime, manager.startTime);
  EXPECT_NEAR(manager.startTime, 1.0f, 1e-4f);
  // Time moves between steps, not inside the call, so the tasks of the chain share the manager's
  // start time.
  EXPECT_FLOAT_EQ(b.startTime, manager.startTime);

  // Even so the boot is reported one interval later.
  EXPECT_FALSE(manager.bootCompleted());
  Step();
  EXPECT_TRUE(manager.bootCompleted());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(trace.back(), "LoadingEnd@" + std::to_string(std::stoi(f) + 1));
  EXPECT_EQ(ends[0].scene, "Untitled");
  EXPECT_NEAR(ends[0].delta, DT, 1e-4f);
  EXPECT_FLOAT_EQ(ends[0].endTime, manager.startTime + ends[0].delta);
  EXPECT_EQ(manager.bootCallbacks, 1);
  // The watcher routine ends after its report, so thirty more steps add no second event or
  // callback.
  Step(30);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(manager.bootCallbacks, 1);
}

TEST_F(TaskManagerTest, ATaskListedBeforeItsDependencyStartsIntervalsLater) {
  // Listed last first: only A can run inside StartTasks.
  ProbeTask& c = Make("C").AddComponent<ProbeTask>();
  ProbeTask& b = Make("B").AddComponent<ProbeTask>();
  ProbeTask& a = AddTask("A");
  for (auto [task, dependency] : {std::pair{&c, &b}, std::pair{&b, &a}}) {
    task->trace = &trace;
    task->isBoot = true;
    task->dependencies.emplace_back(dependency);
  }
  // C and B find their dependencies pending and go to wait, then A completes in the same pass.
  manager.tasks = {&c, &b, &a};
  manager.StartTasks();
  EXPECT_THAT(trace, ElementsAre("LoadingStart@0", "A.DoStart@0"));
  EXPECT_FALSE(b.IsCompleted());
  StepUntilBoot();
  // C's wait began before B's, so in frame 1 C polls first and still finds B pending; it starts in
  // frame 2. The boot watcher was started last and sees C completed in that same frame.
  EXPECT_THAT(trace, ElementsAre("LoadingStart@0", "A.DoStart@0", "B.DoStart@1", "C.DoStart@2", "LoadingEnd@2"));
  EXPECT_GT(c.startTime, b.startTime);
  EXPECT_GT(b.startTime, a.startTime);
}

TEST_F(TaskManagerTest, EmptyAndDestroyedDependenciesDoNotHoldATaskBack) {
  ProbeTask& gone = Make("Gone").AddComponent<ProbeTask>();
  ProbeTask& t = AddTask("T");
  t.dependencies.emplace_back();  // never set
  t.dependencies.emplace_back(&gone);
  // Destroyed after the reference was stored, so this entry is set but its target is gone, unlike
  // the first one. Both yield null in the check.
  engine.DestroyNow(gone.Owner());
  manager.StartTasks();
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TaskManagerTest, AStuckBootTaskHoldsTheEndOfLoadingForEver) {
  ProbeTask& stuck = AddTask("Stuck");
  stuck.completeOnStart = false;
  ProbeTask& after = AddTask("After", true, {&stuck});
  ProbeTask& idle = AddTask("Idle", false);
  idle.completeOnStart = false;  // not a boot task: holds nothing

  manager.StartTasks();
  StepSeconds(5.0f);
  EXPECT_FALSE(manager.bootCompleted());
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(after.starts, 0);
  EXPECT_FLOAT_EQ(manager.GetBootProgress(), 0.0f);
  stuck.SetProgress(0.5f);
  // Two boot tasks of weight 1 give 0.5 / 2. The idle task adds no weight.
  EXPECT_FLOAT_EQ(manager.GetBootProgress(), 0.25f);

  stuck.Complete();
  // Completing a task does not start its dependents; After waits for its next poll, so progress is
  // 1 / 2 here.
  EXPECT_LT(manager.GetBootProgress(), 1.0f);
  StepUntilBoot();
  EXPECT_TRUE(after.IsCompleted());
  EXPECT_FALSE(idle.IsCompleted());
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_FLOAT_EQ(manager.GetBootProgress(), 1.0f);
}

TEST_F(TaskManagerTest, BootProgressOverWeights) {
  struct Case {
    const char* name;
    std::vector<std::tuple<bool, float, float, bool>> tasks;  // isBoot, progress, max, completed
    float expected;
  };
  // Partial is (0.5 + 0.25) / 2. Weighted is 3 / (3 + 1). Over-reported clamps 5 to the weight 1,
  // giving 1 / 2. In the zero-weight case the total weight is 0 and the early return avoids the
  // division.
  const std::vector<Case> cases = {
      {"no task", {}, 0},
      {"no boot task", {{false, 1, 1, true}}, 0},
      {"nothing progressed", {{true, 0, 1, false}, {true, 0, 1, false}}, 0},
      {"one of two", {{true, 1, 1, true}, {true, 0, 1, false}, {false, 1, 1, true}}, 0.5f},
      {"partial", {{true, 0.5f, 1, false}, {true, 0.25f, 1, false}}, 0.375f},
      // A completed task counts its whole weight, so a finished boot reads 1.
      {"weighted", {{true, 1, 3, true}, {true, 0, 1, false}}, 0.75f},
      {"weighted done", {{true, 1, 3, true}, {true, 1, 1, true}}, 1},
      {"over-reported", {{true, 5, 1, false}, {true, 0, 1, false}}, 0.5f},
      {"zero weight", {{true, 0.5f, 0, false}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AddTask appends to the manager's list, so the tasks of the previous case must leave it.
    manager.tasks.clear();
    for (auto [boot, progress, max, completed] : c.tasks) {
      ProbeTask& t = AddTask("T", boot);
      t.SetProgress(progress);
      t.SetMaxProgress(max);
      t.SetCompleted(completed);
    }
    EXPECT_FLOAT_EQ(manager.GetBootProgress(), c.expected);
  }
}

TEST_F(TaskManagerTest, StopKeepsBootCompletedAndARestartRunsEverythingAgain) {
  ProbeTask& a = AddTask("A");
  ProbeTask& b = AddTask("B", true, {&a});
  b.dontRunAgain = true;
  manager.StartTasks();
  StepUntilBoot();
  EXPECT_EQ(a.stops, 1);  // each wait begins with DoStop
  EXPECT_EQ(b.starts, 0);  // dontRunAgain: completes without DoStart
  EXPECT_TRUE(b.IsCompleted());

  manager.StopTasks();
  EXPECT_TRUE(manager.bootCompleted());
  EXPECT_FALSE(a.IsCompleted());
  EXPECT_FLOAT_EQ(a.Progress(), 0.0f);
  EXPECT_EQ(a.stops, 2);

  manager.StartTasks();
  EXPECT_FALSE(manager.bootCompleted());
  // A keeps no memory of its first run, so it runs again inside the call, while B still completes
  // without DoStart.
  EXPECT_EQ(a.starts, 2);
  StepUntilBoot();
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(manager.bootCallbacks, 2);
}

TEST_F(TaskManagerTest, StopTasksEndsThePendingBootAndTheWaits) {
  ProbeTask& slow = AddTask("Slow");
  slow.completeOnStart = false;
  ProbeTask& after = AddTask("After", true, {&slow});
  manager.StartTasks();
  Step(3);
  manager.StopTasks();
  // After the stop this releases nothing: a wait or watcher still polling would see the completion
  // within the next thirty steps and fail the checks below.
  slow.Complete();
  Step(30);
  EXPECT_EQ(after.starts, 0);  // its wait was stopped
  EXPECT_FALSE(manager.bootCompleted());
  EXPECT_TRUE(ends.empty());
}

TEST_F(TaskManagerTest, ARestartBeforeTheBootEndsReportsOneBoot) {
  AddTask("A");
  manager.StartTasks();
  manager.StartTasks();  // the first watcher is replaced, not doubled
  // Ten steps cover several default intervals, time enough for a leftover first watcher to report
  // a second end.
  Step(10);
  EXPECT_EQ(starts.size(), 2u);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(manager.bootCallbacks, 1);
}

TEST_F(TaskManagerTest, ChecksRunOnGameTime) {
  ProbeTask& gate = AddTask("Gate");
  gate.completeOnStart = false;
  ProbeTask& after = AddTask("After", true, {&gate});
  manager.StartTasks();
  // Completed while After is already waiting, so After can learn of it only from a poll, and with
  // a time scale of 0 the poll's wait never elapses.
  gate.Complete();
  platform::Time::SetTimeScale(0);
  Step(30);
  EXPECT_EQ(after.starts, 0);
  EXPECT_FALSE(manager.bootCompleted());
  platform::Time::SetTimeScale(1);
  EXPECT_LE(StepUntilBoot(), 2);
  EXPECT_EQ(after.starts, 1);
}

TEST_F(TaskManagerTest, WithoutTasksTheBootEndsOneIntervalLater) {
  // The interval is 0.5 s, thirty steps: the boot is still open after 29 and done after one more.
  manager.settings = std::make_shared<TaskManagerSettings>(TaskManagerSettings{0.5f, false});
  manager.StartTasks();
  Step(29);
  EXPECT_FALSE(manager.bootCompleted());
  Step(1);
  EXPECT_TRUE(manager.bootCompleted());
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_FLOAT_EQ(manager.GetBootProgress(), 0.0f);
}

TEST_F(TaskManagerTest, AContainerGivesItsActiveTasksInHierarchyOrder) {
  platform::SceneObject& root = Make("Graph");
  platform::SceneObject& first = Make("First", &root);
  platform::SceneObject& off = Make("Off", &root);
  platform::SceneObject& nested = Make("Nested", &first);
  // Components are added in another order than the hierarchy's, so the trace proves that
  // collection goes by hierarchy: the container itself, First, then its child Nested.
  for (platform::SceneObject* o : {&root, &nested, &off, &first}) o->AddComponent<ProbeTask>().trace = &trace;
  off.SetActive(false);
  manager.tasks.emplace_back(&Make("Authored").AddComponent<ProbeTask>());  // replaced by the container's
  manager.taskContainer = &root;
  manager.StartTasks();
  EXPECT_THAT(trace, ElementsAre("LoadingStart@0", "Graph.DoStart@0", "First.DoStart@0", "Nested.DoStart@0"));
  EXPECT_EQ(manager.tasks.size(), 3u);
  EXPECT_EQ(manager.tasks[0]->TaskManager.Get(), &manager);
}

TEST_F(TaskManagerTest, TasksUseTheirManagersSettingsAndPollingAllocatesNothing) {
  auto settings = std::make_shared<TaskManagerSettings>();
  settings->checkCompletedTaskInterval = 0.25f;
  platform::di::Container container;
  container.Bind<TaskManagerSettings>().FromInstance(settings);
  container.Bind<IMessageBus>().FromInstance(std::static_pointer_cast<IMessageBus>(bus));
  // Cleared first, so the check below proves that Inject supplied it.
  manager.bus = nullptr;
  manager.Inject(container);
  EXPECT_EQ(manager.bus, bus);
  EXPECT_EQ(manager.settings, settings);

  ProbeTask& gate = AddTask("Gate");
  gate.completeOnStart = false;
  ProbeTask& after = AddTask("After", true, {&gate});
  // The task itself has no settings, so its 0.25 s interval comes through the manager reference
  // that StartTasks sets.
  EXPECT_EQ(after.settings, nullptr);
  manager.StartTasks();
  Step(2);
  {
    platform::testing::AllocationCounter counter;
    // One second of game time holds about four checks at 0.25 s.
    Step(60);  // the waiting task and the boot watcher poll
    EXPECT_EQ(counter.Count(), 0u);
  }
  // 62 steps have passed, about 1.03 s, and the checks fall near multiples of 0.25 s, so the next
  // comes at about 1.25 s, some 0.2 s after this completion.
  gate.Complete();
  const double completedAt = platform::Time::TimeSinceStart();
  while (after.starts == 0) Step();
  // The next check of the 0.25 s cycle, not the next frame.
  EXPECT_GT(platform::Time::TimeSinceStart() - completedAt, 0.1);

  ProbeTask& standalone = Make("Alone").AddComponent<ProbeTask>();  // no manager: the defaults
  EXPECT_FLOAT_EQ(standalone.Settings().checkCompletedTaskInterval, 0.016f);
  EXPECT_FALSE(standalone.Settings().enableTaskLogs);
}

TEST_F(TaskManagerTest, AGraphAuthoredInATemplateAndInjected) {
  RegisterTaskComponents();
  RegisterTaskComponents();  // twice is harmless
  platform::di::Container container;
  DIMessageBusInstaller installer;
  container.Install(installer);
  auto slow = std::make_shared<TaskManagerSettings>();
  slow->checkCompletedTaskInterval = 0.1f;
  container.Bind<TaskManagerSettings>().FromInstance(slow);
  container.Initialize();
  // Must come before Instantiate, so that the new manager gets its bus and settings from this
  // container.
  platform::di::EngineInjection::Of(engine).SetSceneContainer(*engine.ActiveScene(), &container);
  std::vector<LoadingEndEvent> injectedEnds;
  struct EndListener {
    std::vector<LoadingEndEvent>* ends;
    void On(const LoadingEndEvent& e) { ends->push_back(e); }
  } listener{&injectedEnds};
  container.Resolve<IMessageBus>()->Subscribe<LoadingEndEvent>(&listener, &EndListener::On);
  // Login stands before the GeoIp it depends on, and the paths start below the template's root.
  // The null gives Data a dependency entry that is present but empty.
  auto json = std::make_shared<platform::serial::Json>(platform::serial::Json::parse(R"({"object": {
    "name": "Boot",
    "components": [{"type": "TaskManager", "settings": {"taskContainer": "Tasks"}}],
    "children": [{"name": "Tasks", "children": [
      {"name": "Login", "components": [{"type": "Task", "settings": {"isBoot": true, "dependencies": ["Tasks/GeoIp"],
                                                                     "NodePosition": [120, 40], "Depth": 2}}]},
      {"name": "GeoIp", "components": [{"type": "Task", "settings": {"isBoot": true, "_valueMaxProgress": 2}}]},
      {"name": "Data", "components": [{"type": "TaskCacheable", "settings": {"dependencies": ["Tasks/Login", null]}}]}
    ]}]}})"));
  platform::SceneObject* boot = platform::Instantiate(platform::Template("Boot", json));
  ASSERT_NE(boot, nullptr);
  auto* bootManager = boot->GetComponent<TaskManager>();
  ASSERT_NE(bootManager, nullptr);
  EXPECT_EQ(bootManager->bus, container.Resolve<IMessageBus>());
  EXPECT_EQ(bootManager->settings, slow);
  Task* login = boot->FindChild("Tasks/Login")->GetComponent<Task>();
  Task* geoIp = boot->FindChild("Tasks/GeoIp")->GetComponent<Task>();
  ASSERT_EQ(login->dependencies.size(), 1u);
  EXPECT_EQ(login->dependencies[0].Get(), geoIp);
  EXPECT_EQ(login->NodePosition, platform::Vec2(120, 40));
  EXPECT_EQ(login->Depth, 2);
  EXPECT_FLOAT_EQ(geoIp->MaxProgress(), 2.0f);

  bootManager->StartTasks();  // listed GeoIp after Login: Login waits one interval
  EXPECT_TRUE(geoIp->IsCompleted());
  EXPECT_FALSE(login->IsCompleted());
  // Three steps are 0.05 s, half of the injected interval.
  Step(3);
  EXPECT_FALSE(login->IsCompleted());  // 0.1 s between checks
  StepUntilBoot();
  EXPECT_TRUE(login->IsCompleted());
  EXPECT_EQ(injectedEnds.size(), 1u);
  // Data is not a boot task, and a TaskCacheable without work of its own never completes.
  auto* data = boot->FindChild("Tasks/Data")->GetComponent<TaskCacheable>();
  // The null entry is kept as an unset reference, not dropped, and counts as completed.
  ASSERT_EQ(data->dependencies.size(), 2u);
  EXPECT_FALSE(data->dependencies[1].IsSet());
  EXPECT_FALSE(data->IsCompleted());
}

}  // namespace
}  // namespace framework
