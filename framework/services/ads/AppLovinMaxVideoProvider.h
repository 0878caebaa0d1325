#pragma once
// The mediation service's provider: starts the service, then makes one controller per
// format enabled at that moment (rewarded always, interstitial and banner by their
// server variables) and forwards each request to its format's controller. Until the
// service reports that it started, every format counts as having no ad.
#include <map>
#include <memory>
#include <string>

#include "framework/services/ads/VideoAdProvider.h"
#include "platform/core/Connection.h"
#include "platform/serial/Fwd.h"

namespace platform::sdk {
class MediationSdk;
}

namespace framework {

class UserModel;
struct AppLovinMaxSettings;

class AppLovinMaxVideoProvider : public VideoAdProvider {
 public:
  static void Describe(platform::serial::Fields<AppLovinMaxVideoProvider>& f);
  void Inject(platform::di::Container& container) override;

  void SetUserId(const std::string& userId) override;
  void Initialize() override;
  void Dispose() override;
  void PreloadVideo(AdAnswer onVideoReceived) override;
  bool ShowVideo(const std::string& context, AdAnswer onVideoShown) override;
  void HideBanner() override;
  bool IsAdAvailable(EAdType adType) const override;
  bool IsShowingAd(EAdType adType) const override;

  bool IsInitialized() const { return _isInitialized; }
  // The format's controller; null before the service started or for a disabled format.
  IAdProviderController* Controller(EAdType adType) const;

 protected:
  bool ShowInterstitialInternal(const std::string& context, AdAnswer onInterstitialShown) override;
  bool ShowBannerInternal(const std::string& context, EBannerPosition position, AdAnswer onBannerShown) override;
  void OnDestroyed() override;

 private:
  void OnSdkInitialized();

  std::shared_ptr<UserModel> _userModel;
  std::shared_ptr<const AppLovinMaxSettings> _settings;
  std::shared_ptr<IAdProviderControllerFactory> _factory;
  std::shared_ptr<platform::sdk::MediationSdk> _sdk;
  std::map<EAdType, std::unique_ptr<IAdProviderController>> _providerByType;
  platform::Connection _onSdkInitialized;
  bool _isInitialized = false;
};

}  // namespace framework
