#pragma once
// The text-script tutorial module's installers and its start-up task. TutorialModuleInstaller
// (a scene component) installs the domain (the tutorials system), the services (the
// progress service and the default listener and settings, unless the host bound its own)
// and the use cases (nothing), and binds the repository it names.
#include <memory>

#include "framework/kernel/tasks/Task.h"
#include "modules/guidance/tutorial/TutorialModuleController.h"
#include "platform/di/Installer.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths

namespace modules::Morvane::Tutorial {

class TutorialDomainInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class TutorialServicesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class TutorialUseCasesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

class TutorialModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<DefaultTutorialControllerRepository> _repository;

  static void Describe(platform::serial::Fields<TutorialModuleInstaller>& f) {
    f("_repository", &TutorialModuleInstaller::_repository);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// Enables the module, tries to start a tutorial and completes, whatever the result.
class TaskTryStartTutorial : public framework::Task {
 public:
  static void Describe(platform::serial::Fields<TaskTryStartTutorial>& f) { f.Base<framework::Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<ITutorialsSystem> _tutorialsSystem;
};

// Makes "TxtTutorialController", "DefaultTutorialCondition",
// "DefaultTutorialControllerRepository", "TutorialModuleInstaller" and
// "TaskTryStartTutorial" and "TextTutorialHost" known to content. Call once at start;
// again is harmless.
void RegisterTutorialModuleComponents();

}  // namespace modules::Morvane::Tutorial
