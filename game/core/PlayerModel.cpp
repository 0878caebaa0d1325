#include "game/core/PlayerModel.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/system/Preferences.h"

namespace game {

using platform::Preferences;

PlayerModel::PlayerModel() {
  for (int i = 0; i < VondleGameConstants::BOOSTER_KIND_COUNT; ++i) BoostersInventory[static_cast<IGB_Boosters>(i)] = 3;
}

void PlayerModel::Describe(platform::serial::Fields<PlayerModel>& f) {
  // The pending rewards and the pre-selected boosters live in memory only.
  f("CurrentLevel", &PlayerModel::CurrentLevel);
  f("Coins", &PlayerModel::Coins);
  f("InitialLevel", &PlayerModel::InitialLevel);
  f("InitialSpeed", &PlayerModel::InitialSpeed);
  f("InitialPower", &PlayerModel::InitialPower);
  f("CurrentWinStreak", &PlayerModel::CurrentWinStreak);
  f("Lives", &PlayerModel::Lives);
  f("NextLifeTimeTicks", &PlayerModel::NextLifeTimeTicks);
  f("InfiniteLivesEndTicks", &PlayerModel::InfiniteLivesEndTicks);
  f("HourglassInfinite", &PlayerModel::HourglassInfinite);
  f("SpeedInfinite", &PlayerModel::SpeedInfinite);
  f("CoinsX2Active", &PlayerModel::CoinsX2Active);
  f("HasNoAds", &PlayerModel::HasNoAds);
  f("BoostersInventory", &PlayerModel::BoostersInventory);
  f("ExpressRailway", &PlayerModel::ExpressRailway);
  f("StarRewards", &PlayerModel::StarRewards);
  f("PendingCoins", &PlayerModel::PendingCoins, platform::serial::NotSaved);
  f("PendingExpressRailwayItems", &PlayerModel::PendingExpressRailwayItems, platform::serial::NotSaved);
  f("PendingStars", &PlayerModel::PendingStars, platform::serial::NotSaved);
  f("CurrentExpressRailwayCounter", &PlayerModel::CurrentExpressRailwayCounter);
}

bool PlayerModel::Load() {
  const std::string text = Preferences::Current().GetString(PREFS_KEY, "-");
  if (text == "-") return true;
  platform::serial::Result r = platform::serial::PopulateText(*this, text);
  if (r.ok()) return true;
  KeepUnreadable(text, r.error());
  return false;
}

void PlayerModel::KeepUnreadable(const std::string& text, const std::string& why) const {
  auto& prefs = Preferences::Current();
  // An earlier unreadable text is never replaced: take the first free key.
  std::string key(UNREADABLE_KEY);
  for (int n = 2; prefs.HasKey(key) && prefs.GetString(key) != text; ++n)
    key = std::string(UNREADABLE_KEY) + "_" + std::to_string(n);
  prefs.SetString(key, text);
  prefs.Save();
  platform::Log::Error("PlayerModel: the saved record could not be read (" + why.substr(0, 300) +
                       "); it is kept under '" + key + "' and the game goes on with the defaults where it failed");
}

void PlayerModel::Save() {
  auto& prefs = Preferences::Current();
  prefs.SetString(PREFS_KEY, ToText());
  prefs.Save();
}

std::string PlayerModel::ToText() const { return platform::serial::WriteText(*this); }

bool PlayerModel::IsBoosterInfinite(IGB_Boosters kind) const {
  if (kind == IGB_Boosters::SPEED_BOOST) return SpeedInfinite;
  if (kind == IGB_Boosters::HOURGLASS) return HourglassInfinite;
  return false;
}

void PlayerModel::SetBoosterInfinite(IGB_Boosters kind, bool active) {
  if (kind == IGB_Boosters::SPEED_BOOST) SpeedInfinite = active;
  else if (kind == IGB_Boosters::HOURGLASS) HourglassInfinite = active;
}

void PlayerModel::ConsumeItem(IGB_Boosters kind, int amount) {
  if (IsBoosterInfinite(kind)) return;
  int& count = BoostersInventory[kind];
  count = std::max(0, count - amount);
}

}  // namespace game
