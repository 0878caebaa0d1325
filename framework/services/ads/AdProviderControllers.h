#pragma once
// The mediation service's formats, one controller each: they load and show through the
// service, keep the format's flags (ad available, ad showing), retry failed loads after
// 2, 4, ... 64 s of game time, keep the restart checks off while a full-screen ad is on
// screen, copy the service's descriptions and hand every callback to the format's event
// service. Every accepted show is answered exactly once: when the service ends it
// (hidden, display failed), when it stays without an end past the settings' time limit,
// or when the controller is disposed; later callbacks of that show answer nothing.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/services/ads/AdInfo.h"
#include "framework/services/ads/AdTypes.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace platform::di {
class Container;
}
namespace platform::sdk {
class MediationSdk;
enum class MediationBannerPosition;
}  // namespace platform::sdk

namespace framework {

class RestartManager;
class IVideoAdRewardedEventsService;
class IVideoAdInterstitialEventsService;
class IVideoAdBannerEventsService;
struct AppLovinMaxSettings;

using AdAnswer = std::function<void(bool)>;

class IAdProviderController {
 public:
  virtual ~IAdProviderController() = default;
  virtual EAdType AdTypeControlled() const = 0;
  virtual bool IsAdAvailable() const = 0;
  virtual bool IsShowingAd() const = 0;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void LoadAd(AdAnswer onAdLoaded) = 0;
  virtual void ShowAd(const std::string& context, AdAnswer onAdShown) = 0;
};

class IBannerProviderController : public IAdProviderController {
 public:
  virtual void ShowBanner(const std::string& context, EBannerPosition position, AdAnswer onBannerShown) = 0;
  virtual void HideBanner() = 0;
};

class IAdProviderControllerFactory {
 public:
  virtual ~IAdProviderControllerFactory() = default;
  // `executor` hosts the controller's timed waits and outlives it. None for another type.
  virtual std::unique_ptr<IAdProviderController> CreateProviderController(EAdType adType,
                                                                          platform::Component& executor) = 0;
};

// What every controller works with.
struct AdControllerServices {
  std::shared_ptr<platform::sdk::MediationSdk> sdk;
  platform::Ref<RestartManager> restartManager;  // none: no restart checks to switch
  float showTimeLimitSeconds = 120;
};

// The common half of the rewarded and interstitial controllers.
class FullScreenAdController : public IAdProviderController {
 public:
  ~FullScreenAdController() override;

  EAdType AdTypeControlled() const override { return _type; }
  bool IsAdAvailable() const override { return _available; }
  bool IsShowingAd() const override { return _showing; }
  // Unsubscribes, cancels the pending retry wait and time limit, and answers a pending
  // show false (restart checks back on) and a pending load false.
  void Dispose() override;
  void LoadAd(AdAnswer onAdLoaded) override;

  // Load failures since the last successful load.
  int RetryAttempt() const { return _retryAttempt; }
  // Game seconds the n-th consecutive failure waits before loading again.
  static float RetryDelaySeconds(int failures);

 protected:
  FullScreenAdController(EAdType type, std::string adUnitId, platform::Component& executor,
                         AdControllerServices services);

  virtual void Load() = 0;
  // The time limit ran out: ends the show as a display failure.
  virtual void OnShowTimedOut() = 0;

  void CancelRetry();
  void RetryAfterFailure();
  // Takes the show: context and requester kept, showing, restart checks off, time limit on.
  void BeginShow(const std::string& context, AdAnswer onAdShown);
  // Ends the show in progress (showing off, time limit stopped, restart checks back on)
  // and hands over its requester; false, with nothing handed over, when no show was in
  // progress (a repeated or late end).
  bool EndShow(AdAnswer& requester);
  void AnswerLoad(bool loaded);
  static void Answer(AdAnswer& requester, bool value);

  EAdType _type;
  std::string _adUnitId;
  platform::Component& _executor;
  AdControllerServices _services;
  std::string _context;
  AdAnswer _onAdLoaded;
  AdAnswer _onAdShown;
  int _retryAttempt = 0;
  bool _available = false;
  bool _showing = false;
  std::vector<platform::Connection> _connections;

 private:
  platform::Routine RetryWait(float seconds);
  platform::Routine ShowTimeLimit(float seconds);

  platform::RoutineHandle _retryWait;
  platform::RoutineHandle _timeLimit;
};

class AppLovinRewardedAdProviderController : public FullScreenAdController {
 public:
  AppLovinRewardedAdProviderController(std::string adUnitId, platform::Component& executor,
                                       AdControllerServices services,
                                       std::shared_ptr<IVideoAdRewardedEventsService> eventsService);

  void Initialize() override;
  void ShowAd(const std::string& context, AdAnswer onAdShown) override;

 protected:
  void Load() override;
  void OnShowTimedOut() override;

 private:
  void OnHidden(const AdInfo& info);
  void OnDisplayFailed(const AdErrorInfo& error);

  std::shared_ptr<IVideoAdRewardedEventsService> _eventsService;
  bool _rewarded = false;
};

class AppLovinInterstitialAdProviderController : public FullScreenAdController {
 public:
  AppLovinInterstitialAdProviderController(std::string adUnitId, platform::Component& executor,
                                           AdControllerServices services,
                                           std::shared_ptr<IVideoAdInterstitialEventsService> eventsService);

  void Initialize() override;
  void ShowAd(const std::string& context, AdAnswer onAdShown) override;
  int InterstitialRetryAttempt() const { return _retryAttempt; }

 protected:
  void Load() override;
  void OnShowTimedOut() override;

 private:
  void OnDisplayFailed(const AdErrorInfo& error);

  std::shared_ptr<IVideoAdInterstitialEventsService> _eventsService;
};

class AppLovinBannerAdProviderController : public IBannerProviderController {
 public:
  AppLovinBannerAdProviderController(std::string adUnitId, EBannerPosition defaultBannerPosition,
                                     AdControllerServices services,
                                     std::shared_ptr<IVideoAdBannerEventsService> eventsService);

  EAdType AdTypeControlled() const override { return EAdType::Banner; }
  bool IsAdAvailable() const override { return _available; }
  bool IsShowingAd() const override { return _showing; }
  void Initialize() override;
  void Dispose() override;
  void LoadAd(AdAnswer onAdLoaded) override;
  void ShowAd(const std::string& context, AdAnswer onAdShown) override;
  void ShowBanner(const std::string& context, EBannerPosition position, AdAnswer onBannerShown) override;
  void HideBanner() override;

 private:
  void Create(EBannerPosition position);

  std::shared_ptr<IVideoAdBannerEventsService> _eventsService;
  AdControllerServices _services;
  std::string _adUnitId;
  EBannerPosition _defaultBannerPosition;
  AdAnswer _onAdLoaded;
  AdAnswer _onAdShown;
  std::string _context;
  bool _available = false;
  bool _showing = false;
  std::vector<platform::Connection> _connections;
};

class AppLovinMaxAdProviderControllerFactory : public IAdProviderControllerFactory {
 public:
  using Interfaces = std::tuple<IAdProviderControllerFactory>;
  static std::shared_ptr<AppLovinMaxAdProviderControllerFactory> Create(platform::di::Container& container);

  std::unique_ptr<IAdProviderController> CreateProviderController(EAdType adType,
                                                                  platform::Component& executor) override;

 private:
  std::shared_ptr<const AppLovinMaxSettings> _settings;
  AdControllerServices _services;
  std::shared_ptr<IVideoAdRewardedEventsService> _rewarded;
  std::shared_ptr<IVideoAdInterstitialEventsService> _interstitial;
  std::shared_ptr<IVideoAdBannerEventsService> _banner;
};

}  // namespace framework
