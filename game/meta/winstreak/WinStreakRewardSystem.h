#pragma once
// The level scene's win-streak rewards. This cut consumes the boosters chosen before the
// level and places nothing yet (the pickups and reward objects come with the level props),
// so it calls back at once. It already holds the reward objects of each streak, which a
// lost level forfeits.
#include <functional>
#include <memory>
#include <vector>

#include "game/core/ILevelStartRewards.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/serial/Fwd.h"

namespace game {

class WinStreakRewardSystem : public platform::Component, public ILevelStartRewards {
 public:
  // The first level whose start throws the streak rewards.
  static constexpr int WIN_STRIKE_UNLOCK = 23;

  std::vector<platform::AssetRef<platform::Template>> _streak1Templates;
  std::vector<platform::AssetRef<platform::Template>> _streak2Templates;
  std::vector<platform::AssetRef<platform::Template>> _streak3Templates;

  static WinStreakRewardSystem* Instance();

  bool AreRewardsUnlocked() const;
  // onComplete runs once, after the last object is placed; within the call when there is
  // nothing to place.
  void SpawnRewards(std::function<void()> onComplete) override;
  // A new list: the streak-1 objects at streak 0, the streak-2 objects at streak 1, the
  // streak-3 objects at any other streak, whether or not the rewards are unlocked yet.
  std::vector<std::shared_ptr<const platform::Template>> GetWinStreakRewardsLostByLevelFailed() const;

  static void Describe(platform::serial::Fields<WinStreakRewardSystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

// Registers the win-streak rewards for content.
void RegisterWinStreakComponents();

}  // namespace game
