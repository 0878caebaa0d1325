#pragma once
// The sections of the player record: each is the part of PlayerModel that one system
// changes, through PlayerRecordService::Change<Section>. The record derives from all of
// them, so its fields keep their flat names and their order in the saved text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ExpressRailwayData.h"
#include "game/core/StarRewardData.h"
#include "game/core/VondleGameConstants.h"

namespace game {

class BoosterAsset;

// Levels and the win streak: the level run and the end-of-level panels.
struct ProgressSection {
  int CurrentLevel = 1;
  int CurrentWinStreak = 0;
};

// The soft currency: only PlayerRecordService::Credit and Spend change it.
struct WalletSection {
  int Coins = 2000;
};

// The three permanent snake upgrades: the main menu.
struct UpgradesSection {
  int InitialLevel = 1;
  int InitialSpeed = 1;
  int InitialPower = 1;
};

// Lives and their times (wall clock ticks): the lives system and purchases.
struct LivesSection {
  int Lives = 5;
  int64_t NextLifeTimeTicks = 0;
  int64_t InfiniteLivesEndTicks = 0;
};

// Timed and bought switches.
struct BuffsSection {
  bool HourglassInfinite = false;
  bool SpeedInfinite = false;
  bool CoinsX2Active = false;
  bool HasNoAds = false;
};

// The booster inventory (through AddBoosters and ConsumeBoosters) and the boosters chosen
// for the next level (in memory only).
struct BoostersSection {
  std::map<IGB_Boosters, int> BoostersInventory;
  std::vector<std::shared_ptr<const BoosterAsset>> PreGameSelectedBoosters;
};

// The express railway season: its system.
struct ExpressRailwaySection {
  ExpressRailwayData ExpressRailway;
  int CurrentExpressRailwayCounter = 0;
};

// The daily star chests: their system.
struct StarRewardsSection {
  StarRewardData StarRewards;
};

// What the last level earned, until the menu hands it over (in memory only).
struct PendingRewardsSection {
  int PendingCoins = 0;
  int PendingExpressRailwayItems = 0;
  int PendingStars = 0;
};

// The store transactions of the purchases already paid out, newest last (the last
// GRANTED_PURCHASES_KEPT): the purchase rewards, so a purchase the store hands over again
// is not credited twice.
struct PurchasesSection {
  static constexpr std::size_t GRANTED_PURCHASES_KEPT = 200;
  std::vector<std::string> GrantedPurchases;
};

}  // namespace game
