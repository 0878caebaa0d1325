#pragma once
// Turns a bought in-app record into what the player owns (coins, boosters, hours of
// infinite lives, the removal of ads) and shows it: each reward flies to its counter as up
// to MAX_INSTANCES icons, REWARD_ICON_INTERVAL apart.
//
// Saved before shown: a grant writes every credit of the record into the player record
// and saves before the first icon leaves; the icons only show it, so a missing icon, a
// missing target or a scene change loses nothing. The callbacks keep their rhythm:
// onIndividualRewardArrived as each icon lands, onAllRewardsArrived once per reward,
// REWARD_ICON_INTERVAL after its last launch.
//
// A paid purchase is granted once, keyed by its store transaction (GrantPurchase): the
// first grant credits and records the transaction in the player record; a later grant of
// the same transaction only follows the first one's icons with its callbacks, and one the
// record already holds credits nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/IPurchases.h"
#include "game/core/VondleGameConstants.h"
#include "game/meta/purchases/SerializableDictionary.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Transform;
}

namespace game {

struct PurchaseRewardData {
  std::string rewardId;
  std::string flyingIcon;
  bool isBooster = false;
  IGB_Boosters boosterType = IGB_Boosters::MAGNET;
  bool operator==(const PurchaseRewardData&) const = default;
  static void Describe(platform::serial::Fields<PurchaseRewardData>& f);
};

// The flying icon of every reward id.
struct PurchasesRewardsDatabase {
  SerializableDictionary<std::string, PurchaseRewardData> rewardsData;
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
  platform::AssetRef<PurchasesRewardsDatabase> _rewardsDatabase;

  static PurchasesRewardsService* Instance();

  // Grants the record: inside a purchase's dispatch (OpenDispatch) as that purchase,
  // otherwise as a grant of its own. Either callback may be empty.
  void GiveInAppRewards(const InAppStaticModel& inAppModel, Callback onIndividualRewardArrived,
                        Callback onAllRewardsArrived) override;
  // Grants a paid purchase once per store transaction (see above). An empty transaction
  // is a grant of its own.
  void GrantPurchase(const std::string& transaction, const InAppStaticModel& inAppModel,
                     Callback onIndividualRewardArrived, Callback onAllRewardsArrived);
  // While a purchase's outcome is told, GiveInAppRewards grants that purchase. Close
  // answers whether anybody granted it meanwhile.
  void OpenDispatch(std::string transaction);
  bool CloseDispatch();
  // The player record holds this transaction as paid out.
  static bool IsGranted(const std::string& transaction);

  // The target registered under the reward id, else the "default_shop" one, else null.
  static platform::Transform* GetTargetTransform(std::string_view rewardId);
  // One credit of `amount` units to the player record; unknown ids credit nothing. Does
  // not save.
  static void DoAddReward(std::string_view rewardId, int amount);

  static void Describe(platform::serial::Fields<PurchasesRewardsService>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  // The callbacks of everyone who granted one purchase, and its sequences still running.
  struct Grant {
    std::vector<Callback> onIndividual;
    std::vector<Callback> onAll;
    int sequencesLeft = 0;
  };
  struct Reward {
    std::string id;
    int amount = 0;
  };

  static std::vector<Reward> RewardsOf(const InAppStaticModel& inAppModel);
  void Credit(const std::vector<Reward>& rewards, const std::string& transaction);
  void Show(const std::vector<Reward>& rewards, const std::string& key, Callback onIndividual, Callback onAll);
  platform::Routine GiveReward(Reward reward, std::shared_ptr<Grant> grant, std::string key);
  std::string FlyingIcon(const std::string& rewardId) const;

  std::map<std::string, std::shared_ptr<Grant>> _grants;  // by transaction, while shown
  int _unkeyedDispatches = 0;
  bool _dispatchOpen = false;
  bool _dispatchGranted = false;
  std::string _dispatchTransaction;
};

}  // namespace game
