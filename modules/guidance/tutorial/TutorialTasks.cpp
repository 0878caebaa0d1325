/*
 * Ties tutorial controllers to tasks and to the container. One task enables its controller and
 * completes through a callback left on it; another goes through the tasks in the engine and stops
 * their tutorials. The installer binds the controllers by progress id, with a store for their
 * progress. Registration gives these types and the state-machine actions the names by which
 * content finds them.
 */
#include "modules/guidance/tutorial/TutorialTasks.h"

#include "modules/guidance/tutorial/ServerTutorialProgressStore.h"
#include "modules/guidance/tutorial/TutorialActions.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace modules::Core::Tutorial {

void TaskInitTutorial::Describe(platform::serial::Fields<TaskInitTutorial>& f) {
  f.Base<framework::Task>();
  f("tutorial", &TaskInitTutorial::tutorial);
}

void TaskInitTutorial::DoStart() {
  TutorialController* controller = tutorial.Get();
  // A reference to no controller is treated like a tutorial that cannot be enabled, so neither
  // leaves the task waiting.
  if (!controller || !controller->CanBeEnabled()) {
    Complete();
    return;
  }
  // The callback stays with the controller and may be called after the task is gone; the reference
  // then gives null.
  platform::Ref<TaskInitTutorial> self(this);
  // Set before Enable, because a tutorial can end within that call and its completion would be
  // missed.
  controller->finishCallback = [self] {
    if (TaskInitTutorial* task = self.Get(); task && !task->IsCompleted()) task->Complete();
  };
  // A tutorial already running is not restarted; the task just waits for its end.
  if (!controller->isRunning) controller->Enable();
}

void TaskInitTutorial::StopTutorial() {
  if (TutorialController* controller = tutorial.Get()) {
    controller->ResetTutorial();
    controller->Disable();
  }
}

void TaskStopAllTutorials::DoStart() {
  for (TaskInitTutorial* task : Owner().GetEngine().FindObjectsOfType<TaskInitTutorial>())
    if (task->IsActiveAndEnabled()) task->StopTutorial();
  Complete();
}

void DITutorialControllersInstaller::InstallBindings(platform::di::Container& container) {
  // Where their progress goes, unless the host bound a store of its own.
  if (!container.HasBinding<ITutorialProgressStore>()) {
    // The server store needs the call layer, so that layer has to be installed before this
    // installer runs.
    if (container.HasBinding<framework::CallFactory>())
      container.Bind<ITutorialProgressStore>().To<ServerTutorialProgressStore>().AsSingle();
    else
      platform::Log::Warning("'" + Owner().Path() + "': no server layer is installed before it; tutorial progress is not kept");
  }
  for (const auto& tutorial : tutorials) {
    TutorialController* controller = tutorial.Get();
    if (!controller) {
      platform::Log::Error("'" + Owner().Path() + "' lists a tutorial that does not exist");
      continue;
    }
    // The id keeps apart several controllers bound under the same type.
    container.Bind<TutorialController>().WithId(controller->progressId()).FromInstance(controller);
  }
}

void RegisterTutorialComponents() {
  using platform::ComponentRegistry;
  using platform::fsm::RegisterFsmAction;
  ComponentRegistry::Register<TutorialController>("Core.Tutorial.TutorialController");
  ComponentRegistry::Register<TaskInitTutorial>("TaskInitTutorial");
  ComponentRegistry::Register<TaskStopAllTutorials>("TaskStopAllTutorials");
  ComponentRegistry::Register<DITutorialControllersInstaller>("DITutorialControllersInstaller");
  RegisterFsmAction<PlaySound>("Core.Tutorial.PlaySound");
  RegisterFsmAction<FilterInput>("FilterInput");
  RegisterFsmAction<UnfilterInput>("UnfilterInput");
  RegisterFsmAction<FinishTutorial>("FinishTutorial");
  RegisterFsmAction<SetTutorialProgress>("SetTutorialProgress");
  RegisterFsmAction<TrackTutorialStep>("TrackTutorialStep");
  RegisterFsmAction<ResumableTutorialStep>("ResumableTutorialStep");
}

}  // namespace modules::Core::Tutorial
