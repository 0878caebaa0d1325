// The warehouse: amounts and their bounds, loading definitions, the premium resource and
// both conversions into premium.
#include "framework/rules/resources/ResourcesWarehouse.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace framework::morvane::resources {
namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

std::shared_ptr<ResourceStaticModel> Definition(std::string id, int32_t initial, bool premium = false) {
  auto d = std::make_shared<ResourceStaticModel>();
  d->id = std::move(id);
  d->initial = initial;
  d->premium = premium;
  return d;
}

TEST(ResourcesWarehouse, ConversionsOfTheWorkedExampleLandExactlyOnWholePrices) {
  ResourcesWarehouse warehouse;
  const ConversionTable ranges = std::vector<int32_t>{60, 600, 3600};
  const ConversionTable values = std::vector<int32_t>{1, 5, 20};
  struct Row {
    int32_t amount, step, interpolated;
  };
  // 3200 s is exactly 18 on the line from (600, 5) to (3600, 20); floating point would
  // land just above it and charge 19.
  const Row rows[] = {{0, 0, 0},      {30, 0, 1},     {60, 1, 1},     {61, 1, 2},     {330, 1, 3},
                      {600, 5, 5},    {2100, 5, 13},  {3200, 5, 18},  {3600, 20, 20}, {5100, 20, 28}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.amount);
    EXPECT_EQ(warehouse.ValueByRange(row.amount, ranges, values), row.step);
    EXPECT_EQ(warehouse.InterpolatedValueByRange(row.amount, ranges, values), row.interpolated);
  }
}

TEST(ResourcesWarehouse, TablesAbsentEmptyShortOrDegenerate) {
  ResourcesWarehouse warehouse;
  const ConversionTable absent;
  const ConversionTable empty = std::vector<int32_t>{};
  const ConversionTable some = std::vector<int32_t>{10, 20};
  // Absent tables price everything at 0; an empty threshold table reads its first
  // threshold as 0, so step conversion answers values[0] from 0 on.
  EXPECT_EQ(warehouse.ValueByRange(50, absent, some), 0);
  EXPECT_EQ(warehouse.ValueByRange(50, some, absent), 0);
  EXPECT_EQ(warehouse.InterpolatedValueByRange(50, absent, some), 0);
  EXPECT_EQ(warehouse.ValueByRange(50, empty, std::vector<int32_t>{7}), 7);
  EXPECT_EQ(warehouse.ValueByRange(50, empty, empty), 0);
  EXPECT_EQ(warehouse.ValueByRange(-1, empty, std::vector<int32_t>{7}), 0);
  // A value table shorter than the thresholds prices the thresholds without a value at 0.
  EXPECT_EQ(warehouse.ValueByRange(15, some, std::vector<int32_t>{3}), 3);
  EXPECT_EQ(warehouse.ValueByRange(25, some, std::vector<int32_t>{3}), 0);
  // Equal thresholds answer 0 without dividing: an empty table, one entry at or past its
  // threshold, a repeated last threshold.
  EXPECT_EQ(warehouse.InterpolatedValueByRange(50, empty, some), 0);
  EXPECT_EQ(warehouse.InterpolatedValueByRange(50, std::vector<int32_t>{10}, std::vector<int32_t>{4}), 0);
  EXPECT_EQ(warehouse.InterpolatedValueByRange(5, std::vector<int32_t>{10}, std::vector<int32_t>{4}), 2);
  EXPECT_EQ(warehouse.InterpolatedValueByRange(30, std::vector<int32_t>{10, 20, 20}, std::vector<int32_t>{1, 2, 3}), 0);
  // Below the first threshold any positive amount costs at least 1.
  EXPECT_EQ(warehouse.InterpolatedValueByRange(1, some, std::vector<int32_t>{1, 2}), 1);
  // Prices past the 32-bit range stop at the maximum.
  EXPECT_EQ(warehouse.InterpolatedValueByRange(MAX, std::vector<int32_t>{1, 2}, std::vector<int32_t>{0, MAX}), MAX);
}

TEST(ResourcesWarehouse, ConversionToPremiumFollowsTheDefinition) {
  ResourcesWarehouse warehouse;
  auto time = Definition("time", 0);
  time->premium_conversion_range = std::vector<int32_t>{60, 600, 3600};
  time->premium_conversion_value = std::vector<int32_t>{1, 5, 20};
  auto none = Definition("none", 0);
  none->premium_conversion_range = std::vector<int32_t>{0};
  none->premium_conversion_value = std::vector<int32_t>{9};
  auto bare = Definition("bare", 0);
  warehouse.InitWithArray({time, none, bare});

  EXPECT_EQ(warehouse.CalculateConversionToPremium("time", 100), 1);
  time->interpolate_conversion = true;  // shared record: the change shows at once
  EXPECT_EQ(warehouse.CalculateConversionToPremium("time", 100), 2);
  EXPECT_EQ(warehouse.CalculateConversionToPremium("time", -1), 0);
  EXPECT_EQ(warehouse.CalculateConversionToPremium("none", 100), 0);  // even when defined
  EXPECT_EQ(warehouse.CalculateConversionToPremium("bare", 100), 0);
  EXPECT_EQ(warehouse.CalculateConversionToPremium("unknown", 100), 0);
}

TEST(ResourcesWarehouse, SpendAndStoreKeepAmountsInBounds) {
  ResourcesWarehouse warehouse;
  EXPECT_EQ(warehouse.Get("wood"), 0);
  EXPECT_EQ(warehouse.GetDefinition("wood"), nullptr);
  warehouse.Set("wood", 10);

  EXPECT_FALSE(warehouse.Spend("wood", 11));
  EXPECT_FALSE(warehouse.Spend("wood", -1));
  EXPECT_FALSE(warehouse.Store("wood", -1));
  EXPECT_EQ(warehouse.Get("wood"), 10);
  EXPECT_TRUE(warehouse.Store("wood", 0));
  EXPECT_TRUE(warehouse.Spend("wood", 10));
  EXPECT_EQ(warehouse.Get("wood"), 0);
  EXPECT_TRUE(warehouse.Spend("never set", 0));

  // A store that would pass the 32-bit maximum is refused whole.
  warehouse.Set("gold", MAX - 5);
  EXPECT_FALSE(warehouse.Store("gold", 6));
  EXPECT_EQ(warehouse.Get("gold"), MAX - 5);
  EXPECT_TRUE(warehouse.Store("gold", 5));
  EXPECT_EQ(warehouse.Get("gold"), MAX);
  // Negative amounts may be set; a store into one is summed wide.
  warehouse.Set("debt", std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(warehouse.Store("debt", MAX));
  EXPECT_EQ(warehouse.Get("debt"), -1);
}

TEST(ResourcesWarehouse, LoadingAgainResetsOnlyTheListedIds) {
  ResourcesWarehouse warehouse;
  ASSERT_TRUE(warehouse.Init(R"([{"id":"wood","initial":5},{"id":"gold","initial":7}])").ok());
  warehouse.Set("wood", 50);
  warehouse.Set("gold", 70);
  warehouse.Set("loose", 3);
  ASSERT_TRUE(warehouse.Init(R"([{"id":"wood","initial":1,"premium_conversion_range":[]}])").ok());
  EXPECT_EQ(warehouse.Get("wood"), 1);
  EXPECT_EQ(warehouse.Get("gold"), 70);
  EXPECT_EQ(warehouse.Get("loose"), 3);
  EXPECT_EQ(warehouse.definitions.size(), 2u);
  // Absent and empty tables stay apart through JSON.
  EXPECT_TRUE(warehouse.GetDefinition("wood")->premium_conversion_range.has_value());
  EXPECT_FALSE(warehouse.GetDefinition("wood")->premium_conversion_value.has_value());
  EXPECT_FALSE(warehouse.GetDefinition("gold")->premium_conversion_range.has_value());
}

TEST(ResourcesWarehouse, PremiumIsTheLastFlaggedDefinition) {
  ResourcesWarehouse warehouse;
  warehouse.InitWithArray({Definition("wood", 5)});
  EXPECT_EQ(warehouse.GetPremiumId(), "");
  EXPECT_EQ(warehouse.GetPremium(), 0);
  warehouse.Set("", 4);  // with no premium, GetPremium reads the empty id
  EXPECT_EQ(warehouse.GetPremium(), 4);

  warehouse.InitWithArray({Definition("gems", 12, true), Definition("gold", 1)});
  EXPECT_EQ(warehouse.GetPremiumId(), "gems");
  EXPECT_EQ(warehouse.GetPremium(), 12);
  warehouse.InitWithArray({Definition("rubies", 2, true)});
  EXPECT_EQ(warehouse.GetPremiumId(), "rubies");
  // Replacing a definition keeps its place in the order.
  warehouse.InitWithArray({Definition("gems", 3, true)});
  EXPECT_EQ(warehouse.GetPremiumId(), "rubies");
}

TEST(ResourcesWarehouse, ABrokenTextLoadsNothing) {
  const char* texts[] = {
      "[{\"id\":\"gems\",\"initial\":3,",                         // does not parse
      "{\"id\":\"gems\"}",                                        // not an array
      "[{\"id\":\"gems\",\"initial\":3}, 4]",                     // an element that is not an object
      "[{\"id\":\"gems\",\"initial\":3}, {\"id\":\"wood\",\"initial\":\"x\"}]",  // a member of the wrong type
      "[{\"id\":\"gems\",\"initial\":3000000000}]",              // out of the 32-bit range
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ResourcesWarehouse warehouse;
    warehouse.Set("gems", 1);
    const platform::serial::Result result = warehouse.Init(text);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
    EXPECT_EQ(warehouse.Get("gems"), 1);
    EXPECT_TRUE(warehouse.definitions.empty());
  }
}

// A derived warehouse that replaces Get changes every operation that reads amounts.
class FixedWarehouse : public ResourcesWarehouse {
 public:
  int32_t Get(const std::string&) const override { return 5; }
};

TEST(ResourcesWarehouse, OwnOperationsGoThroughTheOverridableSet) {
  FixedWarehouse warehouse;
  warehouse.InitWithArray({Definition("gems", 0, true)});
  EXPECT_EQ(warehouse.GetPremium(), 5);
  EXPECT_FALSE(warehouse.Spend("wood", 6));
  EXPECT_TRUE(warehouse.Store("wood", 1));
  EXPECT_EQ(warehouse.resources.at("wood"), 6);
}

}  // namespace
}  // namespace framework::morvane::resources
