#pragma once
// The one saved record of the player, kept by the shell for the life of the process and
// saved whole as JSON under "user_data" at the game's save points.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/shell/VondleGameConstants.h"
#include "game/meta/expressrailway/ExpressRailwayData.h"
#include "game/meta/starrewards/StarRewardData.h"
#include "platform/serial/Serial.h"

namespace game {

class BoosterAsset;

class PlayerModel {
 public:
  static constexpr std::string_view PREFS_KEY = "user_data";
  // Where a stored text that could not be read is kept, so no save destroys it.
  static constexpr std::string_view UNREADABLE_KEY = "user_data_unreadable";

  PlayerModel();

  // Fields in the order of the saved text.
  int CurrentLevel = 1;
  int Coins = 2000;
  int InitialLevel = 1;
  int InitialSpeed = 1;
  int InitialPower = 1;
  int CurrentWinStreak = 0;
  int Lives = 5;
  int64_t NextLifeTimeTicks = 0;
  int64_t InfiniteLivesEndTicks = 0;
  bool HourglassInfinite = false;
  bool SpeedInfinite = false;
  bool CoinsX2Active = false;
  bool HasNoAds = false;
  std::map<IGB_Boosters, int> BoostersInventory;
  std::vector<std::shared_ptr<const BoosterAsset>> PreGameSelectedBoosters;  // not saved
  ExpressRailwayData ExpressRailway;
  StarRewardData StarRewards;
  int PendingCoins = 0;                // not saved
  int PendingExpressRailwayItems = 0;  // not saved
  int PendingStars = 0;                // not saved
  int CurrentExpressRailwayCounter = 0;

  // Reads the stored text over this record. A text that cannot be read is kept aside
  // under UNREADABLE_KEY (never overwritten by a later one), logged, and the record keeps
  // its defaults where the text failed. False in that case.
  bool Load();
  void Save() const;

  bool IsBoosterInfinite(IGB_Boosters kind) const;
  void SetBoosterInfinite(IGB_Boosters kind, bool active);
  // Spares a kind that is infinite; never drops a count below 0.
  void ConsumeItem(IGB_Boosters kind, int amount);

  std::string ToText() const;

  static void Describe(platform::serial::Fields<PlayerModel>& f);

 private:
  void KeepUnreadable(const std::string& text, const std::string& why) const;
};

}  // namespace game
