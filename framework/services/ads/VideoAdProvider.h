#pragma once
// An ad network as the video ad system lists it: a scene component with the gates the
// server variables put on interstitials ("SHOW_INTERSTITIAL", "min_interstitial_time"
// since the last watched video) and banners ("SHOW_BANNER"). The Show operations answer
// whether the provider took the request; a provider that takes one answers it exactly
// once, one that refuses never answers.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/services/ads/AdProviderControllers.h"
#include "framework/services/ads/AdTypes.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace framework {

class IGameDynamicModel;
class ServerTimeController;
class VideoAdSystem;

class IVideoAdProvider {
 public:
  virtual ~IVideoAdProvider() = default;
  virtual EProvider AdProvider() const = 0;
  virtual void Initialize() = 0;
  virtual void PreloadVideo(AdAnswer onVideoReceived) = 0;
  virtual bool ShowVideo(const std::string& context, AdAnswer onVideoShown) = 0;
  virtual bool ShowBanner(const std::string& context, EBannerPosition position, AdAnswer onBannerShown) = 0;
  virtual void HideBanner() = 0;
  virtual float GetCurrentBannerHeight() const = 0;
  virtual bool ShowInterstitial(const std::string& context, AdAnswer onInterstitialShown) = 0;
  virtual bool IsAdAvailable(EAdType adType) const = 0;
  virtual bool IsShowingAd(EAdType adType) const = 0;
  virtual void Dispose() = 0;
};

class VideoAdProvider : public platform::Component, public IVideoAdProvider, public platform::di::IInjectable {
 public:
  static constexpr const char* SHOW_INTERSTITIAL_KEY = "SHOW_INTERSTITIAL";
  static constexpr const char* SHOW_BANNER_KEY = "SHOW_BANNER";
  static constexpr const char* MIN_TIME_SINCE_VIDEO_FOR_INTERSTITIAL = "min_interstitial_time";
  static constexpr int32_t DEFAULT_MIN_INTERSTITIAL_TIME = 45;
  static constexpr int32_t DEFAULT_INTERSTITIAL_ENABLED = 1;
  static constexpr int32_t DEFAULT_BANNER_ENABLED = 0;

  EProvider AdProvider() const override { return _adProvider; }
  virtual void SetUserId(const std::string& userId) = 0;

  bool ShowInterstitial(const std::string& context, AdAnswer onInterstitialShown) override;
  bool ShowBanner(const std::string& context, EBannerPosition position, AdAnswer onBannerShown) override;
  float GetCurrentBannerHeight() const override;

  virtual bool IsBannerEnabled() const;
  virtual bool IsInterstitialEnabled() const;

  void Inject(platform::di::Container& container) override;

 protected:
  virtual bool ShowInterstitialInternal(const std::string& context, AdAnswer onInterstitialShown) = 0;
  virtual bool ShowBannerInternal(const std::string& context, EBannerPosition position, AdAnswer onBannerShown) = 0;
  virtual float GetCurrentBannerHeightInternal() const { return 170; }
  // A server variable as a 32-bit integer; the default without the dynamic model.
  int32_t Variable(const char* name, int32_t defaultValue) const;

  EProvider _adProvider = EProvider::None;
  std::shared_ptr<IGameDynamicModel> _gameDynamicModel;
  std::shared_ptr<ServerTimeController> _serverTime;
  platform::Ref<VideoAdSystem> _videoAdSystem;
};

}  // namespace framework
