/*
 * Runs queued actions once on one of three runners and routes errors to the task's error actions.
 * The factory fills a task's lists, Then appends follow-ups, and Run consumes them. The plain task
 * keeps work and follow-ups in one list, while the other two keep follow-ups apart because these
 * run later, on the main thread or after the routine. Disposal empties the lists, so whatever the
 * actions captured is released.
 */
#include "framework/kernel/util/MicroTask.h"

#include <thread>

#include "platform/system/MainThreadDispatcher.h"

namespace framework {

// An empty action is dropped here, because calling an empty std::function would throw during the
// run.
Promise& MicroTask::Then(std::function<void()> action) {
  if (action) taskToRun.push_back(std::move(action));
  return *this;
}

void MicroTask::CallErrorAction(std::exception_ptr error) {
  // Copied: an error action may drop the task's last reference.
  std::vector<ErrorAction> actions = taskOnError;
  // An action that throws ends the loop, and the actions after it do not run.
  for (const ErrorAction& action : actions)
    if (action) action(error);
}

void MicroTask::SafeExecution() {
  if (_disposed) return;
  try {
    // Follow-ups sit in this same list, so an error in the work or in one follow-up skips all that
    // come after it.
    for (const Work& work : taskToRun) work();
  } catch (...) {
    CallErrorAction(std::current_exception());
  }
  Dispose();
}

void MicroTask::Dispose() {
  taskToRun.clear();
  taskOnError.clear();
  _disposed = true;
}

Promise& AsyncMicroTask::Then(std::function<void()> action) {
  if (action) _mainThreadThen.push_back(std::move(action));
  return *this;
}

void AsyncMicroTask::Run() {
  if (_disposed) return;
  // Set before the thread starts, so IsDisposed is already true while the work is still running. A
  // follow-up added from here on is never run.
  _disposed = true;  // a second Run does nothing
  auto self = std::static_pointer_cast<AsyncMicroTask>(shared_from_this());
  std::vector<Work> work = std::move(taskToRun);
  std::vector<ErrorAction> onError = std::move(taskOnError);
  std::vector<Work> then = std::move(_mainThreadThen);
  // A moved-from vector has an unspecified content, so each is cleared to be surely empty.
  taskToRun.clear();
  taskOnError.clear();
  _mainThreadThen.clear();
  // The thread owns the three lists and touches no member, so the task may be destroyed while the
  // work runs.
  std::thread([work = std::move(work), onError = std::move(onError), then = std::move(then)]() mutable {
    std::exception_ptr error;
    try {
      for (const Work& w : work) w();
    } catch (...) {
      // Held rather than handled here: an exception leaving a thread's function would end the
      // process, and error actions belong on the main thread.
      error = std::current_exception();
    }
    platform::MainThreadDispatcher::Instance().Post([error, onError = std::move(onError), then = std::move(then)] {
      if (error) {
        for (const ErrorAction& action : onError)
          if (action) action(error);
        return;
      }
      for (const Work& w : then) w();
    });
  }).detach();
}

Promise& RoutineMicroTask::Then(std::function<void()> action) {
  if (action) thenAction.push_back(std::move(action));
  return *this;
}

void RoutineMicroTask::SafeExecution() {
  if (_disposed) return;
  try {
    platform::Component* host = hostComponent.Get();
    if (!host) throw std::runtime_error("the routine task's host is gone");
    // Drive's coroutine frame holds this shared pointer, which keeps the task alive between frames
    // even if the caller drops it.
    host->StartRoutine(Drive(std::static_pointer_cast<RoutineMicroTask>(shared_from_this())));
  } catch (...) {
    CallErrorAction(std::current_exception());
  }
}

platform::Routine RoutineMicroTask::Drive(std::shared_ptr<RoutineMicroTask> self) {
  std::weak_ptr<RoutineMicroTask> weak = self;
  // The routine may keep this callback for long. A weak pointer avoids a cycle in which the task
  // and its routine hold each other.
  ErrorAction onError = [weak](std::exception_ptr error) {
    if (auto task = weak.lock()) task->CallErrorAction(error);
  };
  co_await self->routineToRun(std::move(onError));
  // By now the routine has ended. An error it reported has set `fail` through the first entry of
  // taskOnError.
  if (!self->fail) {
    // Copied, so a follow-up that calls Then on this task cannot invalidate the loop.
    std::vector<Work> then = self->thenAction;
    for (const Work& w : then) w();
  }
  self->Dispose();
}

void RoutineMicroTask::Dispose() {
  MicroTask::Dispose();
  routineToRun = nullptr;
  thenAction.clear();
  hostComponent.Reset();
}

std::shared_ptr<MicroTask> MicroTaskFactory::CreateMicroTask(MicroTask::Work taskToRun,
                                                             MicroTask::ErrorAction taskOnError) {
  auto task = std::make_shared<MicroTask>();
  PopulateTask(*task, std::move(taskToRun), std::move(taskOnError));
  return task;
}

std::shared_ptr<AsyncMicroTask> MicroTaskFactory::CreateAsyncMicroTask(MicroTask::Work taskToRun,
                                                                       MicroTask::ErrorAction taskOnError) {
  auto task = std::make_shared<AsyncMicroTask>();
  PopulateTask(*task, std::move(taskToRun), std::move(taskOnError));
  return task;
}

std::shared_ptr<RoutineMicroTask> MicroTaskFactory::CreateRoutineMicroTask(platform::Component& host,
                                                                           RoutineMicroTask::RoutineFactory taskToRun,
                                                                           MicroTask::ErrorAction taskOnError) {
  auto task = std::make_shared<RoutineMicroTask>();
  task->hostComponent.Reset(&host);
  // A raw pointer, since a shared one stored in the task's own list would keep the task alive
  // until disposal.
  RoutineMicroTask* raw = task.get();
  // The first error entry marks the failure, so the follow-ups are skipped.
  task->taskOnError.push_back([raw](std::exception_ptr) { raw->fail = true; });
  task->taskOnError.push_back(taskOnError ? std::move(taskOnError) : MicroTask::ErrorAction(&DefaultErrorAction));
  task->routineToRun = std::move(taskToRun);
  return task;
}

MicroTask& MicroTaskFactory::PopulateTask(MicroTask& task, MicroTask::Work taskToRun,
                                          MicroTask::ErrorAction taskOnError) {
  // The error action is added to those already held, whereas the work replaces whatever was
  // queued.
  task.taskOnError.push_back(taskOnError ? std::move(taskOnError) : MicroTask::ErrorAction(&DefaultErrorAction));
  task.taskToRun.clear();
  if (taskToRun) task.taskToRun.push_back(std::move(taskToRun));
  return task;
}

void MicroTaskFactory::DefaultErrorAction(std::exception_ptr) { throw MicroTaskError(); }

}  // namespace framework
