/*
 * Runs rewarded, interstitial and banner ads through the mediation service. Initialize subscribes
 * to the service's start event and asks the service to start; OnSdkInitialized then builds one
 * controller per format enabled at that time and opens the provider for use. Show, hide, preload
 * and state calls look the format up in _providerByType, so before the start event, or after
 * Dispose, they find no controller and take their "no ad" branch. Inject has to run before
 * Initialize, which refuses to start without the service, the settings or the factory.
 */
#include "framework/services/ads/AppLovinMaxVideoProvider.h"

#include <vector>

#include "framework/kernel/data/UserModel.h"
#include "framework/services/ads/AppLovinMaxSettings.h"
#include "framework/services/ads/VideoLog.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/sdk/mediation/MediationSdk.h"
#include "platform/serial/Serial.h"

namespace framework {

void AppLovinMaxVideoProvider::Describe(platform::serial::Fields<AppLovinMaxVideoProvider>&) {}

void AppLovinMaxVideoProvider::Inject(platform::di::Container& container) {
  VideoAdProvider::Inject(container);
  // The user model may be missing: Initialize then passes an empty user id. The other three are
  // required there.
  _userModel = container.TryResolve<UserModel>();
  _settings = container.TryResolve<AppLovinMaxSettings>();
  _factory = container.TryResolve<IAdProviderControllerFactory>();
  _sdk = container.TryResolve<platform::sdk::MediationSdk>();
}

void AppLovinMaxVideoProvider::SetUserId(const std::string& userId) {
  if (_sdk) _sdk->SetUserId(userId);
}

// Returns before the service has started; the rest happens in OnSdkInitialized. A second call is
// refused both while the start is pending (the connection is active) and after it (the flag is
// set), so the start event never gets two subscriptions from here.
void AppLovinMaxVideoProvider::Initialize() {
  if (_isInitialized || _onSdkInitialized.Active()) {
    platform::Log::Error("#Video# AppLovinMaxVideoProvider is already initialized!!");
    return;
  }
  if (!_sdk || !_factory || !_settings) {
    platform::Log::Error("#Video# AppLovinMaxVideoProvider has no mediation service, settings or controller factory");
    return;
  }
  LogVideo("AppLovinMax initializing...");
  _adProvider = EProvider::AppLovinMax;
  _providerByType.clear();
  // Subscribed before InitializeSdk, so a start reported during that call is not missed. Key and
  // user id are likewise handed over first.
  _onSdkInitialized = _sdk->OnSdkInitializedEvent.Add([this] { OnSdkInitialized(); });
  _sdk->SetSdkKey(_settings->sdkKey);
  _sdk->SetUserId(_userModel ? _userModel->id_user : std::string());
  // The rewarded unit is listed in every case, the other two only when their format is enabled:
  // with banners off and interstitials on, the list is rewarded, interstitial.
  std::vector<std::string> units{_settings->RewardVideoAdUnitId()};
  if (IsBannerEnabled()) units.push_back(_settings->BannerAdUnitId());
  if (IsInterstitialEnabled()) units.push_back(_settings->InterstitialAdUnitId());
  _sdk->InitializeSdk(units);
}

void AppLovinMaxVideoProvider::OnSdkInitialized() {
  // The subscription stays active after the start, so a repeated event must not rebuild
  // controllers that may be in use.
  if (_isInitialized) return;
  LogVideo("AppLovinMax initialization DONE.");
  std::map<EAdType, std::unique_ptr<IAdProviderController>> controllers;
  std::vector<EAdType> types{EAdType::Rewarded};
  if (IsInterstitialEnabled()) types.push_back(EAdType::Interstitial);
  if (IsBannerEnabled()) types.push_back(EAdType::Banner);
  // A format for which the factory returns null gets no entry, and later counts as having no ad.
  for (EAdType type : types)
    if (auto controller = _factory->CreateProviderController(type, *this)) controllers[type] = std::move(controller);
  // The map is stored before any controller is initialized, so a callback made during Initialize
  // can already find all of them. The flag is set last: until then IsAdAvailable and IsShowingAd
  // answer false.
  _providerByType = std::move(controllers);
  for (EAdType type : types)
    if (IAdProviderController* controller = Controller(type)) controller->Initialize();
  _isInitialized = true;
}

void AppLovinMaxVideoProvider::Dispose() {
  if (!_isInitialized) {
    // A provider still waiting for the service stops waiting.
    _onSdkInitialized.Dispose();
    platform::Log::Error("#Video# AppLovinMaxVideoProvider is not initialized!");
    return;
  }
  for (auto& [type, controller] : _providerByType) controller->Dispose();
  _providerByType.clear();
  _onSdkInitialized.Dispose();
  _isInitialized = false;
}

// Does the work of Dispose without its check or error, because destruction can come at any stage,
// even before the service started.
void AppLovinMaxVideoProvider::OnDestroyed() {
  // The controllers' waits run on this component: they go with it.
  for (auto& [type, controller] : _providerByType) controller->Dispose();
  _providerByType.clear();
  _onSdkInitialized.Dispose();
  _isInitialized = false;
}

IAdProviderController* AppLovinMaxVideoProvider::Controller(EAdType adType) const {
  auto found = _providerByType.find(adType);
  return found == _providerByType.end() ? nullptr : found->second.get();
}

// False means that nothing was shown and that onVideoShown was neither called nor kept, so the
// caller has to deal with that case itself. On true the callback has been moved to the controller.
// The interstitial and banner versions follow the same rule.
bool AppLovinMaxVideoProvider::ShowVideo(const std::string& context, AdAnswer onVideoShown) {
  LogVideo("AppLovinMax showing video.");
  IAdProviderController* controller = Controller(EAdType::Rewarded);
  if (!controller || !controller->IsAdAvailable()) {
    LogVideo("AppLovinMax no video available.");
    return false;
  }
  controller->ShowAd(context, std::move(onVideoShown));
  return true;
}

bool AppLovinMaxVideoProvider::ShowInterstitialInternal(const std::string& context, AdAnswer onInterstitialShown) {
  LogVideo("AppLovinMax showing interstitial.");
  IAdProviderController* controller = Controller(EAdType::Interstitial);
  if (!controller || !controller->IsAdAvailable()) {
    LogVideo("AppLovinMax no interstitial available.");
    return false;
  }
  controller->ShowAd(context, std::move(onInterstitialShown));
  return true;
}

bool AppLovinMaxVideoProvider::ShowBannerInternal(const std::string& context, EBannerPosition position,
                                                  AdAnswer onBannerShown) {
  LogVideo("AppLovinMax showing banner.");
  // The cast gives null both for a missing controller and for one that lacks the banner interface,
  // so the one check below covers both.
  auto* controller = dynamic_cast<IBannerProviderController*>(Controller(EAdType::Banner));
  if (!controller || !controller->IsAdAvailable()) {
    LogVideo("AppLovinMax no banner available.");
    return false;
  }
  controller->ShowBanner(context, position, std::move(onBannerShown));
  return true;
}

void AppLovinMaxVideoProvider::HideBanner() {
  LogVideo("AppLovinMax hiding banner.");
  auto* controller = dynamic_cast<IBannerProviderController*>(Controller(EAdType::Banner));
  if (!controller || !controller->IsShowingAd()) {
    LogVideo("AppLovinMax no banner showing.");
    return;
  }
  controller->HideBanner();
}

// Unlike the show methods this returns nothing, so the outcome goes to the callback: false at once
// without a controller, true at once if an ad is ready, otherwise the callback passes to LoadAd.
// The first two answers arrive before this method returns.
void AppLovinMaxVideoProvider::PreloadVideo(AdAnswer onVideoReceived) {
  IAdProviderController* controller = Controller(EAdType::Rewarded);
  if (!controller) {
    if (onVideoReceived) onVideoReceived(false);
    return;
  }
  if (controller->IsAdAvailable()) {
    if (onVideoReceived) onVideoReceived(true);
    return;
  }
  controller->LoadAd(std::move(onVideoReceived));
}

bool AppLovinMaxVideoProvider::IsAdAvailable(EAdType adType) const {
  const IAdProviderController* controller = _isInitialized ? Controller(adType) : nullptr;
  return controller && controller->IsAdAvailable();
}

bool AppLovinMaxVideoProvider::IsShowingAd(EAdType adType) const {
  const IAdProviderController* controller = _isInitialized ? Controller(adType) : nullptr;
  return controller && controller->IsShowingAd();
}

}  // namespace framework
