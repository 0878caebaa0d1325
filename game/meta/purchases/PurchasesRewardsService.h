#pragma once
// Turns a bought in-app record into what the player owns (coins, boosters, hours of
// infinite lives, the removal of ads), visibly: each reward flies to its counter as up to
// MAX_INSTANCES icons, REWARD_ICON_INTERVAL apart, and each icon credits its share when it
// lands. The remainder of an amount that does not split evenly is credited after the last
// launch, together with the reward's end callback and a save of the player record.
//
// A purchase is paid for, so nothing of it may be lost to a missing icon or a scene change:
// a reward without an icon entry flies a blank icon, a scene without an icon flier credits
// at once, and icons whose flier dies before they land are credited when that is seen.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "game/core/IPurchases.h"
#include "game/core/VondleGameConstants.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace framework {
class InAppStaticModel;
}

namespace platform {
class Transform;
}

namespace game {

struct PurchaseRewardData {
  std::string rewardId;
  std::string flyingIcon;
  bool isBooster = false;
  IGB_Boosters boosterType = IGB_Boosters::MAGNET;
  static void Describe(platform::serial::Fields<PurchaseRewardData>& f);
};

// The flying icon of every reward id.
struct PurchasesRewardsDatabase {
  std::map<std::string, PurchaseRewardData> rewardsData;
  static void Describe(platform::serial::Fields<PurchasesRewardsDatabase>& f);
};

class PurchasesRewardsService : public platform::Component, public IPurchasesRewards {
 public:
  static constexpr std::string_view COINS_REWARD = "coins";
  static constexpr std::string_view BOOSTER_MAGNET = "magnet";
  static constexpr std::string_view BOOSTER_COMPASS = "compass";
  static constexpr std::string_view BOOSTER_SPEED = "speed";
  static constexpr std::string_view BOOSTER_FREEZE_TIME = "freeze_time";
  static constexpr std::string_view BOOSTER_REWIND = "rewind";
  static constexpr std::string_view BOOSTER_HOURGLASS = "hourglass";
  static constexpr std::string_view INVENCIBILITY = "invencibility";
  static constexpr std::string_view LEVEL_UP = "level_up";
  static constexpr std::string_view INFINITE_LIVES_REWARD_ID = "infinite_lives";
  static constexpr std::string_view NO_ADS = "no_ads";
  static constexpr std::string_view DEFAULT_TARGET_ID = "default_shop";
  static constexpr int MAX_INSTANCES = 5;
  static constexpr float REWARD_ICON_INTERVAL = 0.2f;

  using Callback = std::function<void()>;
  // The on-screen target registered under an id, or null. Set by whoever holds the
  // scene's target registry, which clears it when it goes (a raw hook); without one the
  // icons fly to no target.
  static inline std::function<platform::Transform*(std::string_view id)> TargetLookup;

  platform::AssetRef<PurchasesRewardsDatabase> _rewardsDatabase;

  static PurchasesRewardsService* Instance();

  // One sequence per reward of the record, all started at once; returns at once. Either
  // callback may be empty: onIndividualRewardArrived runs after every icon's credit,
  // onAllRewardsArrived once per reward, after its last launch.
  void GiveInAppRewards(const framework::InAppStaticModel& inAppModel, Callback onIndividualRewardArrived,
                        Callback onAllRewardsArrived) override;
  // Starts one reward sequence on this component.
  void StartReward(std::string rewardId, int amount, Callback onIndividualRewardArrived, Callback onAllRewardsArrived);

  // The target registered under the reward id, else the "default_shop" one, else null.
  static platform::Transform* GetTargetTransform(std::string_view rewardId);
  // One credit of `amount` units to the player record; unknown ids credit nothing.
  static void DoAddReward(std::string_view rewardId, int amount);

  static void Describe(platform::serial::Fields<PurchasesRewardsService>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  platform::Routine GiveReward(std::string rewardId, int amount, Callback onIndividualRewardArrived,
                               Callback onAllRewardsArrived);
  std::string FlyingIcon(const std::string& rewardId) const;
};

}  // namespace game
