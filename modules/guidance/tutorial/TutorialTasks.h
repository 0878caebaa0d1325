#pragma once
// The start-up tasks of the state-machine tutorials, and the installer of their
// controllers. TaskInitTutorial runs its tutorial and completes when the tutorial ends (at
// once when it cannot be enabled or finds nothing to start from). TaskStopAllTutorials
// stops the tutorial of every active TaskInitTutorial, progress unchanged, and completes.
#include <vector>

#include "framework/kernel/tasks/Task.h"
#include "modules/guidance/tutorial/TutorialController.h"
#include "platform/di/Installer.h"

namespace modules::Core::Tutorial {

class TaskInitTutorial : public framework::Task {
 public:
  platform::Ref<TutorialController> tutorial;

  static void Describe(platform::serial::Fields<TaskInitTutorial>& f);
  // ResetTutorial, then Disable.
  void StopTutorial();

 protected:
  void DoStart() override;
};

class TaskStopAllTutorials : public framework::Task {
 public:
  static void Describe(platform::serial::Fields<TaskStopAllTutorials>& f) { f.Base<framework::Task>(); }

 protected:
  void DoStart() override;
};

// Binds each listed controller as a TutorialController under the id of its progress entry,
// and the progress store on the game server unless one is bound.
class DITutorialControllersInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  std::vector<platform::Ref<TutorialController>> tutorials;

  static void Describe(platform::serial::Fields<DITutorialControllersInstaller>& f) {
    f("tutorials", &DITutorialControllersInstaller::tutorials);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the controller ("Core.Tutorial.TutorialController"), its tasks and installer, and
// the state-machine actions "Core.Tutorial.PlaySound", "FilterInput", "UnfilterInput", "FinishTutorial",
// "SetTutorialProgress", "TrackTutorialStep", "ResumableTutorialStep" known to content.
// Call once at start; again is harmless.
void RegisterTutorialComponents();

}  // namespace modules::Core::Tutorial
