/*
 * Binds the text-command module into a container and makes its components known by name. The
 * module installer passes the scene's engine to the domain installer through a static reference,
 * then installs domain, services and use cases in that order. Shared services are bound as
 * singles, while the commands are bound under one interface and told apart by id.
 */
#include "modules/guidance/commands/TxtCommandsInstallers.h"

#include "modules/guidance/commands/FlowCommands.h"
#include "modules/guidance/commands/PointingCommands.h"
#include "modules/guidance/commands/Targetable.h"
#include "modules/guidance/commands/TxtCommandAdapters.h"
#include "modules/guidance/commands/TxtCommandEngine.h"
#include "modules/guidance/commands/TxtEventService.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace modules::guidance {

void TxtCommandsDomainInstaller::InstallBindings(platform::di::Container& container) {
  if (TxtCommandEngine* engine = Engine.Get()) {
    container.Bind<TxtCommandEngine>().FromInstance(engine);
    // The same component answers for both types, so a launch through the interface and a query on
    // the class see one state. A missing engine is logged and the remaining bindings are still
    // made.
    container.Bind<ITxtCommandEngine>().FromInstance(static_cast<ITxtCommandEngine*>(engine));
  } else {
    platform::Log::Error("TxtCommandsDomainInstaller: no command engine to bind");
  }
  container.Bind<ITargetableService>().To<TargetableService>().AsSingle();
  container.Bind<ITxtEventService>().To<TxtEventService>().AsSingle();
  // Commands are bound without AsSingle, unlike the services above: an instance holds the line
  // number and parsed words of its own line, so sharing one would mix up lines. A new command
  // needs its own id here.
  container.Bind<TxtCommandBase>().WithId("WAIT").To<TxtCommandWait>();
  container.Bind<TxtCommandBase>().WithId("WAIT_EVENT").To<TxtCommandWaitEvent>();
  container.Bind<TxtCommandBase>().WithId("WAIT_MULTI_EVENT").To<TxtCommandWaitMultipleEvents>();
  container.Bind<TxtCommandBase>().WithId("CAMERA").To<TxtCommandCamera>();
  container.Bind<TxtCommandBase>().WithId("FILTER").To<TxtCommandFilterInput>();
  container.Bind<TxtCommandBase>().WithId("FILTER_FINDABLE").To<TxtCommandFilterInputByComponent>();
  container.Bind<TxtCommandBase>().WithId("CLICK").To<TxtCommandClick>();
  container.Bind<TxtCommandBase>().WithId("POINT").To<TxtCommandPoint>();
  container.Bind<TxtCommandBase>().WithId("SCROLL").To<TxtCommandScroll>();
  container.Bind<TxtCommandBase>().WithId("RELEASE_BUTTON").To<TxtCommandReleaseButton>();
  container.Bind<TxtCommandBase>().WithId("PARTICLE").To<TxtCommandParticle>();
}

// The engine looks up the select adapter with TryResolve when it is injected; without these
// bindings in place by then, it would run scripts with no tap restriction at all.
void TxtCommandsServicesInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<ITxtCommandPointerService>().To<TxtCommandPointerService>().AsSingle();
  container.Bind<ITxtCommandsCameraService>().To<TxtCommandsCameraService>().AsSingle();
  container.Bind<ITxtCommandsSelectService>().To<TxtCommandsSelectService>().AsSingle();
}

void TxtCommandsModuleInstaller::Describe(platform::serial::Fields<TxtCommandsModuleInstaller>& f) {
  f("_engine", &TxtCommandsModuleInstaller::_engine);
}

void TxtCommandsModuleInstaller::InstallBindings(platform::di::Container& container) {
  // Has to precede the install of the domain, whose InstallBindings reads this static. Each module
  // installer overwrites it, so the engine bound is the one named by the installer now running.
  TxtCommandsDomainInstaller::Engine = _engine;
  TxtCommandsDomainInstaller domain;
  TxtCommandsServicesInstaller services;
  TxtCommandsUseCasesInstaller useCases;
  container.Install(domain);
  container.Install(services);
  container.Install(useCases);
}

void RegisterTxtCommandComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<TxtCommandEngine>("TxtCommandEngine");
  ComponentRegistry::Register<TxtCommandsModuleInstaller>("TxtCommandsModuleInstaller");
  ComponentRegistry::Register<Targetable>("Targetable");
  ComponentRegistry::Register<ComponentFindable>("ComponentFindable");
  ComponentRegistry::Register<TaskInjectTargetables>("TaskInjectTargetables");
}

}  // namespace modules::guidance
