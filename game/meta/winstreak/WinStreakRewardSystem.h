#pragma once
// The level scene's win-streak rewards. This cut consumes the boosters chosen before the
// level and places nothing yet (the pickups and reward objects come with the level props),
// so it calls back at once.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace game {

class WinStreakRewardSystem : public platform::Component {
 public:
  static WinStreakRewardSystem* Instance();

  // onComplete runs once, after the last object is placed; within the call when there is
  // nothing to place.
  void SpawnRewards(std::function<void()> onComplete);
  std::vector<std::shared_ptr<const platform::Template>> GetWinStreakRewardsLostByLevelFailed() const { return {}; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
