/*
 * Reads sample JSON into sale, friend and prize records and checks the resulting members. The sale
 * is also written back and compared as text, which pins key order and number format. The friend
 * test further covers map order and notifications.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/records/ChestRecords.h"
#include "framework/records/FriendRecords.h"
#include "framework/records/SaleRecords.h"
#include "platform/serial/Serial.h"

namespace framework {
namespace {

namespace serial = platform::serial;

TEST(Records, SalesKeepTimesPast2038) {
  SaleDynamicModel sale;
  ASSERT_TRUE(serial::PopulateText(sale, R"({"id": "s1", "in_app": "pack", "start_time": 1700000000,
                                             "end_time": 4102444800, "sale_description": "x"})")
                  .ok());
  // The value is above the signed 32-bit limit of 2147483647; cut to 32 bits it would come back as
  // -192522496.
  EXPECT_EQ(sale.end_time, 4102444800);
  EXPECT_EQ(serial::WriteText(sale),
            R"({"id":"s1","in_app":"pack","start_time":1700000000,"end_time":4102444800,"sale_description":"x"})");
}

TEST(Records, FriendListsKeepTheServersOrderAndTheirCountsSubscribers) {
  FriendModel friends;
  std::vector<int32_t> counts;
  platform::Connection s = friends.friendsCount.Subscribe([&](const int32_t& n) { counts.push_back(n); });
  ASSERT_TRUE(serial::PopulateText(friends, R"({"friends": {"zed": {"Nick": "zed", "Level": 3},
                                                            "amy": {"Nick": "amy", "todayGifted": true}},
                                                "friendsCount": 2, "last_refresh": 10})")
                  .ok());
  // The leading 0 is the current value delivered on subscribing, and the 2 comes from the read,
  // which shows that populating keeps the property and its subscribers.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 2}));
  // A map sorted by key would put amy first, so zed in front proves that the order of the JSON is
  // kept.
  EXPECT_EQ(friends.friends.begin()->first, "zed");
  ASSERT_NE(friends.GetFriendByNick("amy"), nullptr);
  EXPECT_TRUE(friends.GetFriendByNick("amy")->todayGifted);
  EXPECT_EQ(friends.GetFriendByNick("bob"), nullptr);
}

TEST(Records, GachaPrizesReadTheirKeys) {
  GachaPrizesModel prize;
  ASSERT_TRUE(serial::PopulateText(prize, R"({"type": "RESOURCE", "json": "coins", "value": 50, "highlight": true,
                                              "items_created": ["i1"], "characters_created": [],
                                              "extraValue": 2, "extraGems": 1})")
                  .ok());
  EXPECT_EQ(prize.json, "coins");
  EXPECT_EQ(prize.value, 50);
  EXPECT_EQ(prize.items_created, (std::vector<std::string>{"i1"}));
  EXPECT_EQ(prize.extraGems, 1);
}

}  // namespace
}  // namespace framework
