/*
 * Puts the module's services into the container and its components into the registry. The
 * reporters are bound under their ports, since ErrorHandler::Create looks them up by those and not
 * by their classes.
 */
#include "framework/services/errors/ErrorModuleInstaller.h"

#include "framework/services/errors/ErrorCaptureManager.h"
#include "framework/services/errors/ErrorHandler.h"
#include "framework/services/errors/ErrorReporters.h"
#include "framework/services/errors/ErrorTasks.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void ErrorModuleInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<ErrorHandler>().AsSingle();
  // Resolves to the single ErrorHandler instead of making another, so traces share its
  // identification flag and its memory of repeats with the log entries.
  container.Bind<ISendTrace>()
      .FromMethod([](platform::di::Container& c) -> std::shared_ptr<ISendTrace> { return c.Resolve<ErrorHandler>(); })
      .AsCached();
  container.Bind<IAnonymousErrorReporter>().To<AnonymousErrorReporter>().AsSingle();
  container.Bind<IAuthenticatedErrorReporter>().To<AuthenticatedErrorReporter>().AsSingle();
  container.Bind<CallSendAnonimousEvents::Factory>().AsSingle().NonLazy();
}

// The strings are the names the types are registered under, so they have to stay as they are when
// a class is renamed.
void RegisterErrorComponents() {
  platform::ComponentRegistry::Register<ErrorModuleInstaller>("ErrorModuleInstaller");
  platform::ComponentRegistry::Register<ErrorCaptureManager>("ErrorCaptureManager");
  platform::ComponentRegistry::Register<TaskSetUserAsAnonymous>("TaskSetUserAsAnonymous");
  platform::ComponentRegistry::Register<TaskSetUserAsIdentified>("TaskSetUserAsIdentified");
}

}  // namespace framework
