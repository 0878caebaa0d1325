#pragma once
// The level scene's win-streak rewards. At the level's start the boosters chosen before the
// level are consumed and their pickups, then (from level 23 on) the reward objects of the
// win streak, are made at the player's head and thrown one after another with a short jump
// to a free spot in an arc in front of it. Each becomes collectable when it lands. A lost
// level forfeits the reward objects of the streak it would have reached.
#include <functional>
#include <memory>
#include <vector>

#include "game/core/ILevelStartRewards.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
}

namespace game {

class WinStreakRewardSystem : public platform::Component, public ILevelStartRewards {
 public:
  // The first level whose start throws the streak rewards.
  static constexpr int WIN_STRIKE_UNLOCK = 23;

  std::vector<platform::AssetRef<platform::Template>> _streak1Templates;
  std::vector<platform::AssetRef<platform::Template>> _streak2Templates;
  std::vector<platform::AssetRef<platform::Template>> _streak3Templates;
  float _spawnArc = 180;            // degrees of throw directions, centred on the player's forward
  platform::Vec2 _distanceRange{1, 3};        // x: nearest, y: farthest throw from the head
  float _jumpPower = 1;             // height of the jump
  float _jumpDuration = 1;          // seconds of one throw
  float _spawnDelay = 0.1f;         // seconds before the first throw and after each

  static WinStreakRewardSystem* Instance();

  bool AreRewardsUnlocked() const;
  using Templates = std::vector<std::shared_ptr<const platform::Template>>;

  // Consumes the boosters chosen for the level (one of each kind), empties that choice and
  // saves, then throws their pickups and the streak's rewards. onComplete runs exactly
  // once: within the call when there is nothing to throw (or no level player to throw
  // from), else one spawn delay after the last throw started, while it is in the air.
  void SpawnRewards(std::function<void()> onComplete) override;
  // The same with the given objects in place of the chosen boosters' pickups.
  void SpawnRewards(std::function<void()> onComplete, Templates additionalTemplates);
  // Where a throw from `origin` along `forward` lands: the first of five draws (yaw in the
  // arc, then distance) that is clear, else a sixth draw unchecked.
  platform::Vec3 ChooseLandingSpot(const platform::Vec3& origin, const platform::Vec3& forward, const platform::Collider* collider) const;
  // No collider (triggers aside) within the object's radius at `spot`, and none between
  // `origin` and it.
  bool IsSpotClear(const platform::Vec3& origin, const platform::Vec3& spot, const platform::Collider* collider) const;
  // A new list: the streak-1 objects at streak 0, the streak-2 objects at streak 1, the
  // streak-3 objects at any other streak, whether or not the rewards are unlocked yet.
  std::vector<std::shared_ptr<const platform::Template>> GetWinStreakRewardsLostByLevelFailed() const override;

  static void Describe(platform::serial::Fields<WinStreakRewardSystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  platform::Routine Spawn(Templates templates, std::function<void()> onComplete);
  platform::Vec3 DrawSpot(const platform::Vec3& origin, const platform::Vec3& forward) const;
  // The overlap query's buffer, kept between throws.
  mutable std::vector<platform::Collider*> _overlaps;
};

// Registers the win-streak rewards for content.
void RegisterWinStreakComponents();

}  // namespace game
