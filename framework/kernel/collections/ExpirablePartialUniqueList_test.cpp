/*
 * Checks the list's expiry, completeness, duplicate and ordering rules against a clock that moves
 * only when a test assigns it. The fixture builds a string list over its own clock with a duration
 * of 60; a test sets clock.now and then asks the list, which reads the clock during the call. Each
 * TEST_F gets a new fixture, so time starts at 1000 again and no records carry over.
 */
#include "framework/kernel/collections/ExpirablePartialUniqueList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework {
namespace {

struct FixedClock : ITimeProvider {
  int32_t now = 1000;
  int32_t Time() const override { return now; }
};

class ExpirableListTest : public ::testing::Test {
 protected:
  // Declared before the list, which keeps a pointer to it: members are destroyed in reverse order,
  // so the clock outlives its user.
  FixedClock clock;
  ExpirablePartialUniqueList<std::string> list{clock, 60};
};

TEST_F(ExpirableListTest, ExpiresAtTheFirstSecondPastItsDuration) {
  list.Add("clan");
  struct Case {
    int32_t now, left;
    bool expired;
  };
  // Added at 1000, the element has 1000 + 60 - now left: 1 at 1059, 0 at 1060. Zero already counts
  // as expired.
  for (const Case& c : {Case{1000, 60, false}, Case{1059, 1, false}, Case{1060, 0, true}, Case{1100, -40, true}}) {
    clock.now = c.now;
    EXPECT_EQ(list.CalculateTimeToExpire("clan"), c.left) << "at " << c.now;
    EXPECT_EQ(list.IsExpired("clan"), c.expired) << "at " << c.now;
  }
  EXPECT_EQ(list.Count(), 1u) << "expiry removes nothing";

  // A refresh moves the expiry and keeps the completeness as it was.
  list.SetAsComplete("clan");
  clock.now = 1050;
  list.SetAsUpdated("clan");
  EXPECT_FLOAT_EQ(list.LastUpdateTime("clan"), 1050.0f);
  // Refreshed at 1050, it lasts until 1110; with the stamp of 1000 it would have expired at 1060.
  clock.now = 1109;
  EXPECT_FALSE(list.IsExpired("clan"));
  clock.now = 1110;
  EXPECT_TRUE(list.IsExpired("clan"));
  EXPECT_TRUE(list.IsComplete("clan"));
}

TEST_F(ExpirableListTest, ZeroOrNegativeDurationsExpireAtOnce) {
  for (int32_t duration : {0, -5}) {
    ExpirablePartialUniqueList<int> l(clock, duration);
    l.Add(7);
    EXPECT_TRUE(l.IsExpired(7)) << duration;
  }
}

TEST_F(ExpirableListTest, ANewElementIsPartialUntilSetComplete) {
  list.Add("a");
  EXPECT_TRUE(list.IsPartial("a"));
  list.SetAsComplete("a");
  EXPECT_FALSE(list.IsPartial("a"));
  EXPECT_TRUE(list.IsComplete("a"));
  list.SetAsPartial("a");
  EXPECT_TRUE(list.IsPartial("a"));

  // Removed and added again, it starts over: partial and fresh.
  list.SetAsComplete("a");
  EXPECT_TRUE(list.Remove("a"));
  // A record surviving from 1000 would give 1000 + 60 - 2000 = -940, so the 60 below shows that
  // Remove dropped it.
  clock.now = 2000;
  list.Add("a");
  EXPECT_TRUE(list.IsPartial("a"));
  EXPECT_EQ(list.CalculateTimeToExpire("a"), 60);
}

TEST_F(ExpirableListTest, MisuseFailsWithItsMessageAndChangesNothing) {
  list.Add("a");
  try {
    list.Add("a");
    FAIL() << "no error";
  } catch (const DuplicateItemException& e) {
    EXPECT_STREQ(e.what(), "Element a is already present in list.");
  }
  EXPECT_THROW(list.Insert(0, "a"), DuplicateItemException);
  EXPECT_EQ(list.Count(), 1u);

  try {
    list.IsExpired("b");
    FAIL() << "no error";
  } catch (const ItemNotFoundException& e) {
    EXPECT_STREQ(e.what(), "Element b is not present in collection.");
  }
  EXPECT_THROW(list.SetAsUpdated("b"), ItemNotFoundException);
  EXPECT_THROW(list.SetAsComplete("b"), ItemNotFoundException);
  EXPECT_THROW(list.IsPartial("b"), ItemNotFoundException);
  EXPECT_THROW(list.LastUpdateTime("b"), ItemNotFoundException);
  EXPECT_FALSE(list.Remove("b")) << "removing an absent element is no failure";
  // "c" passes the duplicate check, then index 5 exceeds the count of 1 and throws before the
  // sequence or the records are touched.
  EXPECT_THROW(list.Insert(5, "c"), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(1), std::out_of_range);
  EXPECT_FALSE(list.Contains("c"));
}

TEST_F(ExpirableListTest, KeepsInsertionOrderWithInsertsAtTheirIndex) {
  list.Add("a");
  list.Add("c");
  list.Insert(1, "b");
  list.Insert(0, "z");
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), (std::vector<std::string>{"z", "a", "b", "c"}));
  EXPECT_EQ(list.IndexOf("b"), 2);
  EXPECT_EQ(list.IndexOf("q"), -1);
  list.RemoveAt(0);
  EXPECT_EQ(list[0], "a");

  std::vector<std::string> copy(5);
  list.CopyTo(copy, 1);
  EXPECT_EQ(copy, (std::vector<std::string>{"", "a", "b", "c", ""}));
  // Three elements from offset 3 need six slots and the array has five; the check comes before any
  // copying.
  EXPECT_THROW(list.CopyTo(copy, 3), std::out_of_range);

  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_THROW(list.IsExpired("a"), ItemNotFoundException) << "the records went with the elements";
}

TEST_F(ExpirableListTest, AnIndexedWriteGivesTheNewElementAFreshRecord) {
  list.Add("a");
  list.Add("b");
  list.SetAsComplete("a");
  // Moving the clock separates the stamps: "x", written at 1030, has 60 left, where the record of
  // "a" from 1000 would leave 30.
  clock.now = 1030;
  list.Set(0, "a");
  EXPECT_TRUE(list.IsComplete("a")) << "an equal element keeps its record";
  list.Set(0, "x");
  EXPECT_EQ(list[0], "x");
  EXPECT_TRUE(list.IsPartial("x"));
  EXPECT_EQ(list.CalculateTimeToExpire("x"), 60);
  EXPECT_THROW(list.IsComplete("a"), ItemNotFoundException);
  EXPECT_THROW(list.Set(0, "b"), DuplicateItemException) << "the list stays free of duplicates";
  EXPECT_EQ(list[0], "x");
}

}  // namespace
}  // namespace framework
