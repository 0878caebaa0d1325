/*
 * Gives task tests a ready manager and one shared trace in which task starts and loading events
 * appear in the order they happened, each with its frame number. TaskGraph puts the manager on a
 * bus and connects its own handlers to that bus; AddTask then makes probe tasks that write to the
 * same trace, and StepUntilBoot drives frames until the manager reports the boot complete.
 */
#pragma once
// Test tasks and a graph fixture: a manager on a recording bus, tasks that write
// "Name.DoStart@frame" and can be left running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/bus/MessageBus.h"
#include "framework/kernel/tasks/LoadingEvents.h"
#include "framework/kernel/tasks/Task.h"
#include "framework/kernel/tasks/TaskManager.h"
#include "platform/engine/Time.h"
#include "platform/testing/EngineFixture.h"

namespace framework::testing {

using Trace = std::vector<std::string>;

inline std::string AtFrame(const std::string& what) {
  return what + "@" + std::to_string(platform::Time::FrameCount());
}

class ProbeTask : public Task {
 public:
  Trace* trace = nullptr;
  bool completeOnStart = true;
  int starts = 0;
  int stops = 0;

 protected:
  void DoStart() override {
    ++starts;
    // Recorded before Complete, so whatever completion sets off comes later in the trace.
    if (trace) trace->push_back(AtFrame(ToString() + ".DoStart"));
    if (completeOnStart) Complete();
  }
  void DoStop() override { ++stops; }
};

class CountingManager : public TaskManager {
 public:
  int bootCallbacks = 0;

 protected:
  void OnBootTasksCompleted() override { ++bootCallbacks; }
};

class TaskGraph : public platform::testing::EngineTest {
 protected:
  TaskGraph() {
    manager.bus = bus;
    connections.push_back(bus->Connect<LoadingStartEvent>(this, &TaskGraph::OnLoadingStart));
    connections.push_back(bus->Connect<LoadingEndEvent>(this, &TaskGraph::OnLoadingEnd));
  }

  // Tasks join manager.tasks in call order. A dependency is passed as a pointer, so it has to be
  // created before the task that waits for it.
  ProbeTask& AddTask(const std::string& name, bool boot = true, std::vector<Task*> dependsOn = {}) {
    ProbeTask& task = Make(name).AddComponent<ProbeTask>();
    task.trace = &trace;
    task.isBoot = boot;
    for (Task* d : dependsOn) task.dependencies.emplace_back(d);
    manager.tasks.emplace_back(&task);
    return task;
  }
  // Steps frames until the boot completes (at most `limit`); the frames it took.
  int StepUntilBoot(int limit = 600) {
    int frames = 0;
    // A boot that is already complete gives 0. A result equal to limit may mean the boot never
    // finished.
    while (!manager.bootCompleted() && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

  void OnLoadingStart(const LoadingStartEvent& e) {
    trace.push_back(AtFrame("LoadingStart"));
    starts.push_back(e);
  }
  void OnLoadingEnd(const LoadingEndEvent& e) {
    trace.push_back(AtFrame("LoadingEnd"));
    ends.push_back(e);
  }

  Trace trace;
  std::vector<LoadingStartEvent> starts;
  std::vector<LoadingEndEvent> ends;
  std::shared_ptr<MessageBus> bus = std::make_shared<MessageBus>();
  CountingManager& manager = Make("Manager").AddComponent<CountingManager>();
};

}  // namespace framework::testing
