// The records' JSON: every key once, absent and empty kept apart, clocks past 2038.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/rules/buildings/BuildingDynamicModel.h"
#include "framework/rules/buildings/BuildingOperationRecord.h"
#include "framework/rules/buildings/BuildingStaticModel.h"
#include "framework/rules/resources/ResourceStaticModel.h"
#include "platform/serial/Serial.h"

namespace framework::morvane::buildings {
namespace {

namespace serial = platform::serial;

// Returns the keys in the order the object yields them. Comparing the result as a vector makes a
// test fail on a swapped, missing or extra key alike.
std::vector<std::string> Keys(const serial::Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : serial::Members(object)) keys.push_back(key);
  return keys;
}

// Default-made records are enough here, because keys are written even for zero, empty and null
// values; the exception is noted at the building.
TEST(BuildingRecords, EachRecordWritesItsKeysInOrder) {
  EXPECT_EQ(Keys(serial::Write(BuildingStaticModel{})),
            (std::vector<std::string>{"id", "name", "width", "height", "category", "worker_required",
                                      "build_resource_1", "build_cost_1", "build_resource_2", "build_cost_2",
                                      "build_duration", "experience_reward", "main_building_requeriment",
                                      "max_per_main_building_level", "resource_produced", "resource_production",
                                      "resource_storage", "boost_cost", "boost_duration", "boost_factor",
                                      "produce_when_full"}));
  // constructionPaid is rightly missing from this list: a default building holds no payment, and
  // its binding omits the key in that case. A building with a running paid construction would
  // write one key more.
  EXPECT_EQ(Keys(serial::Write(BuildingDynamicModel{})),
            (std::vector<std::string>{"id", "templateId", "level", "storedResources", "lastProductionTime",
                                      "startBuildTime", "bIsBuilding", "bIsBoosted", "boostStartTime", "position"}));
  EXPECT_EQ(Keys(serial::Write(resources::ResourceStaticModel{})),
            (std::vector<std::string>{"id", "resource", "is_worker", "initial", "premium", "is_primary",
                                      "interpolate_conversion", "premium_conversion_range",
                                      "premium_conversion_value", "icon", "min_warehouse_capacity"}));
  // The first four keys are not members declared in BuildingOperationRecord; they come from its
  // OperationRecord base and must precede its own.
  EXPECT_EQ(Keys(serial::Write(records::BuildingOperationRecord{})),
            (std::vector<std::string>{"time", "success", "message", "errorCode", "buildingDataId",
                                      "buildingTemplateId", "resources", "amounts", "xp"}));
}

TEST(BuildingRecords, AbsentAndEmptyRequirementsStayApart) {
  BuildingStaticModel absent;
  ASSERT_TRUE(serial::PopulateText(absent, R"({"id":"TAVERN","build_cost_1":[1,2]})").ok());
  // The JSON never mentions the key, so the optional stays without a value, whereas the empty list
  // below gives it a value of size zero.
  EXPECT_FALSE(absent.main_building_requeriment.has_value());
  BuildingStaticModel empty;
  ASSERT_TRUE(serial::PopulateText(empty, R"({"main_building_requeriment":[]})").ok());
  // ASSERT ends the test on failure, which matters because the next line dereferences the
  // optional.
  ASSERT_TRUE(empty.main_building_requeriment.has_value());
  EXPECT_TRUE(empty.main_building_requeriment->empty());
  // Absence is written as an explicit null and the key is kept, unlike constructionPaid.
  EXPECT_EQ(serial::WriteText(absent).find("\"main_building_requeriment\":null") != std::string::npos, true);
}

TEST(BuildingRecords, ClocksAreSixtyFourBit) {
  // 2040-01-01 in Unix seconds does not fit a signed 32-bit count.
  BuildingDynamicModel data;
  // The three clocks differ by one second each, so two bindings swapped by mistake would show up.
  // In 32 bits the first would wrap to 2208988800 - 4294967296 = -2085978496.
  ASSERT_TRUE(serial::PopulateText(data, R"({"startBuildTime":2208988800,"lastProductionTime":2208988801,
                                             "boostStartTime":2208988802,"level":-1})")
                  .ok());
  EXPECT_EQ(data.startBuildTime, 2208988800);
  EXPECT_EQ(data.lastProductionTime, 2208988801);
  EXPECT_EQ(data.boostStartTime, 2208988802);
  // The default level is 0, so -1 proves that the negative value was read.
  EXPECT_EQ(data.level, -1);
  // Checks the way out as well, since a narrowing could occur on writing alone.
  EXPECT_EQ(serial::Write(data)["startBuildTime"].get<int64_t>(), 2208988800);

  records::BuildingOperationRecord record;
  record.time = 2208988800;
  record.buildingDataId = "";  // empty, not absent
  const serial::Json written = serial::Write(record);
  EXPECT_EQ(written["time"].get<int64_t>(), 2208988800);
  // An empty string that was set must not collapse into null, while the two fields never assigned
  // below must be null.
  EXPECT_EQ(written["buildingDataId"], "");
  EXPECT_TRUE(written["buildingTemplateId"].is_null());
  EXPECT_TRUE(written["message"].is_null());
}

}  // namespace
}  // namespace framework::morvane::buildings
