#pragma once
// Micro tasks: a piece of work with an error action and follow-up actions, run once and
// then dropped. MicroTask runs on the caller's thread; AsyncMicroTask runs its work on a
// thread of its own and hands its follow-ups and its error action to the main thread
// (through the MainThreadDispatcher), so only the work itself runs off the main thread and
// it must touch no engine object; RoutineMicroTask runs a routine on a host component and
// its follow-ups when the routine ends without reporting an error. An error runs the error
// action once and skips the follow-ups. Callers hold them as Promises.
//
//   auto task = MicroTaskFactory::CreateMicroTask([] { Work(); }, [](std::exception_ptr) { ... });
//   task->Then([] { Next(); }).Run();
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace framework {

// What the default error action raises.
class MicroTaskError : public std::runtime_error {
 public:
  MicroTaskError() : std::runtime_error("task failed") {}
};

class Promise {
 public:
  virtual ~Promise() = default;
  virtual void Run() = 0;
  virtual Promise& Then(std::function<void()> action) = 0;
};

class MicroTask : public Promise, public std::enable_shared_from_this<MicroTask> {
 public:
  using Work = std::function<void()>;
  using ErrorAction = std::function<void(std::exception_ptr)>;

  void Run() override { SafeExecution(); }
  // The action runs right after the work, inside the same protected run.
  Promise& Then(std::function<void()> action) override;
  bool IsDisposed() const { return _disposed; }

 protected:
  friend class MicroTaskFactory;
  // Runs the work and follow-ups; on an error, the error action, which may raise to the
  // caller (the task then stays undisposed). Then disposes.
  virtual void SafeExecution();
  virtual void Dispose();
  void CallErrorAction(std::exception_ptr error);

  std::vector<Work> taskToRun;
  std::vector<ErrorAction> taskOnError;
  bool _disposed = false;
};

class AsyncMicroTask : public MicroTask {
 public:
  void Run() override;
  // Follow-ups run on the main thread after the work succeeded.
  Promise& Then(std::function<void()> action) override;

 private:
  std::vector<Work> _mainThreadThen;
};

class RoutineMicroTask : public MicroTask {
 public:
  using RoutineFactory = std::function<platform::Routine(ErrorAction onError)>;

  Promise& Then(std::function<void()> action) override;

 protected:
  friend class MicroTaskFactory;
  void SafeExecution() override;
  void Dispose() override;

  RoutineFactory routineToRun;
  platform::Ref<platform::Component> hostComponent;
  std::vector<Work> thenAction;
  bool fail = false;

 private:
  static platform::Routine Drive(std::shared_ptr<RoutineMicroTask> self);
};

class MicroTaskFactory {
 public:
  MicroTaskFactory() = delete;
  // A missing error action is DefaultErrorAction.
  static std::shared_ptr<MicroTask> CreateMicroTask(MicroTask::Work taskToRun, MicroTask::ErrorAction taskOnError = {});
  static std::shared_ptr<AsyncMicroTask> CreateAsyncMicroTask(MicroTask::Work taskToRun,
                                                              MicroTask::ErrorAction taskOnError = {});
  static std::shared_ptr<RoutineMicroTask> CreateRoutineMicroTask(platform::Component& host,
                                                                  RoutineMicroTask::RoutineFactory taskToRun,
                                                                  MicroTask::ErrorAction taskOnError = {});
  static MicroTask& PopulateTask(MicroTask& task, MicroTask::Work taskToRun, MicroTask::ErrorAction taskOnError);
  // Raises MicroTaskError ("task failed").
  [[noreturn]] static void DefaultErrorAction(std::exception_ptr error);
};

}  // namespace framework
