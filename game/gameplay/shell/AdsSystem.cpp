/*
 * Tells whether the player has ads removed or unlocked and answers requests for an interstitial.
 * Player state is read from GameSystem at each call, so changes there count immediately.
 */
#include "game/gameplay/shell/AdsSystem.h"

#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

AdsSystem* AdsSystem::Instance() { return platform::Instance<AdsSystem>::Get(); }

void AdsSystem::Describe(platform::serial::Fields<AdsSystem>& f) {
  f("_minLevelToStartShowingInterstitials", &AdsSystem::_minLevelToStartShowingInterstitials);
  f("_levelsBetweenInterstitials", &AdsSystem::_levelsBetweenInterstitials);
}

void AdsSystem::OnCreated() {
  if (!platform::Instance<AdsSystem>::Claim(*this, true)) return;
  LastInterstitialWatchedTimestamp = static_cast<int>(platform::WallClock::UtcNowUnixSeconds());
}

void AdsSystem::OnDestroyed() { platform::Instance<AdsSystem>::Release(*this); }

bool AdsSystem::HasNoAds() const {
  GameSystem* shell = GameSystem::Instance();
  return shell && shell->PlayerModel.HasNoAds;
}

// Reaching the minimum level exactly is enough. Without a GameSystem ads count as locked.
bool AdsSystem::AreAdsUnlocked() const {
  GameSystem* shell = GameSystem::Instance();
  return shell && shell->PlayerModel.CurrentLevel >= _minLevelToStartShowingInterstitials;
}

// The callback may be empty; otherwise it gets false before this returns, so callers must be ready
// for it during the call. Only the return value tells the cases apart: true for a player without
// ads, false otherwise.
bool AdsSystem::TryShowInterstitial(const std::string& /*context*/, std::function<void(bool)> onInterstitialFinished) {
  if (HasNoAds()) {
    if (onInterstitialFinished) onInterstitialFinished(false);
    return true;
  }
  // With the ads layer an available, due interstitial is shown here and answered when it
  // ends; without one nothing is available.
  if (onInterstitialFinished) onInterstitialFinished(false);
  return false;
}

}  // namespace game
