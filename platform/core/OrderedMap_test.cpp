/*
 * Exercises the ordered map and its filtered view: walking order, lifetime of references and
 * iterators, and independence of copies. Keys lists a map's keys as they are walked, so a test can
 * compare the whole order at once.
 */
#include "platform/core/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> Keys(const OrderedMap<int>& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

TEST(OrderedMap, WalksInFirstInsertionOrderAndReplacesInPlace) {
  OrderedMap<int> map;
  map["zeta"] = 1;
  map.emplace("alpha", 2);
  map.insert_or_assign("mid", 3);
  EXPECT_FALSE(map.try_emplace("alpha", 9).second);
  map.insert_or_assign("zeta", 4);
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(map.at("zeta"), 4);
  EXPECT_EQ(map.at("alpha"), 2);
  EXPECT_THROW(map.at("none"), MisuseError);
  EXPECT_EQ(map.find("none"), map.end());
}

TEST(OrderedMap, ReferencesSurviveGrowthAndOtherErasures) {
  OrderedMap<std::string> map;
  std::string& first = map["first"];
  first = "kept";
  // Growth rehashes the index but moves no list node, so first still refers to the same string.
  for (int i = 0; i < 1000; ++i) map[std::to_string(i)] = "x";
  EXPECT_EQ(map.erase("500"), 1u);
  EXPECT_EQ(map.erase("500"), 0u);
  EXPECT_EQ(&map.at("first"), &first);
  EXPECT_EQ(first, "kept");
  EXPECT_EQ(map.size(), 1000u);
  map["500"] = "back";
  EXPECT_EQ(std::prev(map.end())->first, "500");  // a key added again goes to the end
}

TEST(OrderedMap, CopiesKeepTheirOwnIndexAndMovesKeepTheNodes) {
  OrderedMap<int> original{{"a", 1}, {"b", 2}};
  OrderedMap<int> copy = original;
  // A copy sharing the source's index would be left with a view into the node freed here.
  original.erase("a");
  copy["c"] = 3;
  EXPECT_EQ(Keys(original), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Keys(copy), (std::vector<std::string>{"a", "b", "c"}));
  int* b = &copy.at("b");
  OrderedMap<int> moved = std::move(copy);
  EXPECT_EQ(&moved.at("b"), b);
  // Erasing by iterator must drop the key from the index too, as contains checks below.
  moved.erase(moved.begin());
  EXPECT_EQ(Keys(moved), (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(moved.contains("a"));
}

TEST(OrderedMap, SelectionsFilterLiveAndTheirIteratorsOutliveThem) {
  OrderedMap<int> map{{"a", 1}, {"b", 2}, {"c", 3}};
  auto odd = [&map] {
    return OrderedMapSelection<int>(map, [](const std::string&, const int& v) { return v % 2 == 1; }).begin();
  }();  // the selection itself is gone
  // The walk reaches this 5 because a list's end stays put when an entry is added before it.
  map["d"] = 5;
  std::vector<int> seen;
  // Iterators compare by position alone, so an unfiltered selection's end can stop a filtered
  // walk.
  for (; odd != OrderedMapSelection<int>(map, nullptr).end(); ++odd) seen.push_back(*odd);
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
  std::vector<int> all;
  for (int v : OrderedMapSelection<int>(map, nullptr)) all.push_back(v);
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 5}));
}

}  // namespace
}  // namespace platform
