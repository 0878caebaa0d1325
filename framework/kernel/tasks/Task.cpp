/*
 * Takes a task from reset to completed: WaitDependencies starts a routine that polls the
 * dependencies, the routine stamps startTime and calls TryStart, and the run ends when Complete
 * sets the completed flag. Nothing is pushed to dependents; a waiting task finds the flag at its
 * own next poll. The graph edits further down change the same dependency list that the poll reads,
 * and refuse an edge that would close a cycle.
 */
#include "framework/kernel/tasks/Task.h"

#include <algorithm>
#include <charconv>

#include "framework/kernel/tasks/TaskClock.h"
#include "framework/kernel/tasks/TaskManager.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"

namespace framework {
namespace {

// Shortest text that reads back as the same float ("0.016", "3"), the default number format.
std::string FormatSeconds(float seconds) {
  char buffer[32];
  // The longest float text, such as "-1.17549435e-38", has 15 characters, so 32 cannot run out and
  // the result needs no error check. to_chars writes no terminating null, hence the end taken from
  // result.ptr.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), seconds);
  return std::string(buffer, result.ptr);
}

}  // namespace

void Task::Describe(platform::serial::Fields<Task>& f) {
  f("dependencies", &Task::dependencies);
  f("dontRunAgain", &Task::dontRunAgain);
  f("_valueMaxProgress", &Task::_valueMaxProgress);
  f("isBoot", &Task::isBoot);
  f("NodePosition", &Task::NodePosition);
  f("Depth", &Task::Depth);
}

std::string Task::ToString() const { return Owner().Name(); }

const TaskManagerSettings& Task::Settings() const {
  if (settings) return *settings;
  if (framework::TaskManager* manager = TaskManager.Get()) return manager->Settings();
  return TaskManagerSettings::Defaults();
}

void Task::Inject(platform::di::Container& container) {
  if (auto injected = container.TryResolve<TaskManagerSettings>()) settings = std::move(injected);
}

// The routine must start last: it can run the task to completion before StartRoutine returns, and
// a reset after that would wipe the result. DoStop comes before it so that a derived task can end
// the work of an earlier run first.
void Task::WaitDependencies() {
  if (LogsOn()) platform::Log::Info("#Tasks# Task " + ToString() + " is now waiting for its dependencies to complete.");
  _valueProgress = 0;
  _completed = false;
  StopAllRoutines();
  DoStop();
  StartRoutine(WaitForDependencies());
}

platform::Routine Task::WaitForDependencies() {
  if (!CheckDependencies(LogsOn())) {
    if (LogsOn()) platform::Log::Info("#Tasks# Task " + ToString() + " can't start because some dependencies have not completed.");
    do {
      co_await platform::WaitSeconds(Settings().checkCompletedTaskInterval);
    } while (!CheckDependencies(LogsOn()));
  }
  if (LogsOn()) platform::Log::Info("#Tasks# Dependencies for task " + ToString() + " have completed and now can start.");
  // Taken after the wait, so the duration logged by Complete leaves the waiting time out.
  startTime = TaskClockNow();
  TryStart();
}

// Stops at the first pending entry, so one pass logs at most one line: with A completed and B and
// C pending, just B is named. An empty list gives true.
bool Task::CheckDependencies(bool log) const {
  for (const platform::Ref<Task>& dependency : dependencies) {
    const Task* task = dependency.Get();
    if (!task || task->IsCompleted()) continue;
    if (log)
      platform::Log::Info("#Tasks# Task " + task->ToString() + " has not yet finished, and is a dependency for task " +
                          ToString());
    return false;
  }
  return true;
}

bool Task::DependenciesCompleted() const { return CheckDependencies(false); }

void Task::TryStart() {
  if (LogsOn()) platform::Log::Info("#Tasks# " + ToString() + " started at " + FormatSeconds(startTime));
  if (dontRunAgain) Complete();
  else DoStart();
}

void Task::DoStart() { Complete(); }

void Task::Complete() {
  _valueProgress = 1;
  _completed = true;
  if (!LogsOn()) return;
  const float now = TaskClockNow();
  // A task completed outside a manager measures its total from its own start.
  const framework::TaskManager* manager = TaskManager.Get();
  // With a manager start of 1, a task start of 1.5 and a completion at 2, the log shows duration
  // 0.5 and total duration 1.
  const float managerStart = manager ? manager->startTime : startTime;
  platform::Log::Info("#Tasks# " + ToString() + " completed. Start: " + FormatSeconds(startTime) +
                      " Duration:" + FormatSeconds(now - startTime) + " IsBoot: " + (isBoot ? "True" : "False") +
                      " Total duration: " + FormatSeconds(now - managerStart));
}

void Task::StopTask() {
  _valueProgress = 0;
  _completed = false;
  StopAllRoutines();
  DoStop();
}

bool Task::HasDependency(const Task& task) const {
  return std::any_of(dependencies.begin(), dependencies.end(),
                     [&](const platform::Ref<Task>& d) { return d.Get() == &task; });
}

// Depth-first search along the dependencies. The shared visited list expands each task once, so a
// cycle already in authored data ends the search instead of recursing for ever.
bool Task::WaitsFor(const Task& task, std::vector<const Task*>& visited) const {
  if (this == &task) return true;
  if (std::find(visited.begin(), visited.end(), this) != visited.end()) return false;
  visited.push_back(this);
  for (const platform::Ref<Task>& d : dependencies)
    if (const Task* next = d.Get(); next && next->WaitsFor(task, visited)) return true;
  return false;
}

bool Task::AddDependency(Task& task) {
  if (HasDependency(task)) {
    platform::Log::Warning("#Tasks Editor# Task " + ToString() + " already depends on " + task.ToString() +
                           ". Ignoring dependency addition");
    return false;
  }
  std::vector<const Task*> visited;
  // If A depends on B and B on C, C.AddDependency(A) asks A.WaitsFor(C), which goes A, B, C and
  // returns true. A task added to itself matches on the first comparison.
  if (task.WaitsFor(*this, visited)) {
    platform::Log::Warning("#Tasks Editor# Task " + ToString() + " can't depend on " + task.ToString() +
                           ", which waits for it. Ignoring dependency addition");
    return false;
  }
  dependencies.emplace_back(&task);
  platform::Log::Info("#Tasks# Task " + ToString() + " now depends on " + task.ToString());
  return true;
}

bool Task::RemoveDependency(Task& task) {
  auto it = std::find_if(dependencies.begin(), dependencies.end(),
                         [&](const platform::Ref<Task>& d) { return d.Get() == &task; });
  if (it == dependencies.end()) {
    platform::Log::Warning("#Tasks Editor# Task " + ToString() + " does not depend on " + task.ToString() +
                           ". Ignoring remove.");
    return false;
  }
  dependencies.erase(it);
  platform::Log::Info("#Tasks# Task " + ToString() + " no longer depends on " + task.ToString());
  return true;
}

// ---- TaskCacheable ----

void TaskCacheable::Describe(platform::serial::Fields<TaskCacheable>& f) {
  f.Base<Task>();
  f("alreadyCompleted", &TaskCacheable::alreadyCompleted);
}

void TaskCacheable::DoStart() {
  // The qualified call skips virtual dispatch, so no override of Complete runs for a cached
  // completion.
  if (alreadyCompleted) Task::Complete();
  else DoStartCache();
}

// StopTask leaves alreadyCompleted set, so it outlives restarts. The dontRunAgain path in TryStart
// also arrives here and sets it.
void TaskCacheable::Complete() {
  alreadyCompleted = true;
  Task::Complete();
}

}  // namespace framework
