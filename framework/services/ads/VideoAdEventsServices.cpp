/*
 * Turns the ad controllers' callbacks into analytics events, bus messages, watch counters and
 * revenue records, with one service per format. Each service resolves its collaborators once in
 * Create and checks each before use, so a missing one only drops its own part of the work. The
 * bound listener, if there is one, is called last, after the service's own bookkeeping. The
 * rewarded service does the most; the banner service only records revenue and forwards.
 */
#include "framework/services/ads/VideoAdEventsServices.h"

#include <vector>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/server/JsonSystem.h"
#include "framework/server/goals/IProgressGoalsSystem.h"
#include "framework/services/ads/AdRevenueEventsService.h"
#include "framework/services/ads/VideoAdSystem.h"
#include "framework/services/ads/VideoEvents.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

namespace framework {

namespace {
using Action = VideoAdEvent::VIDEO_AD_EVENT_ACTION;
using VideoType = VideoAdEvent::VIDEO_AD_TYPE;

// Returns a reference, not a copy: either to the argument or to a static that lives until the
// program ends. The result must therefore not be kept longer than the string passed in.
const std::string& OrNoContext(const std::string& context) {
  static const std::string none = VideoAdRewardedEventsService::NO_CONTEXT;
  return context.empty() ? none : context;
}

// Without an analytics provider the event is simply dropped, which spares the callers a check.
void Send(const std::shared_ptr<IAnalyticsProvider>& analytics, std::shared_ptr<const IEvent> event) {
  if (analytics) analytics->SendEvent(std::move(event));
}
}  // namespace

// ---- rewarded ----

std::shared_ptr<VideoAdRewardedEventsService> VideoAdRewardedEventsService::Create(platform::di::Container& c) {
  auto service = std::make_shared<VideoAdRewardedEventsService>();
  service->_analyticsProvider = c.TryResolve<IAnalyticsProvider>();
  service->_videoAdSystem = c.TryResolve<VideoAdSystem>();
  service->_messageBus = c.TryResolve<IMessageBus>();
  service->_json = c.TryResolve<IJsonSystem>();
  service->_progressGoals = c.TryResolve<IProgressGoalsSystem>();
  service->_revenue = c.TryResolve<AdRevenueEventsService>();
  service->_emitter = c.TryResolve<IVideoAdRewardedEventsEmitter>();
  return service;
}

VideoAdSystem* VideoAdRewardedEventsService::System() const { return _videoAdSystem.get(); }

// Builds the event's category path around the two varying parts: Design("Started", "p", "shop")
// sends the name Started under Video, p, Rewarded Video, shop.
void VideoAdRewardedEventsService::Design(const std::string& name, const std::string& provider,
                                          const std::string& last) {
  Send(_analyticsProvider, std::make_shared<DesignEvent>(
                               name, std::map<std::string, std::string>{},
                               std::vector<std::string>{"Video", provider, "Rewarded Video", last}));
}

// Both load outcomes are reported to the ad system, true here and false in OnVideoLoadFailed.
// Display failures are not.
void VideoAdRewardedEventsService::OnVideoLoadSuccess(const AdInfo& info) {
  if (VideoAdSystem* system = System()) system->CheckAdProvidersTracked(true);
  if (_emitter) _emitter->OnVideoReceived(info);
}

// The error code goes into the event's name, so code 204 is sent as "Error code: 204" and each
// code becomes an event of its own. The last category is NO_CONTEXT because a load belongs to no
// placement.
void VideoAdRewardedEventsService::OnVideoLoadFailed(const AdErrorInfo& error) {
  if (VideoAdSystem* system = System()) system->CheckAdProvidersTracked(false);
  Send(_analyticsProvider,
       std::make_shared<DesignEvent>("Error code: " + std::to_string(error.MediatedNetworkErrorCode),
                                     std::map<std::string, std::string>{},
                                     std::vector<std::string>{"Video", error.AdProviderId, "Rewarded Video", "Failed",
                                                              NO_CONTEXT}));
  // The same message is sent when a display fails, so a bus subscriber cannot tell the two apart;
  // the emitter gets separate calls.
  if (_messageBus) _messageBus->Notify(FailedVideo{});
  if (_emitter) _emitter->OnVideoNotReceived(error);
}

void VideoAdRewardedEventsService::OnVideoDisplayFailed(const AdErrorInfo& error, const std::string& context) {
  const std::string& zone = OrNoContext(context);
  platform::Log::Info("#Video# Video failed to be shown.");
  Send(_analyticsProvider,
       std::make_shared<DesignEvent>("Error code: " + std::to_string(error.MediatedNetworkErrorCode),
                                     std::map<std::string, std::string>{},
                                     std::vector<std::string>{"Video", error.AdProviderId, "Rewarded Video", "Failed",
                                                              zone}));
  if (_messageBus) _messageBus->Notify(FailedVideo{});
  if (_emitter) _emitter->OnVideoDisplayFailed(error, zone);
}

// Announces the start only. Nothing is counted here, since it is not yet known whether the view
// will earn its reward.
void VideoAdRewardedEventsService::OnVideoDisplayed(const AdInfo& info, const std::string& context) {
  const std::string& zone = OrNoContext(context);
  Design("Started", info.AdProviderId, zone);
  if (_messageBus) {
    _messageBus->Notify(StartedVideo{});
    const VideoAdSystem* system = System();
    // These totals leave out the video now starting, because UpdateRewardedsWatched is not called
    // until it is hidden with a reward. Without an ad system both are 0.
    _messageBus->Notify(VideoPlaybackStartedEvent(system ? system->VideosWatchedToday() : 0,
                                                  system ? system->TotalVideosWatched() : 0));
  }
  if (_emitter) _emitter->OnVideoDisplayed(info, zone);
}

// The context is forwarded as it came, so the listener can get an empty one here.
void VideoAdRewardedEventsService::OnVideoClicked(const AdInfo& info, const std::string& context) {
  if (_emitter) _emitter->OnVideoClicked(info, context);
}

// Reports the reward but leaves the watch counters alone; OnVideoHidden updates them from its
// videoWasRewarded argument, so one view is not counted in both places.
void VideoAdRewardedEventsService::OnVideoRewardReceived(const AdInfo& info, const std::string& context) {
  const std::string& zone = OrNoContext(context);
  Design("Rewarded", info.AdProviderId, zone);
  if (_messageBus) _messageBus->Notify(RewardedVideo{});
  if (_emitter) _emitter->OnVideoRewardReceived(info, zone);
}

// Closes a view. The order matters: EndedVideo goes out while the counters still have their old
// values, then a rewarded view updates them, and only then are they read for
// VideoPlaybackFinishedEvent.
void VideoAdRewardedEventsService::OnVideoHidden(const AdInfo& info, const std::string& context,
                                                 bool videoWasRewarded) {
  const std::string& zone = OrNoContext(context);
  platform::Log::Info(std::string("#Video# Video has finished. Rewarded: ") + (videoWasRewarded ? "True" : "False"));
  Design("Ended", info.AdProviderId, zone);
  if (_messageBus) _messageBus->Notify(EndedVideo{});
  VideoAdSystem* system = System();
  // Only a rewarded view is sent as Saw and moves the counters and the last-watched time. One
  // closed early is sent as Cancelled and leaves both unchanged.
  if (videoWasRewarded) {
    Send(_analyticsProvider, std::make_shared<VideoAdEvent>(Action::Saw, zone, info.AdProviderId, VideoType::Rewarded));
    if (system) {
      system->UpdateRewardedsWatched();
      system->UpdateLastVideoWatchedTimestamp();
    }
  } else {
    Send(_analyticsProvider, std::make_shared<VideoAdEvent>(Action::Cancelled, zone, "", VideoType::Rewarded));
  }
  // Has to stay below the counter update: subscribers get totals that already reflect this view.
  // Moved above it, the message would repeat the totals sent at the start.
  if (_messageBus)
    _messageBus->Notify(VideoPlaybackFinishedEvent(videoWasRewarded, system ? system->VideosWatchedToday() : 0,
                                                   system ? system->TotalVideosWatched() : 0));
  if (_emitter) _emitter->OnVideoFinished(info, zone, videoWasRewarded);
}

// Builds the details that go with an ad view to the progress goals. Revenue is written here
// through RevenueText, while SendAdViewed also gets it as a number. Without a JSON system the
// object is dumped directly, so the result is JSON text either way.
std::string VideoAdRewardedEventsService::AdViewedJson(const AdInfo& info) const {
  platform::serial::Json map = platform::serial::Json::object();
  map["provider"] = info.AdProviderId;
  map["adUnit"] = info.AdUnitIdentifier;
  map["adNetwork"] = info.NetworkName;
  map["revenue"] = RevenueText(info.Revenue);
  map["precision"] = info.RevenuePrecision;
  return _json ? _json->SerializeObject(map) : map.dump();
}

// IgnoreForAnalytics holds back only the progress goals call; the revenue service and the listener
// still get the info, with the flag in it.
void VideoAdRewardedEventsService::OnVideoAdRevenuePaid(const AdInfo& info, const std::string& context) {
  platform::Log::Info("#Video# Rewarded revenue paid: " + info.ToString());
  if (_revenue) _revenue->LogRevenueEvents(info);
  if (!info.IgnoreForAnalytics && _progressGoals) _progressGoals->SendAdViewed(info.Revenue, AdViewedJson(info));
  if (_emitter) _emitter->OnVideoRevenuePaid(info, OrNoContext(context));
}

// ---- interstitial ----

std::shared_ptr<VideoAdInterstitialEventsService> VideoAdInterstitialEventsService::Create(
    platform::di::Container& c) {
  auto service = std::make_shared<VideoAdInterstitialEventsService>();
  service->_videoAdSystem = c.TryResolve<VideoAdSystem>();
  service->_revenue = c.TryResolve<AdRevenueEventsService>();
  service->_emitter = c.TryResolve<IVideoAdInterstitialEventsEmitter>();
  service->_analyticsProvider = c.TryResolve<IAnalyticsProvider>();
  return service;
}

// The category path has three parts and no placement, because interstitial callbacks bring no
// context.
void VideoAdInterstitialEventsService::Design(const std::string& name, const std::string& provider) {
  Send(_analyticsProvider,
       std::make_shared<DesignEvent>(name, std::map<std::string, std::string>{},
                                     std::vector<std::string>{"Video", provider, "Interstitial Video"}));
}

void VideoAdInterstitialEventsService::OnInterstitialLoaded(const AdInfo& info) {
  if (_emitter) _emitter->OnInterstitialLoaded(info);
}

void VideoAdInterstitialEventsService::OnInterstitialLoadFailed(const AdErrorInfo& error) {
  if (_emitter) _emitter->OnInterstitialLoadFailed(error);
}

// An interstitial counts as seen as soon as it is displayed, as there is no reward to wait for; a
// rewarded video is sent as Saw only once hidden. Two events go out: the design event and the Saw
// event, which has the fixed text "Interstitial" in place of a context.
void VideoAdInterstitialEventsService::OnInterstitialDisplayed(const AdInfo& info) {
  Design("Displayed", info.AdProviderId);
  Send(_analyticsProvider,
       std::make_shared<VideoAdEvent>(Action::Saw, "Interstitial", info.AdProviderId, VideoType::Interstitial));
  if (_emitter) _emitter->OnInterstitialDisplayed(info);
}

void VideoAdInterstitialEventsService::OnInterstitialDisplayFailed(const AdErrorInfo& error) {
  Design("Displayed failed", error.AdProviderId);
  if (_emitter) _emitter->OnInterstitialDisplayFailed(error);
}

void VideoAdInterstitialEventsService::OnInterstitialClicked(const AdInfo& info) {
  Design("Clicked", info.AdProviderId);
  if (_emitter) _emitter->OnInterstitialClicked(info);
}

// Updates the same last-watched time as a rewarded video, so whatever reads that time sees both
// formats. The rewarded counter is not touched.
void VideoAdInterstitialEventsService::OnInterstitialHidden(const AdInfo& info) {
  Design("Hidden", info.AdProviderId);
  if (_videoAdSystem) _videoAdSystem->UpdateLastVideoWatchedTimestamp();
  if (_emitter) _emitter->OnInterstitialHidden(info);
}

// Revenue goes to the shared revenue service as for rewarded videos, but no ad view is sent to the
// progress goals.
void VideoAdInterstitialEventsService::OnInterstitialRevenuePaid(const AdInfo& info) {
  Design("Revenue Paid", info.AdProviderId);
  platform::Log::Info("#Video# Interstitial ad revenue paid: " + info.ToString());
  if (_revenue) _revenue->LogRevenueEvents(info);
  if (_emitter) _emitter->OnInterstitialRevenuePaid(info);
}

// ---- banner ----

std::shared_ptr<VideoAdBannerEventsService> VideoAdBannerEventsService::Create(platform::di::Container& c) {
  // Takes neither analytics nor the ad system: banners send no design events from here and do not
  // affect the watch counters or the last-watched time.
  auto service = std::make_shared<VideoAdBannerEventsService>();
  service->_revenue = c.TryResolve<AdRevenueEventsService>();
  service->_emitter = c.TryResolve<IVideoAdBannerEventsEmitter>();
  return service;
}

void VideoAdBannerEventsService::OnBannerLoaded(const AdInfo& info) {
  if (_emitter) _emitter->OnBannerLoaded(info);
}
void VideoAdBannerEventsService::OnBannerLoadFailed(const AdErrorInfo& error) {
  if (_emitter) _emitter->OnBannerLoadFailed(error);
}
void VideoAdBannerEventsService::OnBannerClicked(const AdInfo& info) {
  if (_emitter) _emitter->OnBannerClicked(info);
}
void VideoAdBannerEventsService::OnBannerExpanded(const AdInfo& info) {
  if (_emitter) _emitter->OnBannerExpanded(info);
}
void VideoAdBannerEventsService::OnBannerCollapsed(const AdInfo& info) {
  if (_emitter) _emitter->OnBannerCollapsed(info);
}
// The one banner callback that does more than forward: the revenue is logged before the listener
// hears of it.
void VideoAdBannerEventsService::OnBannerRevenuePaid(const AdInfo& info) {
  platform::Log::Info("#Video# Banner revenue paid: " + info.ToString());
  if (_revenue) _revenue->LogRevenueEvents(info);
  if (_emitter) _emitter->OnBannerRevenuePaid(info);
}

}  // namespace framework
