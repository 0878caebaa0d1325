/*
 * Binds the analytics settings, the recording service and the facade that sends to the bound
 * services. The settings are copied from the asset field, or left unbound with an error line when
 * it is empty.
 */
#include "framework/services/analytics/DIAnalyticsInstaller.h"

#include <memory>

#include "framework/services/analytics/AnalyticsProvider.h"
#include "framework/services/analytics/RecordingAnalyticsService.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

void DIAnalyticsInstaller::InstallBindings(platform::di::Container& container) {
  if (settings) container.Bind<AnalyticsSettings>().FromInstance(std::make_shared<AnalyticsSettings>(*settings));
  else platform::Log::Error("#Analytics# DIAnalyticsInstaller has no AnalyticsSettings");
  // Bound under its own type as well as under the interface below, so code can ask for the
  // recorder directly while the facade sees it as one of the services.
  container.Bind<RecordingAnalyticsService>().AsSingle();
  // Further services join with their own Multi() bindings.
  container.Bind<IAnalyticsService>().To<RecordingAnalyticsService>().AsSingle().Multi();
  container.BindInterfacesAndSelfTo<AnalyticsProvider>().AsSingle();
}

void RegisterAnalyticsComponents() {
  platform::ComponentRegistry::Register<DIAnalyticsInstaller>("DIAnalyticsInstaller");
}

}  // namespace framework
