/*
 * Runs one boot at a time: StartTasks gathers the tasks, sets each one waiting and starts a
 * watcher routine that polls the boot tasks and reports the end. Bus listeners and tasks run
 * inside StartTasks and may call back into the manager, so a pass remembers its start generation
 * and gives up once the number has moved on.
 */
#include "framework/kernel/tasks/TaskManager.h"

#include <algorithm>

#include "framework/kernel/tasks/LoadingEvents.h"
#include "framework/kernel/tasks/TaskClock.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"

namespace framework {

void TaskManager::Describe(platform::serial::Fields<TaskManager>& f) {
  f("taskContainer", &TaskManager::taskContainer);
  f("tasks", &TaskManager::tasks);
}

void TaskManager::Inject(platform::di::Container& container) {
  if (auto injected = container.TryResolve<IMessageBus>()) bus = std::move(injected);
  if (auto injected = container.TryResolve<TaskManagerSettings>()) settings = std::move(injected);
}

void TaskManager::StartTasks() {
  const uint32_t generation = ++_startGeneration;
  StopRoutine(_bootWatcher);
  _bootCompleted = false;
  startTime = TaskClockNow();
  if (bus) {
    LoadingStartEvent started;
    started.startTime = startTime;
    bus->Notify(started);
    if (generation != _startGeneration) return;
  }

  if (platform::SceneObject* container = taskContainer.Get()) {
    std::vector<Task*> found;
    container->GetComponentsInChildren<Task>(found, false);
    tasks.assign(found.begin(), found.end());
  }

  for (size_t i = 0; i < tasks.size() && generation == _startGeneration; ++i) {
    const platform::Ref<Task> entry = tasks[i];  // a copy: the list may change under a running task
    Task* task = entry.Get();
    if (!task) continue;
    // Set before the wait begins, because the task reads its settings and the manager's start time
    // through it and may complete inside WaitDependencies.
    task->TaskManager = this;
    task->WaitDependencies();
  }
  if (generation != _startGeneration) return;
  _bootWatcher = StartRoutine(WatchBoot());
}

void TaskManager::StopTasks() {
  // Ends a StartTasks pass further up the call stack, when a task calls this from its DoStart.
  ++_startGeneration;
  StopRoutine(_bootWatcher);
  for (size_t i = 0; i < tasks.size(); ++i) {
    const platform::Ref<Task> entry = tasks[i];
    if (Task* task = entry.Get()) task->StopTask();
  }
}

bool TaskManager::BootTasksCompleted() const {
  // A destroyed boot task can never complete; like a missing dependency it holds nothing.
  return std::none_of(tasks.begin(), tasks.end(), [](const platform::Ref<Task>& entry) {
    const Task* task = entry.Get();
    return task && task->isBoot && !task->IsCompleted();
  });
}

platform::Routine TaskManager::WatchBoot() {
  do {
    co_await platform::WaitSeconds(Settings().checkCompletedTaskInterval);
  } while (!BootTasksCompleted());
  // Set before the event goes out, so a listener that asks bootCompleted gets true.
  _bootCompleted = true;
  if (bus) {
    LoadingEndEvent ended;
    ended.endTime = TaskClockNow();
    ended.delta = ended.endTime - startTime;
    if (platform::Scene* scene = Owner().GetEngine().ActiveScene()) ended.scene = scene->Name();
    bus->Notify(ended);
  }
  OnBootTasksCompleted();
}

float TaskManager::GetBootProgress() const {
  float progress = 0;
  float weight = 0;
  for (const platform::Ref<Task>& entry : tasks) {
    const Task* task = entry.Get();
    if (!task || !task->isBoot) continue;
    // A negative weight counts as 0, which also keeps clamp's upper bound from falling below its
    // lower one. With weights 3 and 1, the first task completed and the second at 0.5, the result
    // is 3.5 / 4 = 0.875.
    const float max = std::max(task->MaxProgress(), 0.0f);
    weight += max;
    progress += task->IsCompleted() ? max : std::clamp(task->Progress(), 0.0f, max);
  }
  if (progress <= 0 || weight <= 0) return 0;
  return progress / weight;
}

}  // namespace framework
