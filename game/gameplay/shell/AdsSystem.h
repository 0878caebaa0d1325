#pragma once
// Decides whether an interstitial is offered after a won level. The framework's ads layer
// is not in this build, so no interstitial is ever available and the answer is "not
// shown", at once.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

class AdsSystem : public platform::Component {
 public:
  static constexpr const char* INTERSTITIAL_EVENT_NAME = "VIDEO_INTERSTITIAL";

  static AdsSystem* Instance();

  int _minLevelToStartShowingInterstitials = 0;
  int _levelsBetweenInterstitials = 1;
  int LastInterstitialWatchedTimestamp = 0;

  bool HasNoAds() const;
  bool AreAdsUnlocked() const;
  bool IsInterstitialAvailable() const { return false; }
  // The callback comes exactly once: false at once when nothing is offered.
  bool TryShowInterstitial(const std::string& context, std::function<void(bool)> onInterstitialFinished);
  void SendVideoInterstitialWatched() {}

  static void Describe(platform::serial::Fields<AdsSystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
