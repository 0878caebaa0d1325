/*
 * Runs a scene's enter or exit task graph, stopping both before starting the wanted one. The
 * waiting variants then hand back a routine that checks the chosen manager once per frame until
 * its boot has completed or the manager is gone.
 */
#include "framework/kernel/boot/SceneController.h"

namespace framework {

void SceneController::Describe(platform::serial::Fields<SceneController>& f) {
  f("enterTasks", &SceneController::enterTasks);
  f("exitTasks", &SceneController::exitTasks);
}

void SceneController::StopTasks() {
  if (TaskManager* m = enterTasks.Get()) m->StopTasks();
  if (TaskManager* m = exitTasks.Get()) m->StopTasks();
}

void SceneController::Enter() {
  // Stops the enter graph too, so a repeated call begins it afresh.
  StopTasks();
  if (TaskManager* m = enterTasks.Get()) m->StartTasks();
}

void SceneController::Exit() {
  StopTasks();
  if (TaskManager* m = exitTasks.Get()) m->StartTasks();
}

platform::Routine SceneController::EnterAndWait() {
  // Runs during the call itself, because this function is no coroutine; only the waiting belongs
  // to the returned routine.
  Enter();
  return WaitForBoot(enterTasks);
}

platform::Routine SceneController::ExitAndWait() {
  Exit();
  return WaitForBoot(exitTasks);
}

// Static, holding a handle: the controller may be gone by the time the wait resumes.
platform::Routine SceneController::WaitForBoot(platform::Ref<TaskManager> manager) {
  while (manager.Get() && !manager->bootCompleted()) co_await platform::WaitNextFrame();
}

}  // namespace framework
