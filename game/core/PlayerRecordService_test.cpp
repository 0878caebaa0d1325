/*
 * Checks the rules of the service that owns the player record: what can be spent, how values are
 * bounded, when the record counts as dirty, who hears a change and how pending coins are taken.
 * The fixture loads the service from an empty in-memory store, so a test begins with a new
 * player's 2000 coins and 3 of each booster. RecordForTests arranges a state without marking it
 * dirty or telling listeners, which keeps the arranging apart from the calls under test.
 */
#include "game/core/PlayerRecordService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/system/Preferences.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

using platform::MemoryPreferences;
using platform::Preferences;

class PlayerRecordServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::SetCurrent(prefs);
    service.Load();
  }
  // A missing key reads as empty text, which is how a test sees that nothing was written.
  std::string Saved() const { return prefs->GetString(PlayerModel::PREFS_KEY, ""); }

  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  PlayerRecordService service;
};

TEST_F(PlayerRecordServiceTest, SpendPaysOnlyWhatTheCoinsCover) {
  struct Case {
    int coins, price;
    bool paid;
    // The cases sit around the boundary: 900 coins pay a price of 900 and leave 0, 899 do not and
    // stay whole, and a price of 0 is paid even with no coins.
    int left;
  } cases[] = {{2000, 900, true, 1100}, {900, 900, true, 0}, {899, 900, false, 899}, {0, 0, true, 0}};
  for (const Case& c : cases) {
    service.RecordForTests().Coins = c.coins;
    EXPECT_EQ(service.Spend(c.price, "test"), c.paid) << c.coins << " for " << c.price;
    EXPECT_EQ(service.Record().Coins, c.left) << c.coins << " for " << c.price;
  }
  EXPECT_THROW(service.Spend(-1, "test"), platform::MisuseError);
  EXPECT_THROW(service.Credit(-1, "test"), platform::MisuseError);
}

TEST_F(PlayerRecordServiceTest, OutOfRangeSavedValuesAreClampedAndSumsSaturate) {
  // What a hand-edited or damaged save can hold: the largest 32- and 64-bit values.
  prefs->SetString(PlayerModel::PREFS_KEY,
                   R"({"Coins":2147483647,"CurrentLevel":-5,"Lives":-1,"NextLifeTimeTicks":9223372036854775807,)"
                   R"("InfiniteLivesEndTicks":-9223372036854775807,"BoostersInventory":{"MAGNET":2147483647}})");
  platform::testing::LogCapture log;
  // Load answers true: a value out of range is still readable, so it is clamped and does not count
  // as a failed read.
  ASSERT_TRUE(service.Load());
  const PlayerModel& record = service.Record();
  EXPECT_EQ(record.Coins, PlayerModel::MAX_COINS);
  // The lower bounds differ by field: a level of -5 rises to 1, while lives of -1 and a negative
  // time rise to 0.
  EXPECT_EQ(record.CurrentLevel, 1);
  EXPECT_EQ(record.Lives, 0);
  EXPECT_EQ(record.NextLifeTimeTicks, PlayerModel::MAX_TICKS);
  EXPECT_EQ(record.InfiniteLivesEndTicks, 0);
  EXPECT_EQ(record.BoostersInventory.at(IGB_Boosters::MAGNET), PlayerModel::MAX_COUNT);
  // One warning covers all the clamped fields and lists their names.
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Coins, Lives")) << log.Dump();

  // The coins are already at the bound, so the room is 0 and the credit changes nothing. The
  // boosters below would reach 1,000,000 + 2,147,483,647, more than an int holds, before being cut
  // back.
  service.Credit(2147483647, "a win");
  EXPECT_EQ(service.Record().Coins, PlayerModel::MAX_COINS);
  service.AddBoosters(IGB_Boosters::MAGNET, 2147483647, "a gift");
  EXPECT_EQ(service.Record().BoostersInventory.at(IGB_Boosters::MAGNET), PlayerModel::MAX_COUNT);
}

TEST_F(PlayerRecordServiceTest, ChangesMarkTheRecordDirtyUntilItIsSaved) {
  EXPECT_FALSE(service.Dirty());
  EXPECT_FALSE(service.SaveIfDirty());
  EXPECT_EQ(Saved(), "") << "an unchanged record is not written when the game is left";
  EXPECT_FALSE(service.Spend(5000, "too dear"));
  EXPECT_FALSE(service.Dirty()) << "a refused spend changes nothing";
  EXPECT_TRUE(service.Spend(0, "free"));
  EXPECT_FALSE(service.Dirty()) << "a free spend changes nothing";
  EXPECT_TRUE(service.Spend(100, "a purchase"));
  EXPECT_TRUE(service.Dirty());
  EXPECT_TRUE(service.SaveIfDirty());
  EXPECT_NE(Saved().find("\"Coins\":1900"), std::string::npos) << Saved();

  service.Change<LivesSection>("a life spent", [](LivesSection& lives) { lives.Lives = 4; });
  EXPECT_TRUE(service.Dirty());
  EXPECT_TRUE(service.SaveIfDirty());
  EXPECT_FALSE(service.Dirty());
  // A second record read from the same store shows that the change was written, not merely held in
  // the service's memory.
  PlayerModel stored;
  ASSERT_TRUE(stored.Load());
  EXPECT_EQ(stored.Lives, 4);

  // Brings the coins to 1910 in memory only; the reload returns to the 1900 of the last save.
  service.Credit(10, "coins");
  service.Load();
  EXPECT_FALSE(service.Dirty()) << "a reload drops what was not saved";
  EXPECT_EQ(service.Record().Coins, 1900);
}

TEST_F(PlayerRecordServiceTest, ListenersHearEveryChangeUntilTheirSubscriptionEnds) {
  std::vector<std::string> heard;
  {
    // The connection lives only in this block, and leaving it ends the subscription, so the credit
    // after the block is not heard.
    platform::Connection s = service.Subscribe([&](std::string_view reason) { heard.emplace_back(reason); });
    service.Credit(100, "level coins");
    service.AddBoosters(IGB_Boosters::MAGNET, 2, "shop");
    service.ConsumeBoosters(IGB_Boosters::MAGNET, 1, "chosen for the level");
    EXPECT_TRUE(service.Spend(50, "a booster bought"));
    // A refused spend tells no one, so its reason is absent from the expected list.
    EXPECT_FALSE(service.Spend(1'000'000, "too dear"));
    // Set directly and thus silently, so the "pending coins" entry comes from the taking alone.
    service.RecordForTests().PendingCoins = 5;
    service.TakePendingCoins("pending coins");
  }
  service.Credit(1, "unheard");
  EXPECT_EQ(heard, (std::vector<std::string>{"level coins", "shop", "chosen for the level", "a booster bought",
                                             "pending coins"}));
  // 3 at the start, 2 added and 1 consumed.
  EXPECT_EQ(service.Record().BoostersInventory.at(IGB_Boosters::MAGNET), 4);

  // One that ends its own subscription while it is told is not told again.
  platform::Connection self;
  int calls = 0;
  // The listener captures self by reference, and self receives the connection before the first
  // credit, so Dispose ends this very subscription from inside the call.
  self = service.Subscribe([&](std::string_view) {
    ++calls;
    self.Dispose();
  });
  service.Credit(1, "once");
  service.Credit(1, "twice");
  EXPECT_EQ(calls, 1);
}

TEST_F(PlayerRecordServiceTest, PendingCoinsAreTakenOnceAndNeverBelowZero) {
  service.RecordForTests().PendingCoins = 120;
  EXPECT_EQ(service.TakePendingCoins("batch", 50), 50);
  // Without a limit the default is the largest int, so the 70 left of 120 are taken at once and
  // the next call finds nothing.
  EXPECT_EQ(service.TakePendingCoins("rest"), 70);
  EXPECT_EQ(service.TakePendingCoins("nothing left"), 0);
  EXPECT_EQ(service.Record().PendingCoins, 0);
  EXPECT_EQ(service.Record().Coins, 2000) << "taking pending coins credits nothing by itself";
}

}  // namespace
}  // namespace game
