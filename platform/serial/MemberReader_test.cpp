/*
 * Checks that a MemberReader leaves a variable alone when its member does not fit, and that it
 * goes on to read the others. Problems gather in the reader across calls and come out joined in
 * the order of the calls. A document that is not an object is noted at construction, after which
 * lookups give their fallbacks.
 */
#include "platform/serial/MemberReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform::serial {
namespace {

// A failed parse marks the test as failed but does not stop it.
Json Parsed(std::string_view text) {
  Json json;
  EXPECT_TRUE(ParseText(text, json).ok()) << text;
  return json;
}

// A wrong-typed or out-of-range member never throws and never reaches the value; each is
// named, and the members that fit still read.
TEST(MemberReader, EachMemberIsCheckedAndEveryMisfitIsNamed) {
  const Json json = Parsed(R"({"id": "gold", "transactionId": 5, "badge": 3000000000, "price": "9",
                              "count": 2.5, "when": 1700000000, "note": null, "on": true})");
  // The reader keeps a reference to the document, so `json` has to be a named local that outlives
  // it.
  MemberReader entry(json);
  std::string id, transaction = "kept";
  int32_t badge = 1, count = 3;
  double price = 4;
  EXPECT_TRUE(entry.Read("id", id));
  EXPECT_FALSE(entry.Read("transactionId", transaction));
  // 3000000000 is above the int32_t maximum of 2147483647.
  EXPECT_FALSE(entry.Read("badge", badge));
  EXPECT_FALSE(entry.Read("price", price));
  EXPECT_FALSE(entry.Read("count", count));
  EXPECT_EQ(id, "gold");
  EXPECT_EQ(transaction, "kept");
  EXPECT_EQ(badge, 1);
  EXPECT_EQ(price, 4);
  EXPECT_EQ(count, 3);

  EXPECT_EQ(entry.Get("when", int64_t{0}), 1700000000);
  EXPECT_EQ(entry.Get("note", "none"), "none") << "null reads as absent";
  EXPECT_EQ(entry.Get("missing", 7), 7);
  EXPECT_EQ(entry.Find<bool>("on"), true);
  // Find notes a misfit too, so "id", read well as a string before, adds a last problem here.
  EXPECT_EQ(entry.Find<bool>("id"), std::nullopt);

  EXPECT_FALSE(entry.Ok());
  EXPECT_EQ(entry.Problems(),
            "transactionId: expected string; badge: number 3000000000 out of range; price: expected number; "
            "count: expected integer, got 2.5; id: expected boolean");
}

TEST(MemberReader, RangesAndNonObjects) {
  const Json json = Parsed(R"({"levels": 1000000000, "cost": -5, "scale": 1.5})");
  MemberReader entry(json);
  int32_t levels = 1, cost = 10;
  float scale = 1;
  // 1000000000 fits an int32_t, so it is the range check that turns it down.
  EXPECT_FALSE(entry.ReadInRange("levels", levels, 0, 100));
  EXPECT_FALSE(entry.ReadInRange("cost", cost, 0, 1000000));
  EXPECT_TRUE(entry.ReadInRange("scale", scale, 0.0f, 100.0f));
  EXPECT_EQ(levels, 1);
  EXPECT_EQ(cost, 10);
  EXPECT_EQ(scale, 1.5f);
  EXPECT_EQ(entry.Problems(), "levels: out of range [0, 100]; cost: out of range [0, 1000000]");

  for (const char* text : {"[1]", "\"x\"", "null"}) {
    const Json other = Parsed(text);
    MemberReader reader(other);
    EXPECT_FALSE(reader.Ok()) << text;
    EXPECT_EQ(reader.Get("id", "none"), "none");
  }
}

}  // namespace
}  // namespace platform::serial
