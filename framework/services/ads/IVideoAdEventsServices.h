/*
 * Separates the ad controllers from whatever reacts to an ad. A controller calls the service
 * interface of its format; the service does its own bookkeeping and then passes the event to the
 * matching emitter, if one is bound.
 */
#pragma once
// What each ad format's controller hands its callbacks to, and the listeners a game may
// bind to hear them too (none is bound in the framework).
#include <string>

#include "framework/services/ads/AdInfo.h"

namespace framework {

// Load callbacks carry no context, because an ad is loaded before it is known where it will be
// shown; the callbacks from display onwards do.
class IVideoAdRewardedEventsService {
 public:
  virtual ~IVideoAdRewardedEventsService() = default;
  virtual void OnVideoLoadSuccess(const AdInfo& info) = 0;
  virtual void OnVideoLoadFailed(const AdErrorInfo& error) = 0;
  virtual void OnVideoDisplayFailed(const AdErrorInfo& error, const std::string& context) = 0;
  virtual void OnVideoDisplayed(const AdInfo& info, const std::string& context) = 0;
  virtual void OnVideoClicked(const AdInfo& info, const std::string& context) = 0;
  virtual void OnVideoRewardReceived(const AdInfo& info, const std::string& context) = 0;
  // videoWasRewarded separates a view that earned its reward from one closed early; the service
  // counts only the first kind as watched.
  virtual void OnVideoHidden(const AdInfo& info, const std::string& context, bool videoWasRewarded) = 0;
  virtual void OnVideoAdRevenuePaid(const AdInfo& info, const std::string& context) = 0;
};

class IVideoAdInterstitialEventsService {
 public:
  virtual ~IVideoAdInterstitialEventsService() = default;
  virtual void OnInterstitialLoaded(const AdInfo& info) = 0;
  virtual void OnInterstitialLoadFailed(const AdErrorInfo& error) = 0;
  virtual void OnInterstitialDisplayed(const AdInfo& info) = 0;
  virtual void OnInterstitialDisplayFailed(const AdErrorInfo& error) = 0;
  virtual void OnInterstitialClicked(const AdInfo& info) = 0;
  virtual void OnInterstitialHidden(const AdInfo& info) = 0;
  virtual void OnInterstitialRevenuePaid(const AdInfo& info) = 0;
};

// Has no displayed or hidden callback, unlike the two full-screen formats.
class IVideoAdBannerEventsService {
 public:
  virtual ~IVideoAdBannerEventsService() = default;
  virtual void OnBannerLoaded(const AdInfo& info) = 0;
  virtual void OnBannerLoadFailed(const AdErrorInfo& error) = 0;
  virtual void OnBannerClicked(const AdInfo& info) = 0;
  virtual void OnBannerExpanded(const AdInfo& info) = 0;
  virtual void OnBannerCollapsed(const AdInfo& info) = 0;
  virtual void OnBannerRevenuePaid(const AdInfo& info) = 0;
};

// Mirrors the rewarded service under other names: load success arrives as OnVideoReceived, load
// failure as OnVideoNotReceived and hidden as OnVideoFinished.
class IVideoAdRewardedEventsEmitter {
 public:
  virtual ~IVideoAdRewardedEventsEmitter() = default;
  virtual void OnVideoReceived(const AdInfo& info) = 0;
  virtual void OnVideoNotReceived(const AdErrorInfo& error) = 0;
  virtual void OnVideoFinished(const AdInfo& info, const std::string& context, bool videoWasRewarded) = 0;
  virtual void OnVideoClicked(const AdInfo& info, const std::string& context) = 0;
  virtual void OnVideoDisplayed(const AdInfo& info, const std::string& context) = 0;
  virtual void OnVideoDisplayFailed(const AdErrorInfo& error, const std::string& context) = 0;
  virtual void OnVideoRewardReceived(const AdInfo& info, const std::string& context) = 0;
  virtual void OnVideoRevenuePaid(const AdInfo& info, const std::string& context) = 0;
};

// Adds no methods, but being a separate type lets a listener be bound and resolved without being
// mistaken for the service itself.
class IVideoAdInterstitialEventsEmitter : public IVideoAdInterstitialEventsService {};
class IVideoAdBannerEventsEmitter : public IVideoAdBannerEventsService {};

}  // namespace framework
