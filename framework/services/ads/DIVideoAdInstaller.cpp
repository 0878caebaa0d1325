/*
 * Fills the container with what the ads layer resolves at run time and registers its components by
 * name. A missing asset or system reference is logged and the remaining bindings are still made,
 * so classes that resolve these types must cope with an absent one. Two bindings, the mediation
 * service and the milestone reporter, are made only if the container cannot already resolve the
 * type.
 */
#include "framework/services/ads/DIVideoAdInstaller.h"

#include <memory>

#include "framework/services/ads/AdRevenueEventsService.h"
#include "framework/services/ads/AppLovinMaxVideoProvider.h"
#include "framework/services/ads/SdkAdMilestoneReporter.h"
#include "framework/services/ads/VideoAdEventsServices.h"
#include "framework/services/ads/VideoAdTasks.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/sdk/mediation/MediationSdk.h"

namespace framework {

void DIVideoAdInstaller::Describe(platform::serial::Fields<DIVideoAdInstaller>& f) {
  // The keys are the names the stored fields are read by; renaming one cuts existing content off
  // from its field.
  f("appLovinMaxSettings", &DIVideoAdInstaller::appLovinMaxSettings);
  f("videoAdSystem", &DIVideoAdInstaller::videoAdSystem);
}

void DIVideoAdInstaller::InstallBindings(platform::di::Container& container) {
  if (VideoAdSystem* system = videoAdSystem.Get()) container.Bind<VideoAdSystem>().FromInstance(system);
  else platform::Log::Error("#Video# DIVideoAdInstaller has no VideoAdSystem");
  // The container gets its own copy of the settings, so a later change to the asset does not reach
  // classes that resolved them.
  if (appLovinMaxSettings)
    container.Bind<AppLovinMaxSettings>().FromInstance(std::make_shared<AppLovinMaxSettings>(*appLovinMaxSettings));
  else platform::Log::Error("#Video# DIVideoAdInstaller has no AppLovinMaxSettings");
  // The process's one mediation service (the host scripts it) unless a test bound its own.
  if (!container.TryResolve<platform::sdk::MediationSdk>())
    container.Bind<platform::sdk::MediationSdk>().FromInstance(
        std::shared_ptr<platform::sdk::MediationSdk>(&platform::sdk::MediationSdk::Shared(), [](platform::sdk::MediationSdk*) {}));
  // Bound by interface, which is how the provider asks for it; a different factory can be put here
  // without touching the provider.
  container.Bind<IAdProviderControllerFactory>().To<AppLovinMaxAdProviderControllerFactory>().AsSingle();
  container.BindInterfacesTo<VideoAdRewardedEventsService>().AsSingle();
  container.BindInterfacesTo<VideoAdInterstitialEventsService>().AsSingle();
  container.BindInterfacesTo<VideoAdBannerEventsService>().AsSingle();
  // Bound by its own class, since the three event services resolve AdRevenueEventsService
  // directly.
  container.Bind<AdRevenueEventsService>().AsSingle();
  // The check must come before the bind: a reporter bound earlier keeps its place, and milestones
  // then do not go to the outside services.
  if (!container.TryResolve<IAdMilestoneReporter>())
    container.Bind<IAdMilestoneReporter>().To<SdkAdMilestoneReporter>().AsSingle();
}

void RegisterVideoAdComponents() {
  platform::ComponentRegistry::Register<DIVideoAdInstaller>("DIVideoAdInstaller");
  platform::ComponentRegistry::Register<VideoAdSystem>("VideoAdSystem");
  platform::ComponentRegistry::Register<AppLovinMaxVideoProvider>("AppLovinMaxVideoProvider");
  platform::ComponentRegistry::Register<TaskInitVideoAds>("TaskInitVideoAds");
  platform::ComponentRegistry::Register<TaskStopVideoAds>("TaskStopVideoAds");
  platform::ComponentRegistry::Register<TaskPreloadVideoAd>("TaskPreloadVideoAd");
}

}  // namespace framework
