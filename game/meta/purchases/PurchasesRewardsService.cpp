#include "game/meta/purchases/PurchasesRewardsService.h"

#include <algorithm>
#include <array>
#include <memory>

#include "framework/kernel/data/InAppStaticModel.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/meta/lives/LivesSystem.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {

constexpr int64_t SECONDS_PER_HOUR = 3600;

struct BoosterReward {
  std::string_view id;
  IGB_Boosters kind;
};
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

// What one reward sequence shares with the landing callbacks of its icons: which flier
// carries each icon and whether it has landed.
struct Flights {
  std::array<platform::Ref<UIElementMover>, PurchasesRewardsService::MAX_INSTANCES> fliers;
  std::array<bool, PurchasesRewardsService::MAX_INSTANCES> landed{};
  int launched = 0;
  bool ended = false;
  bool AllLanded() const {
    for (int i = 0; i < launched; ++i)
      if (!landed[static_cast<size_t>(i)]) return false;
    return true;
  }
  // Icons still in the air whose flier is alive: they will land and credit themselves.
  bool AnyStillFlying() const {
    for (int i = 0; i < launched; ++i)
      if (!landed[static_cast<size_t>(i)] && fliers[static_cast<size_t>(i)].Get()) return true;
    return false;
  }
};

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
  if (platform::Instance<PurchasesRewardsService>::Claim(*this, true)) platform::Instance<IPurchasesRewards>::Serve(*this);
}

void PurchasesRewardsService::OnDestroyed() {
  platform::Instance<IPurchasesRewards>::Release(*this);
  platform::Instance<PurchasesRewardsService>::Release(*this);
}

void PurchasesRewardsService::GiveInAppRewards(const framework::InAppStaticModel& inAppModel,
                                               Callback onIndividualRewardArrived, Callback onAllRewardsArrived) {
  auto start = [&](std::string id, int amount) {
    StartReward(std::move(id), amount, onIndividualRewardArrived, onAllRewardsArrived);
  };
  for (int32_t i = 0; i < inAppModel.GetResourcesCount(); ++i) {
    std::string id = inAppModel.GetResourceType(i);
    // "-" marks an unused slot in the game data, "none" one left blank by the designers.
    if (id.empty() || id == "none" || id == "-") continue;
    start(std::move(id), inAppModel.GetResourceAmount(i));
  }
  const auto* pack = dynamic_cast<const PelloryInAppStaticModel*>(&inAppModel);
  if (!pack) return;
  for (size_t i = 0; i < pack->boostersName.size(); ++i) {
    const int amount = i < pack->boostersAmount.size() ? pack->boostersAmount[i] : 0;
    if (amount > 0) start(pack->boostersName[i], amount);
  }
  if (pack->infiniteLivesHours > 0) start(std::string(INFINITE_LIVES_REWARD_ID), pack->infiniteLivesHours);
  for (const std::string& manager : pack->managers)
    if (!manager.empty()) start(std::string(NO_ADS), 1);
}

void PurchasesRewardsService::StartReward(std::string rewardId, int amount, Callback onIndividualRewardArrived,
                                          Callback onAllRewardsArrived) {
  StartRoutine(GiveReward(std::move(rewardId), amount, std::move(onIndividualRewardArrived),
                          std::move(onAllRewardsArrived)));
}

platform::Routine PurchasesRewardsService::GiveReward(std::string rewardId, int amount, Callback onIndividual,
                                                      Callback onAll) {
  const int icons = std::clamp(amount, 0, MAX_INSTANCES);
  const int perIcon = icons > 0 ? amount / icons : 0;
  const int rest = icons > 0 ? amount % icons : amount;
  const std::string icon = FlyingIcon(rewardId);
  auto flights = std::make_shared<Flights>();

  for (int i = 0; i < icons; ++i) {
    UIElementMover* flier = UIElementMover::Instance();
    if (!flier) {
      // Nothing can fly here: the share is credited at once.
      DoAddReward(rewardId, perIcon);
      if (onIndividual) onIndividual();
    } else {
      const auto slot = static_cast<size_t>(flights->launched++);
      flights->fliers[slot].Reset(flier);
      flier->SpawnImage(icon, GetTargetTransform(rewardId), [flights, slot, rewardId, perIcon, onIndividual] {
        flights->landed[slot] = true;
        DoAddReward(rewardId, perIcon);
        if (onIndividual) onIndividual();
        // The end of the sequence saved before this landing: keep the credit too.
        if (flights->ended && flights->AllLanded()) SaveRecord();
      });
    }
    co_await platform::WaitSeconds(REWARD_ICON_INTERVAL);
  }

  if (rest > 0) DoAddReward(rewardId, rest);
  if (onAll) onAll();
  SaveRecord();
  flights->ended = true;

  // Icons die with their flier's scene; a paid share must not die with them.
  while (flights->AnyStillFlying()) co_await platform::WaitNextFrame();
  int lost = 0;
  for (int i = 0; i < flights->launched; ++i) {
    bool& landed = flights->landed[static_cast<size_t>(i)];
    if (!landed) ++lost;
    landed = true;
  }
  if (lost > 0) {
    DoAddReward(rewardId, lost * perIcon);
    SaveRecord();
  }
}

std::string PurchasesRewardsService::FlyingIcon(const std::string& rewardId) const {
  if (!_rewardsDatabase) return {};
  const auto& data = _rewardsDatabase->rewardsData;
  const auto found = data.find(rewardId);
  return found == data.end() ? std::string() : found->second.flyingIcon;
}

platform::Transform* PurchasesRewardsService::GetTargetTransform(std::string_view rewardId) {
  if (!TargetLookup) return nullptr;
  if (platform::Transform* own = TargetLookup(rewardId)) return own;
  return TargetLookup(DEFAULT_TARGET_ID);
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
      lives->ActivateInfiniteLives(static_cast<float>(amount * SECONDS_PER_HOUR));
    } else {
      // No lives view in this scene: the record carries the time to the next one.
      const int64_t now = platform::WallClock::UtcNowTicks();
      records->Change<LivesSection>("purchase", [&](LivesSection& section) {
        section.InfiniteLivesEndTicks = std::max(section.InfiniteLivesEndTicks, now) +
                                        amount * SECONDS_PER_HOUR * platform::WallClock::TICKS_PER_SECOND;
      });
    }
    return;
  }
  if (rewardId == NO_ADS) records->Change<BuffsSection>("purchase", [](BuffsSection& buffs) { buffs.HasNoAds = true; });
}

}  // namespace game
