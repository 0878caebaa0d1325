/*
 * Fills the container with everything the analytics controller and its adapters resolve, and
 * registers the components that content refers to by name. Serialized fields supply the two
 * settings assets and the callback receiver; InstallBindings turns them into instances, while the
 * adapters and collectors are bound by type as singles. Missing fields are handled one by one:
 * attribution settings fall back to an empty object, the receiver is left unbound, and absent
 * analytics settings are logged as an error.
 */
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"

#include <memory>

#include "framework/services/analytics/AnalyticsController.h"
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"
#include "framework/services/analytics/AppsFlyerCollectors.h"
#include "framework/services/analytics/EditorAnalyticsProvider.h"
#include "framework/services/analytics/FacebookAnalyticsProvider.h"
#include "framework/services/analytics/FirebaseAnalyticsProvider.h"
#include "framework/services/analytics/GameAnalyticsProvider.h"
#include "framework/services/analytics/RecordingAnalyticsProvider.h"
#include "framework/services/analytics/SettingsHack.h"
#include "framework/services/analytics/TaskTrackAppLaunch.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace framework {

void DIAnalyticsControllerInstaller::Describe(platform::serial::Fields<DIAnalyticsControllerInstaller>& f) {
  f("settings", &DIAnalyticsControllerInstaller::settings);
  f("appsFlyerSettings", &DIAnalyticsControllerInstaller::appsFlyerSettings);
  f("appsFlyerCallbackReceiver", &DIAnalyticsControllerInstaller::appsFlyerCallbackReceiver);
}

void DIAnalyticsControllerInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<GameAnalyticsProvider>().AsSingle();
  container.Bind<FacebookAnalyticsProvider>().AsSingle();
  container.Bind<AppsFlyerAnalyticsProvider>().AsSingle();
  // Copies the asset, so the container's object is separate from the loaded one. Without an asset
  // a default object with empty ids is bound, and resolving the type still gives an instance.
  container.Bind<AppsFlyerSettings>().FromInstance(appsFlyerSettings ? std::make_shared<AppsFlyerSettings>(*appsFlyerSettings)
                                                                     : std::make_shared<AppsFlyerSettings>());
  // Bound only when the reference leads to a live component, so that a null pointer is never
  // registered as an instance. Code that needs the receiver must cope with its absence.
  if (AppsFlyerCallbackReceiver* receiver = appsFlyerCallbackReceiver.Get())
    container.Bind<AppsFlyerCallbackReceiver>().FromInstance(receiver);
  container.Bind<IAppsFlyerStatisticsCollector>().To<AppsFlyerStatisticsCollector>().AsSingle();
  container.Bind<IAppsFlyerPlayerTagCollector>().To<AppsFlyerPlayerTagCollector>().AsSingle();
  container.Bind<FirebaseAnalyticsProvider>().AsSingle();
  container.Bind<EditorAnalyticsProvider>().AsSingle();
  container.Bind<RecordingAnalyticsProvider>().AsSingle();
  container.BindInterfacesAndSelfTo<AnalyticsController>().AsSingle();
  // The settings field is only one input: the engine and the development-build flag also take part
  // in the choice. The chosen settings are copied before binding, and if there are none the type
  // stays unbound.
  const auto chosen = SettingsHack::Choose(platform::Engine::Current(), settings.asset, SettingsHack::DevelopmentBuild());
  if (chosen) container.Bind<AnalyticsSettings>().FromInstance(std::make_shared<AnalyticsSettings>(*chosen));
  else platform::Log::Error("#Analytics# DIAnalyticsControllerInstaller has no AnalyticsSettings");
}

// The strings are the names content uses, so renaming a class must leave its string alone. Besides
// the three components listed in the header, this also registers SettingsHack.
void RegisterAnalyticsComponents() {
  platform::ComponentRegistry::Register<DIAnalyticsControllerInstaller>("DIAnalyticsControllerInstaller");
  platform::ComponentRegistry::Register<AppsFlyerCallbackReceiver>("AppsFlyerCallbackReceiver");
  platform::ComponentRegistry::Register<TaskTrackAppLaunch>("TaskTrackAppLaunch");
  platform::ComponentRegistry::Register<SettingsHack>("SettingsHack");
}

}  // namespace framework
