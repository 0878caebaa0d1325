#pragma once
// A scene's enter and exit task graphs; either may be absent.
#include "framework/kernel/tasks/TaskManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/engine/Routine.h"

namespace framework {

class SceneController : public platform::Component {
 public:
  platform::Ref<TaskManager> enterTasks;
  platform::Ref<TaskManager> exitTasks;

  static void Describe(platform::serial::Fields<SceneController>& f);

  // Stop both managers, then start the enter (exit) tasks when present.
  void Enter();
  void Exit();
  // As Enter / Exit, then wait frame by frame until that manager's boot completed; ends
  // at once without the manager, and when the manager is destroyed meanwhile.
  platform::Routine EnterAndWait();
  platform::Routine ExitAndWait();
  void StopTasks();

 private:
  static platform::Routine WaitForBoot(platform::Ref<TaskManager> manager);
};

}  // namespace framework
