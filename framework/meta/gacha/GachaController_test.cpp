/*
 * Checks what GachaController gives for a definition: the prizes, their quantities, the result
 * text, and the state left by a launch or a new definition. Exact cases feed a ScriptedRandom with
 * the draws in the order the controller asks for them, then check that none is left, so a change
 * in the order or number of draws fails them. Chance cases roll many times from a fixed seed and
 * compare shares. Definition builds the JSON for SetDefinition; Prizes and Values take the text
 * from Launch apart again.
 */
#include "framework/meta/gacha/GachaController.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "framework/meta/gacha/LeadingNumbers.h"
#include "platform/core/Random.h"
#include "platform/serial/Serial.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using platform::serial::Json;

// Answers the values it was given, in order; a value out of [0, n) or a draw past the
// script fails the test.
class ScriptedRandom : public IGachaRandom {
 public:
  explicit ScriptedRandom(std::deque<int32_t> values) : _values(std::move(values)) {}
  // The checks are non-fatal, so the launch goes on after a bad draw: past the script it gets 0,
  // which suits any n, and an unfitting scripted value is returned as it stands.
  int32_t Next(int32_t n) override {
    if (_values.empty()) {
      ADD_FAILURE() << "a draw past the script (n = " << n << ")";
      return 0;
    }
    const int32_t value = _values.front();
    _values.pop_front();
    EXPECT_TRUE(n <= 0 ? value == 0 : value >= 0 && value < n) << value << " drawn for n = " << n;
    return value;
  }
  // Tests expect 0 here after a launch. A leftover value means the controller drew less often than
  // scripted, which Next alone cannot notice.
  size_t Left() const { return _values.size(); }

 private:
  std::deque<int32_t> _values;
};

Json Prizes(const std::string& text) {
  Json out;
  EXPECT_TRUE(platform::serial::ParseText(text, out).ok()) << text;
  return out;
}

std::vector<int> Values(const std::string& text) {
  std::vector<int> values;
  for (const Json& prize : Prizes(text)) values.push_back(prize["value"].get<int>());
  return values;
}

// One gacha "g" of the given chests over categories "a" (two coins) and "b" (two gems).
std::string Definition(const std::string& chests, const std::string& categories = "") {
  // The extra categories are pasted in right behind the "b" list, so a non-empty text has to begin
  // with a comma. The chests land inside the array of "g" and may be several objects separated by
  // commas.
  return R"({"categories":{"a":[{"type":"RESOURCES","json":"coin"},{"type":"RESOURCES","json":"coin2"}],)"
         R"("b":[{"type":"ITEMS","json":"gem"},{"type":"ITEMS","json":"gem2"}])" +
         categories + R"(},"gachas":{"g":[)" + chests + "]}}";
}

// The draws give 1 + 2 = 3 coin, 1 + 1 = 2 coin2 and 1 + 0 = 1 gem, together 6, so 4 are still to
// be added. Column 1 comes first, newest prize first: coin2 goes from 2 to its maximum 4, coin
// from 3 to 4, and the last 1 goes to column 2, where gem becomes 2.
TEST(GachaKernel, TheWorkedForcedTotalRaisesTheNewestPrizesFirstWithinTheirBounds) {
  // Chest roll; slot 1: roll, entry, quantity (3), roll, entry, quantity (2); slot 2: roll,
  // entry, quantity (1).
  auto random = std::make_shared<ScriptedRandom>(std::deque<int32_t>{0, 0, 0, 2, 0, 1, 1, 0, 0, 0});
  GachaController gacha(random);
  ASSERT_TRUE(gacha.SetDefinition(Definition(
      R"({"id":"c","weight":1,"force_total":10,"force_total_columns":[1,2],"prizes":[)"
      R"({"category":"a","qty":2,"force_qty":"1-4"},{"category":"b","qty":1,"force_qty":"1-6"}]})")));
  const auto result = gacha.Launch("g");
  ASSERT_TRUE(result);
  EXPECT_EQ(Values(*result), (std::vector<int>{4, 4, 2}));
  EXPECT_EQ(random->Left(), 0u);
  // Compared as raw text, so the order of the keys and the absence of blanks are fixed here too.
  EXPECT_EQ(*result,
            R"([{"min":1,"max":4,"json":"coin","highlight":false,"value":4,"type":"RESOURCES"},)"
            R"({"min":1,"max":4,"json":"coin2","highlight":false,"value":4,"type":"RESOURCES"},)"
            R"({"min":1,"max":6,"json":"gem","highlight":false,"value":2,"type":"ITEMS"}])");
}

TEST(GachaKernel, ForcedTotalsLowerTowardTheMinimumAndDropWhatCannotBeReached) {
  struct Case {
    std::string name;
    int total;
    std::string columns;
    std::deque<int32_t> draws;  // chest, then per prize: roll, entry, quantity
    std::vector<int> values;
  };
  // In the last case both prizes start at 1, and column 1 counted twice sums to 4, leaving 5 to
  // add: the newest takes 3 and reaches 4, the other takes 2 and reaches 3. The quantities then
  // add up to 7, not 9. Counted once, the gap would be 7 and both would end at 4.
  const Case cases[] = {
      // 4 and 3 drawn (range 1-4); total 3: the newest (3) goes to 1, then 4 to 2.
      {"lowered", 3, "[1]", {0, 0, 0, 3, 0, 1, 2}, {2, 1}},
      // Total 20 out of reach: both end at their maximum 4.
      {"unreachable", 20, "[1]", {0, 0, 0, 0, 0, 1, 0}, {4, 4}},
      // Columns naming no slot, and null ones, add nothing and change nothing.
      {"no such slot", 5, "[0,7,null]", {0, 0, 0, 0, 0, 1, 0}, {1, 1}},
      // Given twice, a column is summed and walked twice.
      {"twice", 9, "[1,1]", {0, 0, 0, 0, 0, 1, 0}, {3, 4}},
  };
  for (const Case& c : cases) {
    auto random = std::make_shared<ScriptedRandom>(c.draws);
    GachaController gacha(random);
    ASSERT_TRUE(gacha.SetDefinition(Definition(R"({"id":"c","weight":1,"force_total":)" + std::to_string(c.total) +
                                               R"(,"force_total_columns":)" + c.columns +
                                               R"(,"prizes":[{"category":"a","qty":2,"force_qty":"1-4"}]})")));
    EXPECT_EQ(Values(*gacha.Launch("g")), c.values) << c.name;
    EXPECT_EQ(random->Left(), 0u) << c.name;
  }
}

// A redraw repeats the entry and the quantity but not the probability roll. The nine values of the
// first block are therefore the chest, three draws for slot 1, one roll for slot 2, the pair (0,
// 0) that repeats coin, and the pair (1, 0) that gives coin2.
TEST(GachaKernel, DuplicatesAreRedrawnAcrossSlotsAndTheFifteenthIsKeptOutsideTheForcedTotal) {
  {
    // Slot 2 draws slot 1's coin first, then the other coin.
    auto random = std::make_shared<ScriptedRandom>(std::deque<int32_t>{0, 0, 0, 0, 0, 0, 0, 1, 0});
    GachaController gacha(random);
    ASSERT_TRUE(gacha.SetDefinition(Definition(R"({"id":"c","weight":1,"prizes":[)"
                                               R"({"category":"a","qty":1,"force_qty":"1-2"},)"
                                               R"({"category":"a","qty":1,"force_qty":"1-2"}]})")));
    const Json prizes = Prizes(*gacha.Launch("g"));
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_EQ(prizes[0]["json"], "coin");
    EXPECT_EQ(prizes[1]["json"], "coin2");
    EXPECT_EQ(random->Left(), 0u);
  }
  {
    // A one-prize category drawn twice: the second prize is the 15th duplicate, in the
    // result but not raised by the forced total.
    std::deque<int32_t> draws{0, 0, 0, 4};  // chest; roll, entry, quantity 5
    draws.push_back(0);                    // the second prize's roll
    for (int i = 0; i < 15; ++i) draws.insert(draws.end(), {0, 2});  // entry, quantity 3
    auto random = std::make_shared<ScriptedRandom>(draws);
    GachaController gacha(random);
    ASSERT_TRUE(gacha.SetDefinition(Definition(
        R"({"id":"c","weight":1,"force_total":10,"force_total_columns":[1],)"
        R"("prizes":[{"category":"one","qty":2,"force_qty":"1-20"}]})",
        R"(,"one":[{"type":"RESOURCES","json":"star"}])")));
    // The forced total sees the 5 alone and lifts it to 10. If the kept duplicate took part, the
    // sum would be 8 and the newest prize would grow by 2, giving 5 and 5.
    EXPECT_EQ(Values(*gacha.Launch("g")), (std::vector<int>{10, 3}));
    EXPECT_EQ(random->Left(), 0u);
  }
}

TEST(GachaKernel, SlotsGiveTheirCountAtCertaintyNoneAtZeroAndCountDownAcrossLaunches) {
  // The first slot names no probability and so has the default 1; the second has 0. With a single
  // entry and a one-value quantity as well, nothing checked here depends on the seed.
  GachaController gacha(std::make_shared<SeededGachaRandom>(3));
  ASSERT_TRUE(gacha.SetDefinition(Definition(
      R"({"id":"c","weight":1,"prizes":[{"category":"one","qty":3,"force_qty":"7","hightlight":true},)"
      R"({"category":"a","qty":3,"force_qty":"1","probability":0}]})",
      R"(,"one":[{"type":"RESOURCES","json":"star"}])")));
  const Json prizes = Prizes(*gacha.Launch("g"));
  ASSERT_EQ(prizes.size(), 3u);  // duplicates or not
  for (const Json& prize : prizes) {
    EXPECT_EQ(prize["value"], 7);
    EXPECT_EQ(prize["min"], 7);
    EXPECT_EQ(prize["max"], 7);
    EXPECT_EQ(prize["highlight"], true);
  }
  const Chest& chest = gacha.gachas.at("g")[0];
  EXPECT_EQ(chest.prizes[0].qty, 0);
  EXPECT_EQ(chest.prizes[1].qty, 3);  // a failed roll keeps the count
  EXPECT_EQ(gacha.Launch("g"), "[]");
  // Storing the gacha again restores its counts.
  ASSERT_TRUE(gacha.SetDefinition(platform::serial::ToText(gacha.definition)));
  // This works because launches leave the stored definition untouched: its qty is still 3 although
  // the chest's had reached 0.
  EXPECT_EQ(Prizes(*gacha.Launch("g")).size(), 3u);
}

TEST(GachaKernel, DecidedGapsGiveNothingWithoutFailing) {
  platform::testing::LogCapture log;
  GachaController gacha;
  ASSERT_TRUE(gacha.SetDefinition(R"({"categories":{"a":[{"type":"T","json":"x"}]},"gachas":{)"
                                  R"("zero":[{"id":"z","weight":0,"prizes":[{"category":"a","qty":1,"force_qty":"1"}]}],)"
                                  R"("none":[],)"
                                  R"("lost":[{"id":"l","weight":1,"prizes":[{"category":"nowhere","qty":2,"force_qty":"1"},)"
                                  R"({"category":"a","qty":1,"force_qty":"1"}]}]}})"));
  // Two kinds of nothing are kept apart: nullopt for a gacha name that was never defined, "[]" for
  // a known gacha whose launch yields no prize.
  EXPECT_EQ(gacha.Launch("never defined"), std::nullopt);
  EXPECT_EQ(gacha.Launch("zero"), "[]");
  EXPECT_EQ(gacha.Launch("none"), "[]");
  // An unknown category gives nothing and keeps its count; the next slot still draws.
  EXPECT_EQ(Prizes(*gacha.Launch("lost")).size(), 1u);
  EXPECT_EQ(gacha.gachas.at("lost")[0].prizes[0].qty, 2);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "unknown category \"nowhere\""));
  // So does one emptied by removing its payloads.
  ASSERT_TRUE(gacha.SetDefinition(R"({"categories":{},"gachas":{"lost":[{"id":"l","weight":1,)"
                                  R"("prizes":[{"category":"a","qty":1,"force_qty":"1"}]}]}})"));
  // Categories are merged by name, so the empty "categories" object above leaves "a" in place.
  // This call takes away its single entry, and the category stays known but empty.
  gacha.RemoveJsonFromCategoriesPrizes("x");
  EXPECT_EQ(gacha.Launch("lost"), "[]");
  EXPECT_EQ(gacha.gachas.at("lost")[0].prizes[0].qty, 1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "empty category \"a\""));
}

TEST(GachaKernel, RemovingAPayloadTakesWholeEntriesOnly) {
  GachaController gacha;
  ASSERT_TRUE(gacha.SetDefinition(R"({"categories":{"a":[{"type":"T","json":"x"},{"type":"T","json":"%x,y"},)"
                                  R"({"type":"U","json":"y"},{"type":"T","json":"x"}],"b":[{"type":"T","json":"x"}]},)"
                                  R"("gachas":{}})"));
  gacha.RemoveJsonFromCategoriesPrizes("x");
  ASSERT_EQ(gacha.categories.at("a").prizes.size(), 2u);
  EXPECT_EQ(gacha.categories.at("a").prizes[0].json(), "%x,y");
  EXPECT_EQ(gacha.categories.at("a").prizes[1].json(), "y");
  EXPECT_TRUE(gacha.categories.at("b").prizes.empty());
}

TEST(GachaKernel, QuantityRangesReadTheirLeadingIntegers) {
  // Each row is the text, GetMin and GetMax. The first dash splits the text, so "-5" has an empty
  // minimum, which reads 0, and "5-" an empty maximum. In "1-2-3" the second dash ends the maximum
  // at 2.
  const std::tuple<std::string, int, int> cases[] = {
      {"7", 7, 7},    {"2-5", 2, 5},  {" 3-8", 3, 8}, {"0x10", 16, 16}, {"-5", 0, 5},
      {"abc", 0, 0},  {"5-", 5, 0},   {"1-2-3", 1, 2}, {"+4x", 4, 4},   {"99999999999", INT32_MAX, INT32_MAX},
  };
  for (const auto& [text, min, max] : cases) {
    PrizeChest slot;
    slot.force_qty = text;
    EXPECT_EQ(slot.GetMin(), min) << text;
    EXPECT_EQ(slot.GetMax(), max) << text;
  }
  // A reversed range gives its minimum.
  PrizeChest reversed;
  reversed.force_qty = "6-2";
  SeededGachaRandom random;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(reversed.GetFinalQuantity(random), 6);
  EXPECT_EQ(ReadLeadingDecimal("  -1.5e2xyz"), -150.0);
  EXPECT_EQ(ReadLeadingDecimal(".5"), 0.5);
  EXPECT_EQ(ReadLeadingDecimal("e5"), std::nullopt);
  EXPECT_EQ(ReadLeadingDecimal("2e"), 2.0);
}

TEST(GachaKernel, DefinitionsAreCheckedWholeAndAFaultChangesNothing) {
  // Each pair is a text and a part of the error expected for it, mostly the path to the faulty
  // value. The text with "new" fails on its missing gachas, yet that category must not be stored
  // either: the size checked below stays 2.
  const std::pair<std::string, std::string> cases[] = {
      {"{\"categories\":", "not JSON"},
      {"[1]", "expected an object"},
      {R"({"gachas":{}})", "categories: missing"},
      {R"({"categories":{"new":[{"type":"T"}]}})", "gachas: missing"},
      {R"({"categories":{"a":[{"json":"x"}]},"gachas":{}})", "categories.a[0].type: missing"},
      {R"({"categories":{},"gachas":{"g":[{"id":"c","weight":"3","prizes":[]}]}})", "gachas.g[0].weight: expected an integer"},
      {R"({"categories":{},"gachas":{"g":[{"id":"c","prizes":[{"category":"a","qty":1}]}]}})",
       "gachas.g[0].prizes[0].force_qty: missing"},
      {R"({"categories":{},"gachas":{"g":[{"id":"c","prizes":[{"category":"a","force_qty":"1","hightlight":"yes"}]}]}})",
       "gachas.g[0].prizes[0].hightlight: expected true or false"},
      {R"({"categories":{},"gachas":{"g":[{"id":"c","weight":1e12,"prizes":[]}]}})", "gachas.g[0].weight: out of"},
  };
  GachaController gacha;
  const std::string good = Definition(R"({"id":"c","weight":1,"prizes":[{"category":"a","qty":1,"force_qty":"1"}]})");
  ASSERT_TRUE(gacha.SetDefinition(good));
  for (const auto& [text, fault] : cases) {
    const auto result = gacha.SetDefinition(text);
    EXPECT_FALSE(result) << text;
    EXPECT_NE(result.error().find(fault), std::string::npos) << result.error();
    EXPECT_EQ(platform::serial::ToText(gacha.definition), platform::serial::ToText(Prizes(good))) << text;
    EXPECT_EQ(gacha.categories.size(), 2u) << text;
    EXPECT_EQ(gacha.gachas.count("g"), 1u) << text;
    EXPECT_EQ(gacha.gachas.at("g")[0].prizes[0].category, "a") << text;
  }
}

// The values 2.5 and 3.5 become 2 and 4. Rounding half up would give 3 for the first, and cutting
// off the fraction would give 3 for the second. Merging by name replaces "a", keeps "b" and "g",
// and adds "h".
TEST(GachaKernel, LaterDefinitionsReplaceByNameRoundingFractionsHalfToEven) {
  GachaController gacha;
  ASSERT_TRUE(gacha.SetDefinition(Definition(R"({"id":"c","weight":1,"prizes":[]})")));
  ASSERT_TRUE(gacha.SetDefinition(
      R"({"categories":{"a":[{"type":"NEW","json":"q\"ü"}]},"gachas":{"h":[{"id":"d","weight":2.5,)"
      R"("force_total":3.5,"force_total_columns":[1.5,null],"prizes":[{"category":"a","qty":2.5,"force_qty":"1"}]}]}})"));
  EXPECT_EQ(gacha.categories.at("a").prizes.size(), 1u);
  EXPECT_EQ(gacha.categories.at("b").prizes.size(), 2u);  // kept
  EXPECT_EQ(gacha.gachas.count("g"), 1u);
  const Chest& chest = gacha.gachas.at("h")[0];
  EXPECT_EQ(chest.weight, 2);
  EXPECT_EQ(chest.force_total, 4);
  EXPECT_EQ(chest.force_qty_columns, (std::vector<std::optional<int32_t>>{2, std::nullopt}));
  EXPECT_EQ(chest.prizes[0].qty, 2);
  EXPECT_EQ(chest.prizes[0].probability, 1);
  EXPECT_FALSE(chest.prizes[0].highlight);
  // Quotes and non-ASCII payloads are written as JSON text.
  const std::string result = *gacha.Launch("h");
  EXPECT_NE(result.find(R"("json":"q\"ü")"), std::string::npos) << result;
}

// Fractions of what a seeded launch gives over many rolls.
struct Distribution {
  std::string name;
  std::string definition;
  std::function<std::string(GachaController&)> roll;  // the outcome of one roll
  std::map<std::string, double> expected;             // outcome -> percent
};

// One ctest entry per case, so each has the whole time limit of a test under the sanitizers.
const std::vector<Distribution>& DistributionCases() {
  auto chestOf = [](GachaController& gacha) { return gacha.GetRandomChest("g")->id; };
  // A launch on a copy of the loaded controller, so the slot's count is whole each time.
  auto firstJson = [](GachaController& loaded) {
    // The copy has its own counts but draws from the same generator as loaded. With a copied
    // generator each launch would repeat the first one, and the expected shares could not come
    // out.
    GachaController copy = loaded;
    return Prizes(*copy.Launch("g")).at(0).at("json").get<std::string>();
  };
  auto firstValue = [](GachaController& loaded) {
    GachaController copy = loaded;
    return std::to_string(Prizes(*copy.Launch("g")).at(0).at("value").get<int>());
  };
  const std::string three = R"({"id":"x","weight":1,"prizes":[]},{"id":"y","weight":3,"prizes":[]},)"
                            R"({"id":"z","weight":6,"prizes":[]})";
  const std::string gap = R"({"id":"x","weight":2,"prizes":[]},{"id":"y","weight":0,"prizes":[]},)"
                          R"({"id":"z","weight":2,"prizes":[]})";
  static const std::vector<Distribution> cases = {
      {"weights 1,3,6", Definition(three), chestOf, {{"x", 10}, {"y", 30}, {"z", 60}}},
      {"weights 2,0,2", Definition(gap), chestOf, {{"x", 50}, {"y", 0}, {"z", 50}}},
      // Their sum passes the 32-bit range.
      {"weights 2e9,2e9",
       Definition(R"({"id":"x","weight":2000000000,"prizes":[]},{"id":"y","weight":2000000000,"prizes":[]})"),
       chestOf,
       {{"x", 50}, {"y", 50}}},
      {"range 2-5",
       Definition(R"({"id":"c","weight":1,"prizes":[{"category":"a","qty":1,"force_qty":"2-5"}]})"),
       firstValue,
       {{"2", 25}, {"3", 25}, {"4", 25}, {"5", 25}}},
      {"a three-name list",
       Definition(R"({"id":"c","weight":1,"prizes":[{"category":"l","qty":1,"force_qty":"1"}]})",
                  R"(,"l":[{"type":"T","json":"%red,green,blue"}])"),
       firstJson,
       {{"red", 100.0 / 3}, {"green", 100.0 / 3}, {"blue", 100.0 / 3}}},
  };
  return cases;
}

// At this many rolls a share of 50 percent has a standard deviation of about 0.16 points, so the
// tolerance of 1.0 used below is more than six times that.
constexpr int ROLLS = 100000;

class SeededDistribution : public ::testing::TestWithParam<size_t> {};

TEST_P(SeededDistribution, OverAHundredThousandRollsMatchesItsWeights) {
  const Distribution& c = DistributionCases().at(GetParam());
  GachaController gacha(std::make_shared<SeededGachaRandom>(11));
  ASSERT_TRUE(gacha.SetDefinition(c.definition)) << c.name;
  std::map<std::string, int> counts;
  for (int i = 0; i < ROLLS; ++i) ++counts[c.roll(gacha)];
  for (const auto& [outcome, percent] : c.expected)
    EXPECT_NEAR(100.0 * counts[outcome] / ROLLS, percent, 1.0) << c.name << ": " << outcome;
}

// The end 5 is the number of entries in DistributionCases(). An entry added there runs only once
// this bound is raised, and a bound past the list makes at() throw.
INSTANTIATE_TEST_SUITE_P(GachaKernel, SeededDistribution, ::testing::Range<size_t>(0, 5));

// One failed roll ends the slot, so the chances are 1/2 for no prize, 1/4 for one, 1/8 for two and
// 1/8 for three, as no roll follows the third prize. Three independent rolls would instead give
// 12.5, 37.5, 37.5 and 12.5 percent.
TEST(GachaKernel, ASlotOfThreeAtEvenChanceStopsAtTheFirstFailedRoll) {
  GachaController loaded(std::make_shared<SeededGachaRandom>(5));
  ASSERT_TRUE(loaded.SetDefinition(
      Definition(R"({"id":"c","weight":1,"prizes":[{"category":"a","qty":3,"force_qty":"1","probability":0.5}]})")));
  std::map<size_t, int> counts;
  for (int i = 0; i < ROLLS; ++i) {
    GachaController copy = loaded;
    ++counts[Prizes(*copy.Launch("g")).size()];
  }
  const std::pair<size_t, double> expected[] = {{0, 50}, {1, 25}, {2, 12.5}, {3, 12.5}};
  // Dividing by 1000.0 gives percent only while ROLLS is 100000, so the two have to change
  // together.
  for (const auto& [prizes, percent] : expected) EXPECT_NEAR(counts[prizes] / 1000.0, percent, 1.0) << prizes;
  // The loop above has itself put the keys 0 to 3 into counts, so a size of 4 says that no other
  // number of prizes occurred.
  EXPECT_EQ(counts.size(), 4u);
}

TEST(GachaKernel, TheSameSeedGivesTheSameTexts) {
  const std::string definition = Definition(
      R"({"id":"c","weight":2,"force_total":9,"force_total_columns":[1,2],"prizes":[)"
      R"({"category":"a","qty":50,"force_qty":"1-6","probability":0.7},{"category":"b","qty":50,"force_qty":"2-3"}]},)"
      R"({"id":"d","weight":1,"prizes":[{"category":"b","qty":50,"force_qty":"4"}]})");
  auto launches = [&](uint64_t seed) {
    GachaController gacha(std::make_shared<SeededGachaRandom>(seed));
    EXPECT_TRUE(gacha.SetDefinition(definition));
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i) texts.push_back(*gacha.Launch("g"));
    return texts;
  };
  EXPECT_EQ(launches(42), launches(42));
  EXPECT_NE(launches(42), launches(43));
}

}  // namespace
}  // namespace framework

namespace framework {
namespace {

TEST(GachaKernel, TheDefaultStreamRepeatsWithTheRunSeedAndLeavesGameplaysStreamAlone) {
  auto draws = [](GachaController& gacha) {
    std::vector<int32_t> values;
    for (int i = 0; i < 8; ++i) values.push_back(gacha.Random().Next(1000));
    return values;
  };
  platform::Random::Seed(7);
  // Taken straight after seeding, this is the first number gameplay would get. The second Seed(7)
  // rewinds the stream; had building the two controllers or drawing from them used up even one
  // number, the comparison below would fail.
  const uint64_t gameplayNext = platform::Random::NextBits();
  platform::Random::Seed(7);
  GachaController first;
  GachaController second;
  const std::vector<int32_t> firstDraws = draws(first);
  // The second controller starts at the beginning of a stream of its own. If the two shared one,
  // these would be its ninth to sixteenth numbers.
  EXPECT_EQ(firstDraws, draws(second));
  EXPECT_EQ(platform::Random::NextBits(), gameplayNext);
  platform::Random::Seed(8);
  GachaController other;
  EXPECT_NE(draws(other), firstDraws);
}

}  // namespace
}  // namespace framework
