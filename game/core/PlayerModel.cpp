/*
 * Moves the player's record between memory and one text in the preferences. Load fills the fields
 * from that text, forces them into range and, when reading fails, keeps a copy of the text under
 * another key, because the next Save overwrites the original. The booster methods change only the
 * fields in memory, so their effect lasts past this run only once Save is called.
 */
#include "game/core/PlayerModel.h"

#include <algorithm>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/system/Preferences.h"

namespace game {

using platform::Preferences;

PlayerModel::PlayerModel() {
  // The cast relies on booster kinds being numbered from 0 without gaps; each starts with 3 in
  // stock.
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
  f("GrantedPurchases", &PlayerModel::GrantedPurchases);
}

bool PlayerModel::Load() {
  const auto& prefs = Preferences::Current();
  const std::string text = prefs.GetString(PREFS_KEY, "-");
  // Asking twice with different defaults tells a stored text from a missing one. A record that
  // really is "-" answers "-" both times and goes on to be parsed; only when both defaults come
  // back is there no text under the key.
  if (text == "-" && prefs.GetString(PREFS_KEY, "+") == "+") {
    if (!prefs.HasKey(PREFS_KEY)) return true;  // a new player
    // A number where the record's text belongs: kept as the other unreadable records are.
    const std::int32_t whole = prefs.GetInt(PREFS_KEY, 0);
    // The same trick for integers: a stored 7 answers 7 twice, while a value that is no integer
    // gives back 0 and then 1, and is read as a float instead.
    const bool isInt = whole == prefs.GetInt(PREFS_KEY, 1);
    KeepUnreadable(isInt ? std::to_string(whole) : platform::serial::ToText(prefs.GetFloat(PREFS_KEY)),
                   "a number, not a text");
    return false;
  }
  platform::serial::Result r = platform::serial::PopulateText(*this, text);
  // Clamping comes before the result is checked, since a failed read may already have filled some
  // fields. After a false return the object is therefore still within its ranges.
  ClampToRanges();
  if (r.ok()) return true;
  KeepUnreadable(text, r.error());
  return false;
}

void PlayerModel::ClampToRanges() {
  std::string clamped;
  auto clamp = [&clamped](auto& value, auto low, auto high, std::string_view name) {
    using T = std::remove_reference_t<decltype(value)>;
    // The bounds take the field's own type, so one lambda serves both the int counts and the
    // 64-bit ticks. Lives of -2 becomes 0, and a CurrentLevel of 0 becomes 1.
    const T bounded = std::clamp<T>(value, static_cast<T>(low), static_cast<T>(high));
    if (bounded == value) return;
    value = bounded;
    clamped += clamped.empty() ? "" : ", ";
    clamped += name;
  };
  clamp(CurrentLevel, 1, MAX_LEVEL, "CurrentLevel");
  clamp(CurrentWinStreak, 0, MAX_COUNT, "CurrentWinStreak");
  clamp(Coins, 0, MAX_COINS, "Coins");
  clamp(InitialLevel, 1, MAX_LEVEL, "InitialLevel");
  clamp(InitialSpeed, 1, MAX_LEVEL, "InitialSpeed");
  clamp(InitialPower, 1, MAX_LEVEL, "InitialPower");
  clamp(Lives, 0, MAX_COUNT, "Lives");
  clamp(NextLifeTimeTicks, 0, MAX_TICKS, "NextLifeTimeTicks");
  clamp(InfiniteLivesEndTicks, 0, MAX_TICKS, "InfiniteLivesEndTicks");
  // Each count out of range adds the name again, so the warning can list it several times.
  for (auto& [kind, count] : BoostersInventory) clamp(count, 0, MAX_COUNT, "BoostersInventory");
  clamp(ExpressRailway.Level, 1, MAX_LEVEL, "ExpressRailway.Level");
  clamp(ExpressRailway.Progress, 0, MAX_COUNT, "ExpressRailway.Progress");
  clamp(ExpressRailway.NextResetTicks, 0, MAX_TICKS, "ExpressRailway.NextResetTicks");
  clamp(ExpressRailway.HourglassInfiniteEndTicks, 0, MAX_TICKS, "ExpressRailway.HourglassInfiniteEndTicks");
  clamp(ExpressRailway.SpeedInfiniteEndTicks, 0, MAX_TICKS, "ExpressRailway.SpeedInfiniteEndTicks");
  clamp(ExpressRailway.CoinsX2EndTicks, 0, MAX_TICKS, "ExpressRailway.CoinsX2EndTicks");
  clamp(CurrentExpressRailwayCounter, 0, MAX_COUNT, "CurrentExpressRailwayCounter");
  clamp(StarRewards.Level, 1, MAX_LEVEL, "StarRewards.Level");
  clamp(StarRewards.Progress, 0, MAX_COUNT, "StarRewards.Progress");
  clamp(StarRewards.LastResetTicks, 0, MAX_TICKS, "StarRewards.LastResetTicks");
  if (!clamped.empty())
    platform::Log::Warning("PlayerModel: the saved record holds values out of range, clamped: " + clamped);
}

void PlayerModel::KeepUnreadable(const std::string& text, const std::string& why) const {
  auto& prefs = Preferences::Current();
  // An earlier unreadable text is never replaced: take the first free key.
  std::string key(UNREADABLE_KEY);
  // A key already holding this same text is reused, so loading one bad record repeatedly leaves
  // one copy. A different text moves on to the suffix _2, then _3.
  for (int n = 2; prefs.HasKey(key) && prefs.GetString(key) != text; ++n)
    key = std::string(UNREADABLE_KEY) + "_" + std::to_string(n);
  prefs.SetString(key, text);
  prefs.Save();
  // The reason is cut to 300 characters to keep the log line short.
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
  // Other kinds have no infinite flag, so the call leaves them unchanged.
  if (kind == IGB_Boosters::SPEED_BOOST) SpeedInfinite = active;
  else if (kind == IGB_Boosters::HOURGLASS) HourglassInfinite = active;
}

void PlayerModel::ConsumeItem(IGB_Boosters kind, int amount) {
  // While a kind is infinite its stock is left untouched, ready for when the flag is cleared.
  if (IsBoosterInfinite(kind)) return;
  int& count = BoostersInventory[kind];
  // Stock stops at zero: using 5 with 2 left leaves 0, not -3.
  count = std::max(0, count - amount);
}

}  // namespace game
