/*
 * Turns a request for an interstitial into one yes-or-no answer to the caller. The request passes
 * through the removed-ads flag, the presence of an ads layer, the ad's availability and the level
 * rule, and the first that fails answers false. What it uses of the framework is gathered by
 * Resolve at the moment of use and not kept, while level and flag come from the player's record.
 */
#include "game/gameplay/services/AdsSystem.h"

#include <memory>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/server/ServerTimeController.h"
#include "framework/services/ads/VideoAdSystem.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/bridge/CoreService.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {
std::function<AdsFramework()>& Resolver() {
  // Held in a function so that it is constructed on first use, whatever order other static objects
  // start in.
  static std::function<AdsFramework()> resolver;
  return resolver;
}
int CurrentLevel() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records ? records->Record().CurrentLevel : 0;
}
}  // namespace

AdsSystem* AdsSystem::Instance() { return platform::Instance<AdsSystem>::Get(); }

void AdsSystem::SetFrameworkResolver(std::function<AdsFramework()> resolver) { Resolver() = std::move(resolver); }

AdsFramework AdsSystem::Resolve() {
  // What the resolver gives wins, and each gap is filled on its own below: a resolver with just an
  // ads layer still gets the container's clock and analytics.
  AdsFramework fw = Resolver() ? Resolver()() : AdsFramework{};
  // Only a CoreService the scene already has: asking must not load the core scene.
  platform::Engine* engine = platform::Engine::Current();
  CoreService* core = engine ? engine->FindObjectOfType<CoreService>() : nullptr;
  if (!core) return fw;
  if (!fw.videoAdSystem) fw.videoAdSystem = core->Resolve<framework::VideoAdSystem>();
  if (!fw.serverTime)
    if (auto clock = core->Resolve<framework::ServerTimeController>())
      fw.serverTime = [clock] { return clock->Time(); };
  if (!fw.sendDesignEvent)
    if (auto analytics = core->Resolve<framework::IAnalyticsProvider>())
      fw.sendDesignEvent = [analytics](const std::string& name) {
        analytics->SendEvent(std::make_shared<framework::DesignEvent>(name));
      };
  return fw;
}

int64_t AdsSystem::ServerTime(const AdsFramework& fw) {
  return fw.serverTime ? fw.serverTime() : platform::WallClock::UtcNowUnixSeconds();
}

void AdsSystem::Describe(platform::serial::Fields<AdsSystem>& f) {
  f("_minLevelToStartShowingInterstitials", &AdsSystem::_minLevelToStartShowingInterstitials);
  f("_levelsBetweenInterstitials", &AdsSystem::_levelsBetweenInterstitials);
}

void AdsSystem::OnCreated() {
  // An instance that fails the claim stops here and keeps its timestamp at 0.
  if (!platform::Instance<AdsSystem>::Claim(*this, true)) return;
  LastInterstitialWatchedTimestamp = ServerTime(Resolve());
}

void AdsSystem::OnDestroyed() { platform::Instance<AdsSystem>::Release(*this); }

bool AdsSystem::HasNoAds() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records && records->Record().HasNoAds;
}

bool AdsSystem::AreAdsUnlocked() const {
  // CurrentLevel gives 0 without a record service, which would pass a minimum of 0, so the service
  // is tested for separately.
  return PlayerRecordService::Instance() && CurrentLevel() >= _minLevelToStartShowingInterstitials;
}

bool AdsSystem::IsInterstitialAvailable() const {
  auto ads = Resolve().videoAdSystem;
  return ads && ads->IsInterstitialAvailable();
}

bool AdsSystem::IsInterstitialDue() const {
  if (!AreAdsUnlocked()) return false;
  // Also keeps zero out of the remainder below.
  if (_levelsBetweenInterstitials <= 0) return true;
  // With a minimum of 5 and a spacing of 3, levels 5, 8 and 11 are due. The unlock check above
  // keeps the difference from being negative.
  return (CurrentLevel() - _minLevelToStartShowingInterstitials) % _levelsBetweenInterstitials == 0;
}

void AdsSystem::SendVideoInterstitialWatched() {
  AdsFramework fw = Resolve();
  if (fw.sendDesignEvent) fw.sendDesignEvent(INTERSTITIAL_EVENT_NAME);
}

bool AdsSystem::TryShowInterstitial(const std::string& context, std::function<void(bool)> onInterstitialFinished) {
  // The caller (the win menu) waits for exactly one answer, whatever the ads layer does.
  auto answer = [done = std::make_shared<bool>(false), cb = std::move(onInterstitialFinished)](bool shown) {
    // The flag is shared by all copies of this function, including the one given to the ads layer,
    // so a second answer from any of them is dropped. It is set before the callback runs, which
    // covers a callback that leads back here.
    if (*done) return;
    *done = true;
    if (cb) cb(shown);
  };
  const std::string at = context + " at level " + std::to_string(CurrentLevel());
  // Comes before the framework is looked up, so a player with ads removed is answered without
  // touching the ads layer.
  if (HasNoAds()) {
    platform::Log::Info("#Ads# " + at + ": no interstitial (ads removed)");
    answer(false);
    return true;
  }
  AdsFramework fw = Resolve();
  if (!fw.videoAdSystem) {
    platform::Log::Info("#Ads# " + at + ": no interstitial (no ads layer)");
    answer(false);
    return false;
  }
  if (!fw.videoAdSystem->IsInterstitialAvailable() || !IsInterstitialDue()) {
    platform::Log::Info("#Ads# " + at + ": no interstitial (" +
                        (IsInterstitialDue() ? "none available" : "not due") + ")");
    answer(false);
    return false;
  }
  // The event and the watched time follow a real show only (not a failed display); the
  // ads layer may answer after this scene (and the resolver's services) changed, so they
  // are resolved again.
  platform::Log::Info("#Ads# " + at + ": interstitial offered");
  // Captures the answer and the log text by value and not this, because the component may be gone
  // when the ad ends; Instance() is asked again below.
  fw.videoAdSystem->ShowInterstitial(context, [answer, at](bool shown) {
    platform::Log::Info("#Ads# " + at + ": interstitial " + (shown ? "shown" : "not shown"));
    if (shown) {
      AdsFramework now = Resolve();
      if (now.sendDesignEvent) now.sendDesignEvent(INTERSTITIAL_EVENT_NAME);
      if (AdsSystem* self = Instance()) self->LastInterstitialWatchedTimestamp = ServerTime(now);
    }
    // Comes last, so the caller's callback already sees the new watched time.
    answer(shown);
  });
  // Says that the ad was requested, not that it was shown; that result arrives through the
  // callback.
  return true;
}

}  // namespace game
