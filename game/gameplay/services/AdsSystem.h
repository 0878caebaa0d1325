#pragma once
// Decides whether an interstitial is offered after a won level and asks the framework's
// ads layer for it. The gate is made in the menu scene, before the core scene has built
// the framework's container, so it looks the ads layer, the server clock and the
// analytics facade up each time it is used: what a resolver (a test's) gives, else the
// container's through the scene's CoreService. Without an ads layer the answer is "not
// shown", at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace framework {
class VideoAdSystem;
}

namespace game {

// What the gate needs of the framework, as found when it is used.
struct AdsFramework {
  std::shared_ptr<framework::VideoAdSystem> videoAdSystem;
  std::function<int64_t()> serverTime;                      // Unix seconds; none: the device's clock
  std::function<void(const std::string&)> sendDesignEvent;  // none: the event is skipped
};

class AdsSystem : public platform::Component {
 public:
  static constexpr const char* INTERSTITIAL_EVENT_NAME = "VIDEO_INTERSTITIAL";

  static AdsSystem* Instance();
  // Set by the bridge (or a test); what it leaves empty is looked up through CoreService.
  static void SetFrameworkResolver(std::function<AdsFramework()> resolver);

  int _minLevelToStartShowingInterstitials = 0;
  int _levelsBetweenInterstitials = 1;
  // Server Unix seconds of the last interstitial shown.
  int64_t LastInterstitialWatchedTimestamp = 0;

  bool HasNoAds() const;
  bool AreAdsUnlocked() const;
  bool IsInterstitialAvailable() const;
  // Whether the current level is one an interstitial is offered at.
  bool IsInterstitialDue() const;
  // The callback comes exactly once: false at once when nothing is offered; otherwise the
  // ads layer's answer, true only when the ad was really shown. Answers whether the ads
  // layer was asked (true also with HasNoAds).
  bool TryShowInterstitial(const std::string& context, std::function<void(bool)> onInterstitialFinished);
  void SendVideoInterstitialWatched();

  static void Describe(platform::serial::Fields<AdsSystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  static AdsFramework Resolve();
  static int64_t ServerTime(const AdsFramework& fw);
};

}  // namespace game
