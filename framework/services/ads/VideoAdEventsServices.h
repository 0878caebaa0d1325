#pragma once
// The ad formats' event services: they turn the controllers' callbacks into design and
// video events for the analytics facade, the video events of the message bus, the
// rewarded counters and the last-video time of the video ad system, the rewarded view's
// report to the game server, and the revenue reports; each also forwards every callback
// to the listener a game may bind.
#include <memory>
#include <string>
#include <tuple>

#include "framework/services/ads/IVideoAdEventsServices.h"

namespace platform::di {
class Container;
}

namespace framework {

class AdRevenueEventsService;
class IAnalyticsProvider;
class IJsonSystem;
class IMessageBus;
class IProgressGoalsSystem;
class VideoAdSystem;

class VideoAdRewardedEventsService : public IVideoAdRewardedEventsService {
 public:
  static constexpr const char* NO_CONTEXT = "NO CONTEXT";
  using Interfaces = std::tuple<IVideoAdRewardedEventsService>;
  static std::shared_ptr<VideoAdRewardedEventsService> Create(platform::di::Container& container);

  void OnVideoLoadSuccess(const AdInfo& info) override;
  void OnVideoLoadFailed(const AdErrorInfo& error) override;
  void OnVideoDisplayFailed(const AdErrorInfo& error, const std::string& context) override;
  void OnVideoDisplayed(const AdInfo& info, const std::string& context) override;
  void OnVideoClicked(const AdInfo& info, const std::string& context) override;
  void OnVideoRewardReceived(const AdInfo& info, const std::string& context) override;
  void OnVideoHidden(const AdInfo& info, const std::string& context, bool videoWasRewarded) override;
  void OnVideoAdRevenuePaid(const AdInfo& info, const std::string& context) override;

  // The ad-viewed report's JSON object; all values text, the revenue as its shortest
  // round-trip text.
  std::string AdViewedJson(const AdInfo& info) const;

 private:
  void Design(const std::string& name, const std::string& provider, const std::string& last);
  VideoAdSystem* System() const;

  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<VideoAdSystem> _videoAdSystem;
  std::shared_ptr<IMessageBus> _messageBus;
  std::shared_ptr<IJsonSystem> _json;
  std::shared_ptr<IProgressGoalsSystem> _progressGoals;
  std::shared_ptr<AdRevenueEventsService> _revenue;
  std::shared_ptr<IVideoAdRewardedEventsEmitter> _emitter;
};

class VideoAdInterstitialEventsService : public IVideoAdInterstitialEventsService {
 public:
  using Interfaces = std::tuple<IVideoAdInterstitialEventsService>;
  static std::shared_ptr<VideoAdInterstitialEventsService> Create(platform::di::Container& container);

  void OnInterstitialLoaded(const AdInfo& info) override;
  void OnInterstitialLoadFailed(const AdErrorInfo& error) override;
  void OnInterstitialDisplayed(const AdInfo& info) override;
  void OnInterstitialDisplayFailed(const AdErrorInfo& error) override;
  void OnInterstitialClicked(const AdInfo& info) override;
  void OnInterstitialHidden(const AdInfo& info) override;
  void OnInterstitialRevenuePaid(const AdInfo& info) override;

 private:
  void Design(const std::string& name, const std::string& provider);

  std::shared_ptr<VideoAdSystem> _videoAdSystem;
  std::shared_ptr<AdRevenueEventsService> _revenue;
  std::shared_ptr<IVideoAdInterstitialEventsEmitter> _emitter;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
};

class VideoAdBannerEventsService : public IVideoAdBannerEventsService {
 public:
  using Interfaces = std::tuple<IVideoAdBannerEventsService>;
  static std::shared_ptr<VideoAdBannerEventsService> Create(platform::di::Container& container);

  void OnBannerLoaded(const AdInfo& info) override;
  void OnBannerLoadFailed(const AdErrorInfo& error) override;
  void OnBannerClicked(const AdInfo& info) override;
  void OnBannerExpanded(const AdInfo& info) override;
  void OnBannerCollapsed(const AdInfo& info) override;
  void OnBannerRevenuePaid(const AdInfo& info) override;

 private:
  std::shared_ptr<AdRevenueEventsService> _revenue;
  std::shared_ptr<IVideoAdBannerEventsEmitter> _emitter;
};

}  // namespace framework
