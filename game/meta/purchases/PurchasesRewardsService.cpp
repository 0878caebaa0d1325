/*
 * Pays out a bought record in three steps: RewardsOf flattens it into pairs of id and amount,
 * Credit writes these to the player record and saves, and Show starts one GiveReward routine per
 * pair. OpenDispatch and CloseDispatch bracket the time in which screens hear of a purchase; in
 * between, GiveInAppRewards calls share one key. Two places remember a key: _grants while icons
 * are still flying, and the record's GrantedPurchases for real store transactions. GrantPurchase
 * asks both before it credits.
 */
#include "game/meta/purchases/PurchasesRewardsService.h"

#include <algorithm>
#include <memory>

#include "framework/kernel/data/InAppStaticModel.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "game/gameplay/hud/RectTransformRegistry.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/purchases/SerializableDictionarySerial.h"
#include "platform/core/Log.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

// Being 64-bit, it widens the int amounts multiplied by it, so the tick arithmetic in DoAddReward
// is not done in int.
constexpr int64_t SECONDS_PER_HOUR = 3600;
// Marks the key of a dispatch whose purchase has no store transaction; never saved.
constexpr std::string_view UNKEYED_PREFIX = "unkeyed:";

struct BoosterReward {
  std::string_view id;
  IGB_Boosters kind;
};
// DoAddReward scans this table. A booster id without a row here matches none of its branches and
// credits nothing.
constexpr BoosterReward BOOSTER_REWARDS[] = {
    {PurchasesRewardsService::BOOSTER_MAGNET, IGB_Boosters::MAGNET},
    {PurchasesRewardsService::BOOSTER_COMPASS, IGB_Boosters::COMPASS},
    {PurchasesRewardsService::BOOSTER_SPEED, IGB_Boosters::SPEED_BOOST},
    {PurchasesRewardsService::BOOSTER_FREEZE_TIME, IGB_Boosters::FREEZE_TIME},
    {PurchasesRewardsService::BOOSTER_REWIND, IGB_Boosters::REWIND},
    {PurchasesRewardsService::BOOSTER_HOURGLASS, IGB_Boosters::HOURGLASS},
    {PurchasesRewardsService::INVENCIBILITY, IGB_Boosters::INVENCIBILITY},
    {PurchasesRewardsService::LEVEL_UP, IGB_Boosters::LEVEL_UP},
};

void SaveRecord() {
  if (PlayerRecordService* records = PlayerRecordService::Instance()) records->Save();
}

}  // namespace

void PurchaseRewardData::Describe(platform::serial::Fields<PurchaseRewardData>& f) {
  f("rewardId", &PurchaseRewardData::rewardId);
  f("flyingIcon", &PurchaseRewardData::flyingIcon);
  f("isBooster", &PurchaseRewardData::isBooster);
  f("boosterType", &PurchaseRewardData::boosterType);
}

void PurchasesRewardsDatabase::Describe(platform::serial::Fields<PurchasesRewardsDatabase>& f) {
  f("rewardsData", &PurchasesRewardsDatabase::rewardsData);
}

void PurchasesRewardsService::Describe(platform::serial::Fields<PurchasesRewardsService>& f) {
  f("_rewardsDatabase", &PurchasesRewardsService::_rewardsDatabase, platform::serial::KeepWhenNull);
}

PurchasesRewardsService* PurchasesRewardsService::Instance() {
  return platform::Instance<PurchasesRewardsService>::Get();
}

void PurchasesRewardsService::OnCreated() {
  // Only the instance that wins the claim is served under the interface too, so both lookups lead
  // to the same object.
  if (platform::Instance<PurchasesRewardsService>::Claim(*this, true)) platform::Instance<IPurchasesRewards>::Serve(*this);
}

void PurchasesRewardsService::OnDestroyed() {
  platform::Instance<IPurchasesRewards>::Release(*this);
  platform::Instance<PurchasesRewardsService>::Release(*this);
}

void PurchasesRewardsService::GiveInAppRewards(const InAppStaticModel& inAppModel, Callback onIndividualRewardArrived,
                                               Callback onAllRewardsArrived) {
  // The flag is set whatever GrantPurchase then does, so a screen that merely follows a running
  // grant, or whose transaction was paid before, also makes CloseDispatch answer true.
  if (_dispatchOpen) {
    _dispatchGranted = true;
    GrantPurchase(_dispatchTransaction, inAppModel, std::move(onIndividualRewardArrived),
                  std::move(onAllRewardsArrived));
    return;
  }
  // The empty key skips both duplicate checks, so each such call credits anew.
  GrantPurchase({}, inAppModel, std::move(onIndividualRewardArrived), std::move(onAllRewardsArrived));
}

void PurchasesRewardsService::GrantPurchase(const std::string& transaction, const InAppStaticModel& inAppModel,
                                            Callback onIndividualRewardArrived, Callback onAllRewardsArrived) {
  if (!transaction.empty()) {
    // This check must come before IsGranted. Credit records the transaction before the icons fly,
    // so in the other order a second screen would be turned away as already paid and its callbacks
    // would be lost.
    if (auto shown = _grants.find(transaction); shown != _grants.end()) {
      // Granted by another screen: follow its icons.
      if (onIndividualRewardArrived) shown->second->onIndividual.push_back(std::move(onIndividualRewardArrived));
      if (onAllRewardsArrived) shown->second->onAll.push_back(std::move(onAllRewardsArrived));
      return;
    }
    // On this path neither callback is called.
    if (IsGranted(transaction)) {
      platform::Log::Info("PurchasesRewardsService: " + inAppModel.id + " (" + transaction +
                          ") was paid out before; nothing is credited again");
      return;
    }
  }
  const std::vector<Reward> rewards = RewardsOf(inAppModel);
  Credit(rewards, transaction);
  Show(rewards, transaction, std::move(onIndividualRewardArrived), std::move(onAllRewardsArrived));
}

void PurchasesRewardsService::OpenDispatch(std::string transaction) {
  // Dispatches do not nest: opening a second one replaces the key and clears the granted flag of
  // the first. Purchases without a transaction get "unkeyed:1", then "unkeyed:2", so two of them
  // do not share a grant.
  _dispatchOpen = true;
  _dispatchGranted = false;
  // Without a transaction the screens of this one dispatch still share one grant.
  _dispatchTransaction = transaction.empty() ? std::string(UNKEYED_PREFIX) + std::to_string(++_unkeyedDispatches)
                                            : std::move(transaction);
}

bool PurchasesRewardsService::CloseDispatch() {
  // Read before the reset below. Grants still showing are not affected, since _grants and the
  // routines hold their own copies of the key.
  const bool granted = _dispatchGranted;
  _dispatchOpen = false;
  _dispatchGranted = false;
  _dispatchTransaction.clear();
  return granted;
}

bool PurchasesRewardsService::IsGranted(const std::string& transaction) {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  // False also covers a missing record service. Unkeyed keys are turned away because Credit does
  // not store them.
  if (!records || transaction.empty() || transaction.starts_with(UNKEYED_PREFIX)) return false;
  const auto& granted = records->Record().GrantedPurchases;
  return std::find(granted.begin(), granted.end(), transaction) != granted.end();
}

// The order of the list is the order of crediting: plain resources, boosters, hours of infinite
// lives, then the removal of ads.
std::vector<PurchasesRewardsService::Reward> PurchasesRewardsService::RewardsOf(const InAppStaticModel& inAppModel) {
  std::vector<Reward> rewards;
  for (int32_t i = 0; i < inAppModel.GetResourcesCount(); ++i) {
    std::string id = inAppModel.GetResourceType(i);
    // "-" marks an unused slot in the game data, "none" one left blank by the designers.
    if (id.empty() || id == "none" || id == "-") continue;
    rewards.push_back({std::move(id), inAppModel.GetResourceAmount(i)});
  }
  // The cast gives null for a record of another class, which then pays only its plain resources.
  const auto* pack = dynamic_cast<const PelloryInAppStaticModel*>(&inAppModel);
  if (!pack) return rewards;
  for (size_t i = 0; i < pack->boostersName.size(); ++i) {
    // The two lists may differ in length. With names {magnet, compass} and amounts {2}, compass
    // counts as 0 and is dropped.
    const int amount = i < pack->boostersAmount.size() ? pack->boostersAmount[i] : 0;
    if (amount > 0) rewards.push_back({pack->boostersName[i], amount});
  }
  if (pack->infiniteLivesHours > 0) rewards.push_back({std::string(INFINITE_LIVES_REWARD_ID), pack->infiniteLivesHours});
  // Each non-empty manager stands for no_ads, whatever its name. Two of them set the same flag
  // twice but fly an icon each.
  for (const std::string& manager : pack->managers)
    if (!manager.empty()) rewards.push_back({std::string(NO_ADS), 1});
  return rewards;
}

void PurchasesRewardsService::Credit(const std::vector<Reward>& rewards, const std::string& transaction) {
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records) {
    platform::Log::Error("PurchasesRewardsService: no player record; the purchase is not credited");
    return;
  }
  // Unkeyed keys stay out of the record because their counter starts again with each new service,
  // so "unkeyed:1" would soon name another purchase.
  if (!transaction.empty() && !transaction.starts_with(UNKEYED_PREFIX))
    records->Change<PurchasesSection>("purchase", [&](PurchasesSection& section) {
      auto& granted = section.GrantedPurchases;
      granted.push_back(transaction);
      // New entries go to the back, so the surplus is cut from the front, oldest first. At one
      // over the limit, exactly one entry goes.
      if (granted.size() > PurchasesSection::GRANTED_PURCHASES_KEPT)
        granted.erase(granted.begin(),
                      granted.begin() + static_cast<std::ptrdiff_t>(granted.size() - PurchasesSection::GRANTED_PURCHASES_KEPT));
    });
  for (const Reward& reward : rewards) DoAddReward(reward.id, reward.amount);
  // One save after the loop covers the transaction and all its credits together.
  SaveRecord();
}

void PurchasesRewardsService::Show(const std::vector<Reward>& rewards, const std::string& key, Callback onIndividual,
                                   Callback onAll) {
  auto grant = std::make_shared<Grant>();
  if (onIndividual) grant->onIndividual.push_back(std::move(onIndividual));
  if (onAll) grant->onAll.push_back(std::move(onAll));
  // Set in full before the first routine starts, so a sequence that ends early cannot bring the
  // count to zero while others are still to start.
  grant->sequencesLeft = static_cast<int>(rewards.size());
  // Leaves before the grant is registered: with no sequence to count down, its entry in _grants
  // would never be removed. No callback runs for an empty record.
  if (rewards.empty()) return;
  if (!key.empty()) _grants[key] = grant;
  for (const Reward& reward : rewards) StartRoutine(GiveReward(reward, grant, key));
}

// The parameters are taken by value because the routine outlives the call: it resumes after Show
// has returned, when references to the caller's list could dangle.
platform::Routine PurchasesRewardsService::GiveReward(Reward reward, std::shared_ptr<Grant> grant, std::string key) {
  // The icons stand for the amount only up to the cap: 2 magnets fly as 2 icons, 24 hours as 5,
  // which puts the final callbacks about a second after the start. An amount of 0 flies none and
  // goes straight to them.
  const int icons = std::clamp(reward.amount, 0, MAX_INSTANCES);
  const std::string icon = FlyingIcon(reward.id);
  // Walked by index over copies: a callback may hook another screen's onto this grant.
  auto arrived = [grant] {
    for (size_t i = 0; i < grant->onIndividual.size(); ++i) {
      const Callback call = grant->onIndividual[i];
      call();
    }
  };
  for (int i = 0; i < icons; ++i) {
    // The mover and the target are looked up anew for each icon, since the scene may change during
    // the waits. The arrived callback shares ownership of the grant, so an icon landing after the
    // sequence has ended still finds its callbacks.
    if (UIElementMover* flier = UIElementMover::Instance()) flier->SpawnImage(icon, GetTargetTransform(reward.id), arrived);
    else arrived();  // nothing flies in this scene
    co_await platform::WaitSeconds(REWARD_ICON_INTERVAL);
  }
  for (size_t i = 0; i < grant->onAll.size(); ++i) {
    const Callback call = grant->onAll[i];
    call();
  }
  // The count drops for unkeyed grants too, as it is evaluated first. The last sequence removes
  // the entry, and the pointer comparison spares a different grant stored under the same key.
  if (--grant->sequencesLeft == 0 && !key.empty())
    if (auto it = _grants.find(key); it != _grants.end() && it->second == grant) _grants.erase(it);
}

// Without a database or an entry the name is empty, and GiveReward still launches the icon with
// it.
std::string PurchasesRewardsService::FlyingIcon(const std::string& rewardId) const {
  if (!_rewardsDatabase) return {};
  const PurchaseRewardData* data = _rewardsDatabase->rewardsData.Find(rewardId);
  return data ? data->flyingIcon : std::string();
}

platform::Transform* PurchasesRewardsService::GetTargetTransform(std::string_view rewardId) {
  const RectTransformRegistry* registry = RectTransformRegistry::Instance();
  if (!registry) return nullptr;
  if (platform::ui::RectTransform* own = registry->GetRectTransform(rewardId)) return own;
  return registry->GetRectTransform(DEFAULT_TARGET_ID);
}

void PurchasesRewardsService::DoAddReward(std::string_view rewardId, int amount) {
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records) return;
  if (rewardId == COINS_REWARD) {
    if (amount > 0) records->Credit(amount, "purchase");
    return;
  }
  for (const BoosterReward& booster : BOOSTER_REWARDS)
    if (rewardId == booster.id) {
      records->AddBoosters(booster.kind, amount, "purchase");
      return;
    }
  if (rewardId == INFINITE_LIVES_REWARD_ID) {
    if (amount <= 0) return;
    if (LivesSystem* lives = LivesSystem::Instance()) {
      // Hours become seconds here: 24 gives 86400.
      lives->ActivateInfiniteLives(static_cast<float>(amount * SECONDS_PER_HOUR));
    } else {
      // No lives view in this scene: the record carries the time to the next one.
      const int64_t now = platform::WallClock::UtcNowTicks();
      records->Change<LivesSection>("purchase", [&](LivesSection& section) {
        // Adds to time still running and otherwise starts from now: with 2 hours left, buying 1
        // gives 3, while an end already past counts as now.
        section.InfiniteLivesEndTicks = std::max(section.InfiniteLivesEndTicks, now) +
                                        amount * SECONDS_PER_HOUR * platform::WallClock::TICKS_PER_SECOND;
      });
    }
    return;
  }
  // The amount plays no part, and setting the flag again changes nothing. An id that matched no
  // branch ends here without a credit.
  if (rewardId == NO_ADS) records->Change<BuffsSection>("purchase", [](BuffsSection& buffs) { buffs.HasNoAds = true; });
}

}  // namespace game
