// The data assets' map: two parallel lists stored, pairs walked in the order they were
// added, a reverse look-up by value, and a broken stored form reported with the pairs
// before its fault kept.
#include "game/meta/purchases/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/meta/purchases/PurchasesRewardsService.h"
#include "game/meta/purchases/SerializableDictionarySerial.h"
#include "platform/core/Errors.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace game {
namespace {

using Dictionary = SerializableDictionary<std::string, int>;
using Pairs = std::vector<std::pair<std::string, int>>;

// Flattens the map into a vector, so that a comparison covers the order of the pairs as well as
// their content.
Pairs PairsOf(const Dictionary& d) {
  Pairs out;
  for (const auto& [key, value] : d) out.emplace_back(key, value);
  return out;
}

TEST(SerializableDictionary, ReadsItsListsIntoAMapAndWritesItBackInTheOrderOfAddition) {
  Dictionary d;
  ASSERT_TRUE(platform::serial::PopulateText(d, R"({"m_Keys": ["b", "a"], "m_Values": [2, 1]})").ok());
  EXPECT_EQ(d.Count(), 2u);
  EXPECT_EQ(d["a"], 1);
  EXPECT_EQ(d.GetKeyByValue(2), "b");
  // The keys were stored as b, a on purpose: a map sorted by key would give a, b and fail here.
  EXPECT_EQ(PairsOf(d), (Pairs{{"b", 2}, {"a", 1}}));

  d.Set("c", 1);   // added at the end
  d.Set("b", 20);  // replaced in its place
  // The map now holds b=20, a=1, c=1, so two keys share the value 1 and only the order of addition
  // can decide.
  EXPECT_EQ(d.GetKeyByValue(1), "a") << "the first key holding the value, in order of addition";
  EXPECT_EQ(platform::serial::WriteText(d), R"({"m_Keys":["b","a","c"],"m_Values":[20,1,1]})");
  EXPECT_EQ(platform::serial::WriteText(Dictionary()), R"({"m_Keys":[],"m_Values":[]})");

  // A copy is a map of its own.
  Dictionary copy = d;
  // The index holds iterators into the list, so a copy has to build its own nodes and index. With
  // a member-by-member copy, this Remove would reach into the list of d.
  copy.Remove("a");
  EXPECT_TRUE(d.ContainsKey("a"));
  EXPECT_EQ(PairsOf(copy), (Pairs{{"b", 20}, {"c", 1}}));
}

TEST(SerializableDictionary, MapOperationsAnswerAsAMapAndMisuseThrows) {
  Dictionary d;
  d.Add("x", 5);
  // The key is checked before anything is appended, so the refused Add leaves x at 5, as
  // TryGetValue shows below.
  EXPECT_THROW(d.Add("x", 6), platform::MisuseError);
  // The map is not const here, and even so the look-up throws rather than inserting a default
  // value as std::map would.
  EXPECT_THROW((void)d["missing"], platform::MisuseError);
  EXPECT_THROW((void)d.GetKeyByValue(99), platform::MisuseError);
  int out = 0;
  EXPECT_TRUE(d.TryGetValue("x", out));
  EXPECT_EQ(out, 5);
  EXPECT_FALSE(d.TryGetValue("y", out));
  EXPECT_TRUE(d.Contains({"x", 5}));
  EXPECT_FALSE(d.Contains({"x", 6}));
  // The type is spelled out because {"x", 6} could also build a std::string from pointer and
  // length, which would leave the key and pair overloads of Remove ambiguous.
  EXPECT_FALSE(d.Remove(Dictionary::value_type{"x", 6})) << "a pair is removed only with its value";
  // One pair written from index 1 needs 1 + 1 = 2 slots, so the array keeps its size and slot 0
  // stays untouched.
  std::vector<std::pair<std::string, int>> array(2);
  d.CopyTo(array, 1);
  EXPECT_EQ(array[1], (std::pair<std::string, int>{"x", 5}));
  EXPECT_FALSE(d.IsReadOnly());
  EXPECT_TRUE(d.Remove("x"));
  EXPECT_FALSE(d.Remove("x"));
  // Removing x left the map empty; z gives Clear something to remove.
  d.Add("z", 1);
  d.Clear();
  EXPECT_EQ(d.Count(), 0u);
  EXPECT_TRUE(d.Keys().empty());
}

TEST(SerializableDictionary, ABrokenStoredFormIsAnErrorAndKeepsThePairsBeforeTheFault) {
  struct Case {
    const char* name;
    const char* text;
    Pairs kept;
    const char* error;
  };
  // For unequal lists the reader loads the shorter length first, min(3, 2) = 2 pairs, and then
  // reports the counts. For a repeated key it stops at once, here at index 2, with a and b already
  // loaded.
  const std::vector<Case> cases = {
      {"more keys than values", R"({"m_Keys": ["a", "b", "c"], "m_Values": [1, 2]})", {{"a", 1}, {"b", 2}},
       "3 keys but 2 values"},
      {"more values than keys", R"({"m_Keys": ["a"], "m_Values": [1, 2]})", {{"a", 1}}, "1 keys but 2 values"},
      {"a repeated key", R"({"m_Keys": ["a", "b", "a"], "m_Values": [1, 2, 3]})", {{"a", 1}, {"b", 2}},
       "m_Keys[2] repeats an earlier key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary d;
    const platform::serial::Result r = platform::serial::PopulateText(d, c.text);
    // An ASSERT, since the error text below has meaning only after a failed read; a case that
    // reads without error ends the whole test.
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    EXPECT_EQ(PairsOf(d), c.kept);
  }
}

// Ties the reward ids in code to the authored asset. The list is written by hand, so a new id is
// checked only once it is added here.
TEST(SerializableDictionary, TheRewardsDatabaseAssetHoldsAnIconForEveryRewardId) {
  const auto database = platform::Resources::Load<PurchasesRewardsDatabase>("Settings/PurchasesRewardsDatabase");
  ASSERT_TRUE(database);
  for (std::string_view id :
       {PurchasesRewardsService::COINS_REWARD, PurchasesRewardsService::BOOSTER_MAGNET,
        PurchasesRewardsService::BOOSTER_COMPASS, PurchasesRewardsService::BOOSTER_SPEED,
        PurchasesRewardsService::BOOSTER_FREEZE_TIME, PurchasesRewardsService::BOOSTER_REWIND,
        PurchasesRewardsService::BOOSTER_HOURGLASS, PurchasesRewardsService::INVENCIBILITY,
        PurchasesRewardsService::LEVEL_UP, PurchasesRewardsService::INFINITE_LIVES_REWARD_ID,
        PurchasesRewardsService::NO_ADS}) {
    const PurchaseRewardData* data = database->rewardsData.Find(std::string(id));
    ASSERT_NE(data, nullptr) << id;
    // The id is stored twice, as the dictionary key and inside the value, and the two must agree.
    EXPECT_EQ(data->rewardId, id);
    EXPECT_FALSE(data->flyingIcon.empty()) << id;
  }
}

}  // namespace
}  // namespace game
