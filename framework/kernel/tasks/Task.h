#pragma once
// One step of a task graph (start-up, scene enter and exit, restart, idle). A task waits
// until each of its dependencies has completed, then runs; a concrete task derives from
// Task, does its work in DoStart and calls Complete when it is done (at once, or later from
// a callback or a routine). A task that never completes holds back everything that
// depends on it; there is no time-out and no error state.
//
// Idle (not completed, progress 0) -> waiting (its dependency routine runs) -> running
// (DoStart called) -> completed. WaitDependencies and StopTask bring it back, calling
// DoStop first. Dependency checks poll every checkCompletedTaskInterval of game time;
// startTime and the log times are real time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/tasks/TaskManagerSettings.h"
#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"

namespace framework {

class TaskManager;

class Task : public platform::Component, public platform::di::IInjectable {
 public:
  // The tasks that must complete first. An empty entry, or one whose task was destroyed,
  // counts as completed.
  std::vector<platform::Ref<Task>> dependencies;
  // The manager that last started this task (set before the task waits).
  platform::Ref<framework::TaskManager> TaskManager;
  // Injected; without it the manager's settings apply, else the defaults.
  std::shared_ptr<const TaskManagerSettings> settings;
  // Real-time seconds since the application started, when the dependencies were found complete.
  float startTime = 0;

 private:
  bool _completed = false;

 public:
  // The next start completes at once without running; task types that run once per
  // process set it at the beginning of their DoStart.
  bool dontRunAgain = false;

 private:
  float _valueProgress = 0;
  float _valueMaxProgress = 1;  // the task's weight in the boot progress

 public:
  // The manager's boot completion waits for this task.
  bool isBoot = false;
  // Where the authoring graph editor draws the task; no effect at run time.
  platform::Vec2 NodePosition{0, 0};
  int32_t Depth = 0;

  static void Describe(platform::serial::Fields<Task>& f);

  // The task's object name.
  std::string ToString() const;

  // Resets the task (DoStop first) and starts waiting for its dependencies; a task whose
  // dependencies are complete runs inside this call. Called by the manager. The wait is a
  // routine of this task, so a task on an inactive object never runs (the engine logs
  // that it refused the routine).
  void WaitDependencies();
  // Progress 0, not completed, the task's routines stopped, then DoStop.
  void StopTask();
  // Runs the task now (DoStart, or Complete when dontRunAgain is set).
  void TryStart();
  // Progress 1 and completed.
  virtual void Complete();

  bool IsCompleted() const { return _completed; }
  void SetCompleted(bool completed) { _completed = completed; }
  float Progress() const { return _valueProgress; }
  void SetProgress(float progress) { _valueProgress = progress; }
  float MaxProgress() const { return _valueMaxProgress; }
  void SetMaxProgress(float maxProgress) { _valueMaxProgress = maxProgress; }

  // True when every dependency is missing or completed.
  bool DependenciesCompleted() const;
  const TaskManagerSettings& Settings() const;

  // Graph editing for the authoring editor; each logs what it did or why it did not.
  bool HasDependency(const Task& task) const;
  // Refused (false, with a warning) when already present, and when it would close a
  // cycle: a task waiting for itself, directly or not, never starts.
  bool AddDependency(Task& task);
  bool RemoveDependency(Task& task);

  void Inject(platform::di::Container& container) override;

 protected:
  // Base: completes at once.
  virtual void DoStart();
  virtual void DoStop() {}

 private:
  platform::Routine WaitForDependencies();
  bool CheckDependencies(bool log) const;
  bool WaitsFor(const Task& task, std::vector<const Task*>& visited) const;
  bool LogsOn() const { return Settings().enableTaskLogs; }
};

// A task that runs once and afterwards completes at once on every start.
class TaskCacheable : public Task {
 public:
  bool alreadyCompleted = false;

  static void Describe(platform::serial::Fields<TaskCacheable>& f);

  void Complete() override;

 protected:
  void DoStart() override;
  // The work of the first run. Base: nothing.
  virtual void DoStartCache() {}
};

}  // namespace framework
