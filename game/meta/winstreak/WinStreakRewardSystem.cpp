#include "game/meta/winstreak/WinStreakRewardSystem.h"

#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/Instance.h"

namespace game {

WinStreakRewardSystem* WinStreakRewardSystem::Instance() { return platform::Instance<WinStreakRewardSystem>::Get(); }

void WinStreakRewardSystem::OnCreated() { platform::Instance<WinStreakRewardSystem>::Claim(*this); }

void WinStreakRewardSystem::OnDestroyed() { platform::Instance<WinStreakRewardSystem>::Release(*this); }

void WinStreakRewardSystem::SpawnRewards(std::function<void()> onComplete) {
  if (GameSystem* shell = GameSystem::Instance()) {
    PlayerModel& record = shell->PlayerModel;
    // One of each kind chosen, whatever the number of assets of that kind in the list.
    bool seen[VondleGameConstants::BOOSTER_KIND_COUNT] = {};
    for (const auto& booster : record.PreGameSelectedBoosters) {
      if (!booster) continue;
      const auto index = static_cast<size_t>(booster->Type);
      if (index >= std::size(seen) || seen[index]) continue;
      seen[index] = true;
      record.ConsumeItem(booster->Type, 1);
    }
    record.PreGameSelectedBoosters.clear();
    record.Save();
  }
  if (onComplete) onComplete();
}

}  // namespace game
