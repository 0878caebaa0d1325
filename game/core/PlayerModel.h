#pragma once
// The one saved record of the player, owned by PlayerRecordService and saved whole as JSON
// under "user_data" at the game's save points. Everything else reads it as a const
// PlayerModel& and changes it through the service.
#include <string>
#include <string_view>

#include "game/core/PlayerRecordSections.h"
#include "platform/serial/Serial.h"

namespace game {

class PlayerModel : public ProgressSection,
                    public WalletSection,
                    public UpgradesSection,
                    public LivesSection,
                    public BuffsSection,
                    public BoostersSection,
                    public ExpressRailwaySection,
                    public StarRewardsSection,
                    public PendingRewardsSection,
                    public PurchasesSection {
 public:
  static constexpr std::string_view PREFS_KEY = "user_data";
  // Where a stored text that could not be read is kept, so no save destroys it.
  static constexpr std::string_view UNREADABLE_KEY = "user_data_unreadable";

  // Bounds of what a saved record may hold; a read record is clamped into them.
  static constexpr int MAX_COINS = 1'000'000'000;
  static constexpr int MAX_LEVEL = 9999;
  static constexpr int MAX_COUNT = 1'000'000;  // lives, streaks, booster counts, progress
  // The last tick of the year 9999: no saved time lies beyond it.
  static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

  PlayerModel();

  // Reads the stored text over this record. A text that cannot be read is kept aside
  // under UNREADABLE_KEY (never overwritten by a later one), logged, and the record keeps
  // its defaults where the text failed. False in that case. Values out of their range
  // are clamped into it, with one warning naming them.
  bool Load();
  // Writes the record to the store, which replaces its file atomically.
  void Save();

  bool IsBoosterInfinite(IGB_Boosters kind) const;
  void SetBoosterInfinite(IGB_Boosters kind, bool active);
  // Spares a kind that is infinite; never drops a count below 0.
  void ConsumeItem(IGB_Boosters kind, int amount);

  std::string ToText() const;

  // The fields in the order of the saved text.
  static void Describe(platform::serial::Fields<PlayerModel>& f);

 private:
  void KeepUnreadable(const std::string& text, const std::string& why) const;
  void ClampToRanges();
};

}  // namespace game
