#pragma once
// Starts a set of tasks at once and reports its boot complete when every boot task has
// completed. StartTasks sends LoadingStartEvent, sets itself as each task's manager and
// lets each wait for its dependencies (a graph listed in dependency order completes inside
// the call), then starts the boot watcher: every checkCompletedTaskInterval of game time,
// from one interval after StartTasks, it checks the boot tasks; when none is pending it
// sets bootCompleted, sends LoadingEndEvent and calls OnBootTasksCompleted. Tasks without
// isBoot may still be running then.
//
// A manager with no tasks at all (no container and nothing authored) completes its boot
// one interval after StartTasks, and its boot progress is 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/tasks/Task.h"
#include "framework/kernel/tasks/TaskManagerSettings.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/engine/SceneObject.h"

namespace framework {

class ITaskManager {
 public:
  virtual ~ITaskManager() = default;
  virtual bool bootCompleted() const = 0;
  virtual void StartTasks() = 0;
  virtual void StopTasks() = 0;
  virtual float GetBootProgress() const = 0;
};

class TaskManager : public platform::Component, public ITaskManager, public platform::di::IInjectable {
 public:
  // Injected: the plain bus face. Without one the loading events are not sent.
  std::shared_ptr<IMessageBus> bus;
  // When set, the tasks are collected from it (and its active descendants) at each start.
  platform::Ref<platform::SceneObject> taskContainer;
  // The tasks of the last start; authored directly when there is no container.
  std::vector<platform::Ref<Task>> tasks;
  // Real-time seconds since the application started, taken at StartTasks.
  float startTime = 0;

 private:
  bool _bootCompleted = false;

 public:
  // Injected; the defaults apply without it.
  std::shared_ptr<const TaskManagerSettings> settings;

  static void Describe(platform::serial::Fields<TaskManager>& f);

  bool bootCompleted() const override { return _bootCompleted; }
  // Starts (or restarts) every task; a restart replaces the boot watcher of the last start.
  void StartTasks() override;
  // Stops the boot watcher and resets every task (DoStop); bootCompleted keeps its value.
  void StopTasks() override;
  // Over the boot tasks: their progress over their weights (MaxProgress), a completed task
  // counting its whole weight; 0 when nothing has progressed or there is no boot task.
  float GetBootProgress() const override;

  const TaskManagerSettings& Settings() const { return settings ? *settings : TaskManagerSettings::Defaults(); }

  void Inject(platform::di::Container& container) override;

 protected:
  // Called once the boot completed, after LoadingEndEvent. Base: nothing.
  virtual void OnBootTasksCompleted() {}

 private:
  platform::Routine WatchBoot();
  bool BootTasksCompleted() const;

  platform::RoutineHandle _bootWatcher;
  // Moves on each start and stop, so a task that restarts or stops the manager from
  // inside StartTasks ends the outer pass.
  uint32_t _startGeneration = 0;
};

}  // namespace framework
