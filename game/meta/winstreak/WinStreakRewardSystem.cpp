#include "game/meta/winstreak/WinStreakRewardSystem.h"

#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/Instance.h"
#include "platform/serial/Serial.h"

namespace game {

void WinStreakRewardSystem::Describe(platform::serial::Fields<WinStreakRewardSystem>& f) {
  f("_streak1Templates", &WinStreakRewardSystem::_streak1Templates);
  f("_streak2Templates", &WinStreakRewardSystem::_streak2Templates);
  f("_streak3Templates", &WinStreakRewardSystem::_streak3Templates);
}

WinStreakRewardSystem* WinStreakRewardSystem::Instance() { return platform::Instance<WinStreakRewardSystem>::Get(); }

void WinStreakRewardSystem::OnCreated() { platform::Instance<WinStreakRewardSystem>::Claim(*this); }

void WinStreakRewardSystem::OnDestroyed() { platform::Instance<WinStreakRewardSystem>::Release(*this); }

bool WinStreakRewardSystem::AreRewardsUnlocked() const {
  GameSystem* shell = GameSystem::Instance();
  return shell && shell->PlayerModel.CurrentLevel >= WIN_STRIKE_UNLOCK;
}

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

std::vector<std::shared_ptr<const platform::Template>> WinStreakRewardSystem::GetWinStreakRewardsLostByLevelFailed() const {
  const GameSystem* shell = GameSystem::Instance();
  const int streak = shell ? shell->PlayerModel.CurrentWinStreak : 0;
  const auto& source = streak == 0 ? _streak1Templates : streak == 1 ? _streak2Templates : _streak3Templates;
  std::vector<std::shared_ptr<const platform::Template>> lost;
  lost.reserve(source.size());
  for (const auto& reward : source)
    if (reward) lost.push_back(reward.asset);
  return lost;
}

}  // namespace game
