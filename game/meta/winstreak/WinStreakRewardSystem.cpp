#include "game/meta/winstreak/WinStreakRewardSystem.h"

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace game {

void WinStreakRewardSystem::Describe(platform::serial::Fields<WinStreakRewardSystem>& f) {
  f("_streak1Templates", &WinStreakRewardSystem::_streak1Templates);
  f("_streak2Templates", &WinStreakRewardSystem::_streak2Templates);
  f("_streak3Templates", &WinStreakRewardSystem::_streak3Templates);
}

WinStreakRewardSystem* WinStreakRewardSystem::Instance() { return platform::Instance<WinStreakRewardSystem>::Get(); }

void WinStreakRewardSystem::OnCreated() {
  if (platform::Instance<WinStreakRewardSystem>::Claim(*this)) platform::Instance<ILevelStartRewards>::Serve(*this);
}

void WinStreakRewardSystem::OnDestroyed() {
  platform::Instance<ILevelStartRewards>::Release(*this);
  platform::Instance<WinStreakRewardSystem>::Release(*this);
}

bool WinStreakRewardSystem::AreRewardsUnlocked() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records && records->Record().CurrentLevel >= WIN_STRIKE_UNLOCK;
}

void WinStreakRewardSystem::SpawnRewards(std::function<void()> onComplete) {
  if (PlayerRecordService* records = PlayerRecordService::Instance()) {
    // One of each kind chosen, whatever the number of assets of that kind in the list.
    bool seen[VondleGameConstants::BOOSTER_KIND_COUNT] = {};
    const auto chosen = records->Record().PreGameSelectedBoosters;
    for (const auto& booster : chosen) {
      if (!booster) continue;
      const auto index = static_cast<size_t>(booster->Type);
      if (index >= std::size(seen) || seen[index]) continue;
      seen[index] = true;
      records->ConsumeBoosters(booster->Type, 1, "chosen for the level");
    }
    records->Change<BoostersSection>("chosen boosters used", [](BoostersSection& b) { b.PreGameSelectedBoosters.clear(); });
    records->Save();
  }
  if (onComplete) onComplete();
}

std::vector<std::shared_ptr<const platform::Template>> WinStreakRewardSystem::GetWinStreakRewardsLostByLevelFailed() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  const int streak = records ? records->Record().CurrentWinStreak : 0;
  const auto& source = streak == 0 ? _streak1Templates : streak == 1 ? _streak2Templates : _streak3Templates;
  std::vector<std::shared_ptr<const platform::Template>> lost;
  lost.reserve(source.size());
  for (const auto& reward : source)
    if (reward) lost.push_back(reward.asset);
  return lost;
}

void RegisterWinStreakComponents() {
  platform::ComponentRegistry::Register<WinStreakRewardSystem>("WinStreakRewardSystem");
}

}  // namespace game
