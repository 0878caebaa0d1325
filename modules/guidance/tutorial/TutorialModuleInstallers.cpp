/*
 * Wires the tutorial module into the container and gives content the components it needs to use
 * it. TutorialModuleInstaller binds the scene's repository and then runs the plain installers;
 * TaskTryStartTutorial later resolves the system bound there and starts the first tutorial it can.
 * A host that wants its own listener or settings must bind them before this installer runs.
 */
#include "modules/guidance/tutorial/TutorialModuleInstallers.h"

#include "modules/guidance/tutorial/TextTutorialHost.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace modules::Morvane::Tutorial {

void TutorialDomainInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<ITutorialsSystem>().To<TutorialsSystem>().AsSingle();
}

void TutorialServicesInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<ITutorialProgressService>().To<TutorialProgressService>().AsSingle();
  // Checked at install time: a host binding already present suppresses the default.
  if (!container.HasBinding<ITutorialEventsListener>())
    container.Bind<ITutorialEventsListener>().To<DefaultTutorialEventsListener>().AsSingle();
  if (!container.HasBinding<ITutorialSettingsRepository>())
    container.Bind<ITutorialSettingsRepository>().To<DefaultTutorialSettingsRepository>().AsSingle();
}

void TutorialModuleInstaller::InstallBindings(platform::di::Container& container) {
  // With no repository set, nothing is bound for the interface here and the rest is still
  // installed.
  if (DefaultTutorialControllerRepository* repository = _repository.Get())
    container.Bind<ITutorialControllerRepository>().FromInstance(
        static_cast<ITutorialControllerRepository*>(repository));
  TutorialDomainInstaller domain;
  TutorialServicesInstaller services;
  TutorialUseCasesInstaller useCases;
  container.Install(domain);
  container.Install(services);
  container.Install(useCases);
}

void TaskTryStartTutorial::Inject(platform::di::Container& container) {
  framework::Task::Inject(container);
  _tutorialsSystem = container.TryResolve<ITutorialsSystem>();
}

void TaskTryStartTutorial::DoStart() {
  if (_tutorialsSystem) {
    // Enable must come first, since the system starts nothing until it is enabled.
    _tutorialsSystem->Enable();
    _tutorialsSystem->TryStartAnyTutorial();
  } else {
    platform::Log::Error("TaskTryStartTutorial: the tutorial module is not installed");
  }
  // Reached on both branches, so a missing module or no startable tutorial does not hold up
  // whatever waits for this task.
  Complete();
}

void RegisterTutorialModuleComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<TxtTutorialController>("TxtTutorialController");
  ComponentRegistry::Register<DefaultTutorialCondition>("DefaultTutorialCondition");
  ComponentRegistry::Register<DefaultTutorialControllerRepository>("DefaultTutorialControllerRepository");
  ComponentRegistry::Register<TutorialModuleInstaller>("TutorialModuleInstaller");
  ComponentRegistry::Register<TaskTryStartTutorial>("TaskTryStartTutorial");
  ComponentRegistry::Register<TextTutorialHost>("TextTutorialHost");
}

}  // namespace modules::Morvane::Tutorial
