/*
 * Routes each ad request to the scene's providers and keeps the counters that go with watched
 * videos. Initialize must run first: it resets the daily count if needed, reads the provider
 * order, starts the providers and stamps the time from which the interstitial gap is measured. A
 * request then passes its own checks, stores its context and goes through Dispatch, which calls
 * Offer on one provider after another until one accepts. The view counts, the reset date and the
 * milestone flags live in the preferences, while the context, the order and the last-video time
 * are held in memory.
 */
#include "framework/services/ads/VideoAdSystem.h"

#include <charconv>
#include <chrono>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/util/StringExtensions.h"
#include "framework/server/ServerTimeController.h"
#include "framework/services/ads/VideoLog.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/system/Preferences.h"

namespace framework {

namespace {

// The same text is both the preference key that marks a milestone as done and the event name
// handed to the reporter, so changing it would report old milestones again.
std::string MilestoneKey(int32_t goal) { return "ad_watched_" + std::to_string(goal); }

// Day of the year (0-based) and year of Unix seconds, in UTC.
std::pair<int, int> DayAndYear(int64_t unixSeconds) {
  using namespace std::chrono;
  // Flooring drops the time of day, so two moments of one UTC day give the same pair.
  const sys_days day = floor<days>(sys_seconds(seconds(unixSeconds)));
  const year_month_day date(day);
  // Counted from 1 January of the same year: 1 January gives 0, and 31 December 2026 gives 364.
  const int dayOfYear = (day - sys_days(date.year() / January / 1)).count();
  return {dayOfYear, static_cast<int>(date.year())};
}
}  // namespace

void VideoAdSystem::Describe(platform::serial::Fields<VideoAdSystem>& f) { f("adProviders", &VideoAdSystem::adProviders); }

// Everything here is optional. The code below checks each pointer before using it and falls back
// when it is empty.
void VideoAdSystem::Inject(platform::di::Container& container) {
  _userModel = container.TryResolve<UserModel>();
  _gameStaticModel = container.TryResolve<IGameStaticModel>();
  _serverTime = container.TryResolve<ServerTimeController>();
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  _milestones = container.TryResolve<IAdMilestoneReporter>();
}

int64_t VideoAdSystem::Now() const {
  return _serverTime ? _serverTime->Time() : platform::WallClock::UtcNowUnixSeconds();
}

// MaxServiceId serves as the "no match" answer of ToEnum. Order and duplicates are kept, so Bogus,
// AppLovinMax, IronSource, AppLovinMax yields three entries.
std::vector<EProvider> VideoAdSystem::ParseProvidersOrder(const std::vector<std::string>& names) {
  std::vector<EProvider> order;
  for (const std::string& name : names) {
    const EProvider id = StringExtensions::ToEnum(name, EProvider::MaxServiceId);
    if (id != EProvider::MaxServiceId) order.push_back(id);
  }
  return order;
}

// Compares the stored reset date with today and clears today's count on a change of day. The
// all-time count is left alone.
void VideoAdSystem::DailyReset() {
  platform::IPreferences& prefs = platform::Preferences::Current();
  const int64_t now = Now();
  int64_t last = now;
  const std::string stored = prefs.GetString(KEY_LAST_WATCHED_VIDEOS_RESET_DATE);
  const auto read = std::from_chars(stored.data(), stored.data() + stored.size(), last);
  // The whole text has to be a number. An empty text fails to parse, and something like "12abc"
  // stops early with 12 already in last, which is why last is set again inside. A missing or
  // unreadable date starts afresh from now without clearing the counter.
  if (!prefs.HasKey(KEY_LAST_WATCHED_VIDEOS_RESET_DATE) || read.ec != std::errc() ||
      read.ptr != stored.data() + stored.size()) {
    last = now;
    prefs.SetString(KEY_LAST_WATCHED_VIDEOS_RESET_DATE, std::to_string(now));
  }
  // Day and year are compared together, since 31 December of two successive years can share day
  // 364. Any difference counts, also a clock that went backwards.
  if (DayAndYear(last) != DayAndYear(now)) {
    prefs.SetString(KEY_LAST_WATCHED_VIDEOS_RESET_DATE, std::to_string(now));
    SetVideosWatchedToday(0);
  }
}

void VideoAdSystem::Initialize() {
  LogVideo("Video system initializating...");
  DailyReset();
  // Before the first game data (an offline start) there is no record yet: no report then.
  const bool held = _gameStaticModel && !_gameStaticModel->Configurations().empty();
  const auto configuration = held ? _gameStaticModel->GetConfiguration() : nullptr;
  _adProvidersOrder = configuration ? ParseProvidersOrder(configuration->video_ad_providers_order)
                                    : std::vector<EProvider>{};
  // Cleared before the providers start, because a load result may come back while
  // provider->Initialize() is still running and would otherwise be wiped.
  _adProviderReplies = 0;
  _adProviderTracked = false;
  for (auto& ref : adProviders)
    if (VideoAdProvider* provider = ref.Get()) {
      provider->SetUserId(_userModel ? _userModel->id_user : std::string());
      provider->Initialize();
    }
  // Start-up counts as a watched video for the interstitial gap: with the default of 45 seconds,
  // no interstitial passes the provider's gate until 45 seconds after this.
  _lastVideoWatchedTimestamp = Now();
  LogVideo("Video system initialization DONE.");
}

void VideoAdSystem::Dispose() {
  LogVideo("Video system disposing...");
  for (auto& ref : adProviders)
    if (VideoAdProvider* provider = ref.Get()) provider->Dispose();
  LogVideo("Video system dispose DONE.");
}

// No model or no configuration record reads as disabled.
bool VideoAdSystem::VideoAdsEnabled() const {
  const auto configuration = _gameStaticModel ? _gameStaticModel->GetConfiguration() : nullptr;
  return configuration && configuration->video_ads_enabled;
}

void VideoAdSystem::ShowVideo(const std::string& context, AdAnswer onVideoShown) {
  LogVideo("Trying to show video");
  if (!VideoAdsEnabled()) {
    LogVideo("Canceling visualization. Video Ads are disabled in the config file.");
    if (onVideoShown) onVideoShown(false);
    return;
  }
  _context = context;
  if (IsShowingVideo()) {
    // The one on screen keeps its requester; this one hears no at once.
    LogVideo("Canceling visualization. Already showing a video.");
    if (onVideoShown) onVideoShown(false);
    return;
  }
  Dispatch(EAdType::Rewarded, std::move(onVideoShown));
}

// The gap since the last video and the on/off switch are checked by the provider, not here, so a
// request made too early comes back as a refusal and Dispatch answers it with false.
void VideoAdSystem::ShowInterstitial(const std::string& context, AdAnswer onInterstitialShown) {
  if (IsShowingInterstitial()) {
    LogVideo("Canceling visualization. Already showing an interstitial.");
    if (onInterstitialShown) onInterstitialShown(false);
    return;
  }
  _context = context;
  Dispatch(EAdType::Interstitial, std::move(onInterstitialShown));
}

void VideoAdSystem::ShowBanner(const std::string& context, EBannerPosition position, AdAnswer onBannerShown) {
  // A repeated request leaves the stored position as it is, so a banner on screen has to be hidden
  // before it can be asked for elsewhere.
  if (IsShowingBanner()) {
    LogVideo("Canceling visualization. Already showing a banner.");
    if (onBannerShown) onBannerShown(true);
    return;
  }
  _bannerPosition = position;
  _context = context;
  Dispatch(EAdType::Banner, std::move(onBannerShown));
}

void VideoAdSystem::HideBanner() {
  for (auto& ref : adProviders)
    if (VideoAdProvider* provider = ref.Get(); provider && provider->IsShowingAd(EAdType::Banner))
      provider->HideBanner();
}

// The callback is copied into each provider call. Moving it would leave nothing for the next
// provider, or for the final false in Dispatch.
bool VideoAdSystem::Offer(VideoAdProvider& provider, EAdType type, AdAnswer& callback) {
  // A provider that refuses leaves the callback unanswered: the next one may take it.
  switch (type) {
    case EAdType::Rewarded: return provider.ShowVideo(_context, callback);
    case EAdType::Interstitial: return provider.ShowInterstitial(_context, callback);
    case EAdType::Banner: return provider.ShowBanner(_context, _bannerPosition, callback);
  }
  return false;
}

// With a configured order, providers whose id is not listed are not asked at all; the list's own
// order applies only when the configured one is empty, as when every name in it was unknown.
void VideoAdSystem::Dispatch(EAdType type, AdAnswer callback) {
  bool accepted = false;
  if (!_adProvidersOrder.empty()) {
    LogVideo("Showing ad " + ToText(type) + " in server order.");
    for (EProvider id : _adProvidersOrder) {
      for (auto& ref : adProviders) {
        VideoAdProvider* provider = ref.Get();
        if (!provider || provider->AdProvider() != id) continue;
        // This leaves the inner loop alone; the check after it ends the walk over the order.
        // Without both, a second provider would be offered a request already taken.
        if ((accepted = Offer(*provider, type, callback))) break;
      }
      if (accepted) break;
    }
  } else {
    LogVideo("Showing video in default order.");
    for (auto& ref : adProviders) {
      VideoAdProvider* provider = ref.Get();
      if (provider && (accepted = Offer(*provider, type, callback))) break;
    }
  }
  // Once a provider has accepted, the answer is its duty, so answering here as well would call the
  // requester twice.
  if (!accepted && callback) callback(false);
}

bool VideoAdSystem::AnyAvailable(EAdType type) const {
  for (const auto& ref : adProviders)
    if (const VideoAdProvider* provider = ref.Get(); provider && provider->IsAdAvailable(type)) return true;
  return false;
}

bool VideoAdSystem::AnyShowing(EAdType type) const {
  for (const auto& ref : adProviders)
    if (const VideoAdProvider* provider = ref.Get(); provider && provider->IsShowingAd(type)) return true;
  return false;
}

int32_t VideoAdSystem::VideosWatchedToday() const { return platform::Preferences::Current().GetInt(KEY_WATCHED_VIDEOS); }
void VideoAdSystem::SetVideosWatchedToday(int32_t value) {
  platform::Preferences::Current().SetInt(KEY_WATCHED_VIDEOS, value);
}
int32_t VideoAdSystem::TotalVideosWatched() const {
  return platform::Preferences::Current().GetInt(KEY_TOTAL_WATCHED_VIDEOS);
}
void VideoAdSystem::SetTotalVideosWatched(int32_t value) {
  platform::Preferences::Current().SetInt(KEY_TOTAL_WATCHED_VIDEOS, value);
}

// Restarts the interstitial gap from the present moment.
void VideoAdSystem::UpdateLastVideoWatchedTimestamp() { _lastVideoWatchedTimestamp = Now(); }

// Raises both counts, then reports at most one milestone per call, the smallest one reached and
// not yet marked. If the total goes from 19 to 20 with nothing reported, this call reports 5, the
// next 10 and the one after 20.
void VideoAdSystem::UpdateRewardedsWatched() {
  SetVideosWatchedToday(VideosWatchedToday() + 1);
  SetTotalVideosWatched(TotalVideosWatched() + 1);
  platform::IPreferences& prefs = platform::Preferences::Current();
  const int32_t total = TotalVideosWatched();
  for (int32_t goal : AD_WATCHED_GOAL) {
    const std::string key = MilestoneKey(goal);
    if (prefs.GetInt(key) == 1) continue;
    if (total < goal) continue;
    if (_milestones) _milestones->ReportMilestone(key);
    // The mark is stored in the preferences, so a milestone already reported stays quiet after a
    // restart.
    prefs.SetInt(key, 1);
    break;
  }
}

// Waits for a result that settles the matter: the first success reports Available at once, while
// NoVideos needs as many replies as there are providers. With two providers, one failure reports
// nothing and a second one reports NoVideos.
void VideoAdSystem::CheckAdProvidersTracked(bool videoReceived) {
  ++_adProviderReplies;
  if (_adProviderTracked) return;
  if (!videoReceived && _adProviderReplies != static_cast<int32_t>(adProviders.size())) return;
  // Set before sending, so later replies, such as a retry that fills, add no second report.
  _adProviderTracked = true;
  using Action = VideoAdEvent::VIDEO_AD_EVENT_ACTION;
  if (_analyticsProvider)
    _analyticsProvider->SendEvent(std::make_shared<VideoAdEvent>(videoReceived ? Action::Available : Action::NoVideos,
                                                                 "", "", VideoAdEvent::VIDEO_AD_TYPE::Rewarded));
}

}  // namespace framework
