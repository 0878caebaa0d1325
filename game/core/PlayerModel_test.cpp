/*
 * Checks how the player record becomes stored text and comes back: the exact text of a new record,
 * defaults filled from partial text, unreadable data kept aside, and boosters consumed. The
 * fixture makes an in-memory store the current Preferences, so what Save writes can be read as a
 * string through prefs or loaded by a second PlayerModel. One test swaps in a file-backed store
 * and puts the in-memory one back at its end. Where log lines matter, the LogCapture is created
 * before the Load that should write them.
 */
#include "game/core/PlayerModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/system/FilePreferences.h"
#include "platform/system/Preferences.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

using platform::MemoryPreferences;
using platform::Preferences;

class PlayerModelTest : public ::testing::Test {
 protected:
  // prefs is built with the fixture object, before SetUp runs, and googletest makes a new fixture
  // for each test, so a record stored by one test is not seen by the next.
  void SetUp() override { Preferences::SetCurrent(prefs); }
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
};

TEST_F(PlayerModelTest, NewPlayerTextHasTheSavedFieldsInOrderAndNothingElse) {
  PlayerModel model;
  // Non-zero pending rewards make the check meaningful: the expected text has no key for them even
  // when they hold something.
  model.PendingCoins = 40;
  model.PendingStars = 3;
  model.Save();
  const std::string text = prefs->GetString("user_data");
  // The whole text is compared, so a renamed, moved or added field fails here. The order is that
  // of the saved text, not of the sections: CurrentWinStreak follows the three Initial fields
  // although it sits beside CurrentLevel in ProgressSection. Boosters follow their enum values,
  // from MAGNET (0) to LEVEL_UP (15).
  EXPECT_EQ(text,
            R"({"CurrentLevel":1,"Coins":2000,"InitialLevel":1,"InitialSpeed":1,"InitialPower":1,"CurrentWinStreak":0,)"
            R"("Lives":5,"NextLifeTimeTicks":0,"InfiniteLivesEndTicks":0,"HourglassInfinite":false,"SpeedInfinite":false,)"
            R"("CoinsX2Active":false,"HasNoAds":false,"BoostersInventory":{"MAGNET":3,"COMPASS":3,"SPEED_BOOST":3,)"
            R"("FREEZE_TIME":3,"REWIND":3,"COINS_25":3,"HOURGLASS":3,"REMOVE_WAGON":3,"INVENCIBILITY":3,"BRIDGE":3,)"
            R"("BRIDGE_2":3,"BRIDGE_3":3,"DOOR":3,"DOOR_2":3,"DOOR_3":3,"LEVEL_UP":3},)"
            R"("ExpressRailway":{"Level":1,"Progress":0,"NextResetTicks":0,"HourglassInfiniteEndTicks":0,)"
            R"("SpeedInfiniteEndTicks":0,"CoinsX2EndTicks":0},"StarRewards":{"Level":1,"Progress":0,"LastResetTicks":0},)"
            R"("CurrentExpressRailwayCounter":0,"GrantedPurchases":[]})");
}

TEST_F(PlayerModelTest, LoadFillsOverDefaultsAndRoundTrips) {
  PlayerModel missing;
  EXPECT_TRUE(missing.Load());  // no stored text: a new player
  EXPECT_EQ(missing.Coins, 2000);

  // A partial text that mixes four cases: an inventory with one kind, a pending value that is not
  // a saved field, a member the record does not know, and a nested object with only one of its
  // fields.
  prefs->SetString("user_data", R"({"CurrentLevel":7,"BoostersInventory":{"MAGNET":7},"PendingCoins":50,)"
                                R"("FutureMember":{"x":1},"StarRewards":{"Progress":4}})");
  PlayerModel loaded;
  EXPECT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.CurrentLevel, 7);
  EXPECT_EQ(loaded.BoostersInventory.at(IGB_Boosters::MAGNET), 7);
  // The inventory is merged by key, not replaced: MAGNET takes 7 from the text, while the 15 kinds
  // it does not name keep their 3.
  EXPECT_EQ(loaded.BoostersInventory.at(IGB_Boosters::LEVEL_UP), 3);
  EXPECT_EQ(loaded.BoostersInventory.size(), 16u);
  EXPECT_EQ(loaded.PendingCoins, 0);  // never read from the text
  EXPECT_EQ(loaded.StarRewards.Progress, 4);
  EXPECT_EQ(loaded.StarRewards.Level, 1);

  loaded.Coins = 123;
  loaded.HasNoAds = true;
  // Too large for a 32-bit int but below MAX_TICKS, so it must survive the round trip in 64 bits
  // without being clamped.
  loaded.InfiniteLivesEndTicks = 638400000000000000;
  loaded.ExpressRailway.CoinsX2EndTicks = 5;
  loaded.Save();
  PlayerModel again;
  EXPECT_TRUE(again.Load());
  // Comparing the texts covers all saved fields at once, including those not set above.
  EXPECT_EQ(again.ToText(), loaded.ToText());
}

TEST_F(PlayerModelTest, UnreadableRecordIsKeptAsideAndSurvivesTheNextSave) {
  platform::testing::LogCapture log;
  // The text stops before the value of Coins, so it is not valid JSON. Nothing is taken from it,
  // not even the CurrentLevel of 5 that stands before the break.
  const std::string broken = R"({"CurrentLevel": 5, "Coins": )";
  prefs->SetString("user_data", broken);
  PlayerModel model;
  EXPECT_FALSE(model.Load());
  EXPECT_EQ(model.CurrentLevel, 1);  // defaults
  EXPECT_EQ(prefs->GetString("user_data_unreadable"), broken);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "user_data_unreadable"));
  // This save replaces the broken text under user_data with the defaults, which leaves the copy as
  // the only place that still holds it.
  model.Save();
  EXPECT_EQ(prefs->GetString("user_data_unreadable"), broken);

  // A member of the wrong type: the rest is read, the text is kept too, and an earlier
  // unreadable text is not replaced.
  const std::string wrongType = R"({"CurrentLevel": 6, "Coins": "lots"})";
  prefs->SetString("user_data", wrongType);
  PlayerModel partial;
  EXPECT_FALSE(partial.Load());
  EXPECT_EQ(partial.CurrentLevel, 6);
  // A text is no value for an int field, so Coins keeps its default while CurrentLevel, which is
  // well formed, is read.
  EXPECT_EQ(partial.Coins, 2000);
  EXPECT_EQ(prefs->GetString("user_data_unreadable"), broken);
  // The first key already holds a different text, so this one goes under the same key with a
  // numbered suffix.
  EXPECT_EQ(prefs->GetString("user_data_unreadable_2"), wrongType);
}

// A number where the text belongs used to start a new player with no copy and no line.
TEST_F(PlayerModelTest, ARecordThatIsANumberIsKeptAside) {
  for (const bool whole : {true, false}) {
    // Clears the copy left by the first pass too. With "42" still under user_data_unreadable, the
    // second pass would not find "2.5" there, since a kept text is not replaced.
    prefs->DeleteAll();
    // 2.5 has an exact binary form, so its text is plainly "2.5" with no rounding digits.
    whole ? prefs->SetInt("user_data", 42) : prefs->SetFloat("user_data", 2.5f);
    platform::testing::LogCapture log;
    PlayerModel model;
    EXPECT_FALSE(model.Load());
    EXPECT_EQ(model.Coins, 2000);
    EXPECT_EQ(prefs->GetString("user_data_unreadable"), whole ? "42" : "2.5");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "a number")) << log.Dump();
    model.Save();
    EXPECT_EQ(prefs->GetString("user_data_unreadable"), whole ? "42" : "2.5");
  }
}

TEST_F(PlayerModelTest, SaveWritesTheRecordToThePreferencesFile) {
  platform::testing::TempFolder folder;
  const auto path = folder / platform::FilePreferences::FILE_NAME;
  Preferences::SetCurrent(std::make_shared<platform::FilePreferences>(path));
  PlayerModel model;
  model.CurrentLevel = 12;
  model.Save();
  // What the next start reads.
  Preferences::SetCurrent(std::make_shared<platform::FilePreferences>(path));
  // The current store is a new object built on the same path, so the level of 12 has to come
  // through the file and not from the first store's memory.
  PlayerModel reread;
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.CurrentLevel, 12);
  // Makes the fixture's store current again before the temporary folder goes out of scope.
  Preferences::SetCurrent(prefs);
}

TEST_F(PlayerModelTest, BoostersConsumeDownToZeroAndSpareInfiniteKinds) {
  PlayerModel model;
  // Asks for more than the 3 a new player holds: the count stops at 0 instead of reaching -2.
  model.ConsumeItem(IGB_Boosters::MAGNET, 5);
  EXPECT_EQ(model.BoostersInventory[IGB_Boosters::MAGNET], 0);
  model.SetBoosterInfinite(IGB_Boosters::HOURGLASS, true);
  model.SetBoosterInfinite(IGB_Boosters::COMPASS, true);  // not a kind that can be infinite
  model.ConsumeItem(IGB_Boosters::HOURGLASS, 1);
  EXPECT_EQ(model.BoostersInventory[IGB_Boosters::HOURGLASS], 3);
  EXPECT_TRUE(model.IsBoosterInfinite(IGB_Boosters::HOURGLASS));
  EXPECT_FALSE(model.IsBoosterInfinite(IGB_Boosters::COMPASS));
  // A kind with no entry counts as none held. The check below uses operator[], which adds a
  // missing entry as 0, so it accepts both an absent entry and a stored 0.
  model.BoostersInventory.erase(IGB_Boosters::DOOR);
  model.ConsumeItem(IGB_Boosters::DOOR, 1);
  EXPECT_EQ(model.BoostersInventory[IGB_Boosters::DOOR], 0);
}

}  // namespace
}  // namespace game
