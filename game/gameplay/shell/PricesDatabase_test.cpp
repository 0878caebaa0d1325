#include <gtest/gtest.h>

#include "game/gameplay/shell/GameSystem.h"
#include "platform/serial/Serial.h"

namespace game {
namespace {

// A negative price sold lives by paying coins: every price has its range, and a value
// outside keeps the default.
TEST(PricesDatabase, PricesOutsideTheirRangeAreContentErrors) {
  PricesDatabase prices;
  platform::serial::Result r = platform::serial::PopulateText(
      prices, R"({"continueLevelCoinsCost": 2000000000, "rechargeLivesCost": -500, "totalLivesRecharged": 0})");
  EXPECT_EQ(r.error(),
            "continueLevelCoinsCost: must be from 0 to 1000000000; rechargeLivesCost: must be from 0 to 1000000000; "
            "totalLivesRecharged: must be from 1 to 1000");
  const PricesDatabase defaults;
  EXPECT_EQ(prices.continueLevelCoinsCost, defaults.continueLevelCoinsCost);
  EXPECT_EQ(prices.rechargeLivesCost, defaults.rechargeLivesCost);
  EXPECT_EQ(prices.totalLivesRecharged, defaults.totalLivesRecharged);
  EXPECT_TRUE(platform::serial::PopulateText(prices, R"({"rechargeLivesCost": 0, "totalLivesRecharged": 5})").ok());
}

}  // namespace
}  // namespace game
