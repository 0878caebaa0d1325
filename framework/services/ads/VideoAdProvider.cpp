/*
 * Puts the server-variable gates in front of interstitials and banners before a request reaches
 * the network's own code. ShowInterstitial checks the switch, then the seconds since the last
 * watched video that VideoAdSystem keeps; ShowBanner checks its switch alone. A request that
 * passes goes with its callback to the subclass's Internal method, while a gated one returns false
 * with the callback uncalled, so VideoAdSystem can still offer it elsewhere.
 */
#include "framework/services/ads/VideoAdProvider.h"

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/ServerTimeController.h"
#include "framework/services/ads/VideoAdSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"

namespace framework {

void VideoAdProvider::Inject(platform::di::Container& container) {
  _gameDynamicModel = container.TryResolve<IGameDynamicModel>();
  _serverTime = container.TryResolve<ServerTimeController>();
  if (auto system = container.TryResolve<VideoAdSystem>()) _videoAdSystem = system.get();
}

// The model's value is narrowed to 32 bits, so a variable must fit that range. The switches treat
// any nonzero result as on.
int32_t VideoAdProvider::Variable(const char* name, int32_t defaultValue) const {
  return _gameDynamicModel ? static_cast<int32_t>(_gameDynamicModel->GetVariableLong(name, defaultValue))
                           : defaultValue;
}

bool VideoAdProvider::IsInterstitialEnabled() const {
  return Variable(SHOW_INTERSTITIAL_KEY, DEFAULT_INTERSTITIAL_ENABLED) != 0;
}

bool VideoAdProvider::IsBannerEnabled() const { return Variable(SHOW_BANNER_KEY, DEFAULT_BANNER_ENABLED) != 0; }

bool VideoAdProvider::ShowInterstitial(const std::string& context, AdAnswer onInterstitialShown) {
  if (!IsInterstitialEnabled()) {
    platform::Log::Warning("#Video# Interstitials not enabled!");
    return false;
  }
  // This is the same clock choice as VideoAdSystem::Now, which stamps the timestamp subtracted
  // below; two different clocks would make the difference meaningless.
  const int64_t now = _serverTime ? _serverTime->Time() : platform::WallClock::UtcNowUnixSeconds();
  const VideoAdSystem* system = _videoAdSystem.Get();
  // Without a video ad system the stamp counts as 0, so elapsed is the whole Unix time and the
  // default gap of 45 seconds is long past.
  const int64_t elapsed = now - (system ? system->LastVideoWatchedTimestamp() : 0);
  const int32_t min = Variable(MIN_TIME_SINCE_VIDEO_FOR_INTERSTITIAL, DEFAULT_MIN_INTERSTITIAL_TIME);
  // The bound is inclusive: with a minimum of 45, an elapsed time of 30 is refused and 45 goes
  // through.
  if (elapsed >= min) return ShowInterstitialInternal(context, std::move(onInterstitialShown));
  platform::Log::Warning(
      "#Video# Not enough time has passed since last video watched! Cancelling interstitial visualization from " +
      context + ". Time passed: " + std::to_string(elapsed) + " < min time: " + std::to_string(min));
  return false;
}

bool VideoAdProvider::ShowBanner(const std::string& context, EBannerPosition position, AdAnswer onBannerShown) {
  if (!IsBannerEnabled()) {
    platform::Log::Warning("#Video# Banners not enabled!");
    return false;
  }
  return ShowBannerInternal(context, position, std::move(onBannerShown));
}

// Layout code gets 0 unless a banner is both enabled and on screen, so no room is kept for one
// that is absent.
float VideoAdProvider::GetCurrentBannerHeight() const {
  return IsBannerEnabled() && IsShowingAd(EAdType::Banner) ? GetCurrentBannerHeightInternal() : 0;
}

}  // namespace framework
