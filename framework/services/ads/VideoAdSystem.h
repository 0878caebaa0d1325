#pragma once
// The one entry through which the framework shows video ads: rewarded videos,
// interstitials and banners. It offers each request to its providers in the order the
// game data configures ("video_ad_providers_order"), else in the list's own order, and
// answers every request exactly once: a rewarded request with whether the reward was
// given, an interstitial with whether it closed (false when it failed to display), a
// banner with true once it is asked to show; false when every provider refuses, when one
// of its kind is already on screen (a banner: true), and for rewarded videos switched off
// by the configuration. It keeps the rewarded views of today and of all time (daily
// reset on a new UTC day), reports the milestones of 5, 10 and 20 views once each, and the
// server time of the last watched video, which gates interstitials.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/ads/AdTypes.h"
#include "framework/services/ads/VideoAdProvider.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"
#include "platform/engine/Ref.h"

namespace framework {

class IAnalyticsProvider;
class IGameStaticModel;
class ServerTimeController;
class UserModel;
class IAdMilestoneReporter;

class VideoAdSystem : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* KEY_WATCHED_VIDEOS = "VIDEO/WATCHED_VIDEOS_TODAY";
  static constexpr const char* KEY_TOTAL_WATCHED_VIDEOS = "VIDEO/WATCHED_VIDEOS_TOTAL";
  // Unix seconds as decimal text (the store's integers are 32-bit).
  static constexpr const char* KEY_LAST_WATCHED_VIDEOS_RESET_DATE = "VideoAdSystem_lastWatchedVideosResetDate";
  static constexpr const char* AD_WATCHED_REACH = "ad_watched_{0}";
  static constexpr std::array<int32_t, 3> AD_WATCHED_GOAL{5, 10, 20};

  std::vector<platform::Ref<VideoAdProvider>> adProviders;

  static void Describe(platform::serial::Fields<VideoAdSystem>& f);
  void Inject(platform::di::Container& container) override;

  void Initialize();
  void Dispose();

  void ShowVideo(const std::string& context, AdAnswer onVideoShown);
  void ShowInterstitial(const std::string& context, AdAnswer onInterstitialShown);
  void ShowBanner(const std::string& context, EBannerPosition position, AdAnswer onBannerShown);
  void HideBanner();

  bool IsVideoAvailable() const { return AnyAvailable(EAdType::Rewarded); }
  bool IsInterstitialAvailable() const { return AnyAvailable(EAdType::Interstitial); }
  bool IsBannerAvailable() const { return AnyAvailable(EAdType::Banner); }
  bool IsShowingVideo() const { return AnyShowing(EAdType::Rewarded); }
  bool IsShowingInterstitial() const { return AnyShowing(EAdType::Interstitial); }
  bool IsShowingBanner() const { return AnyShowing(EAdType::Banner); }
  bool IsMaxWatchedVideosReached() const { return false; }

  int32_t VideosWatchedToday() const;
  void SetVideosWatchedToday(int32_t value);
  int32_t TotalVideosWatched() const;
  void SetTotalVideosWatched(int32_t value);
  // Server Unix seconds.
  int64_t LastVideoWatchedTimestamp() const { return _lastVideoWatchedTimestamp; }
  void UpdateLastVideoWatchedTimestamp();
  // A rewarded video that gave its reward closed: counters and milestones.
  void UpdateRewardedsWatched();
  // Every rewarded load result; the first decisive one is reported once per Initialize.
  void CheckAdProvidersTracked(bool videoReceived);

  const std::vector<EProvider>& AdProvidersOrder() const { return _adProvidersOrder; }
  const std::string& Context() const { return _context; }

  // The configured provider names as provider ids: names that are no provider dropped.
  static std::vector<EProvider> ParseProvidersOrder(const std::vector<std::string>& names);

 private:
  bool AnyAvailable(EAdType type) const;
  bool AnyShowing(EAdType type) const;
  void Dispatch(EAdType type, AdAnswer callback);
  bool Offer(VideoAdProvider& provider, EAdType type, AdAnswer& callback);
  bool VideoAdsEnabled() const;
  void DailyReset();
  int64_t Now() const;

  std::shared_ptr<UserModel> _userModel;
  std::shared_ptr<IGameStaticModel> _gameStaticModel;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<IAdMilestoneReporter> _milestones;
  int32_t _adProviderReplies = 0;
  bool _adProviderTracked = false;
  std::string _context;
  std::vector<EProvider> _adProvidersOrder;
  EBannerPosition _bannerPosition = EBannerPosition::BOTTOM;
  int64_t _lastVideoWatchedTimestamp = 0;
};

// Where the rewarded-view milestones go: the three outside analytics services.
class IAdMilestoneReporter {
 public:
  virtual ~IAdMilestoneReporter() = default;
  virtual void ReportMilestone(const std::string& eventName) = 0;
};

}  // namespace framework
