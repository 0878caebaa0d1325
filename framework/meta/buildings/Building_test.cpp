// A placed building's per-level getters read the template's arrays at the level clamped
// to them, and its build resources by index.
#include "framework/meta/buildings/Building.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

TEST(Building, PerLevelGettersClampTheLevel) {
  auto model = std::make_shared<Building::StaticModel>();
  model->id = "TAVERN";
  model->name = "Tavern";
  model->build_duration = {60, 120, 240};
  model->experience_reward = {10, 20, 30};
  model->build_resource_1 = {"wood", "wood", "stone"};
  model->build_cost_1 = {100, 200, 300};
  model->build_resource_2 = {"gold", "gold", "gold"};
  model->build_cost_2 = {10, 20, 30};
  // This array has two entries where the other level arrays have three, so level 5 below has to
  // clamp to index 1 of this one and give 2.
  model->max_per_main_building_level = {1, 2};
  model->boost_factor = 1.5;
  auto record = std::make_shared<morvane::buildings::BuildingDynamicModel>();
  record->id = "t1";
  record->level = 1;
  record->bIsBuilding = 1;
  const Building building(model, record);

  EXPECT_EQ(building.MaxLevel(), 2);
  EXPECT_EQ(building.Level(), 1);
  EXPECT_TRUE(building.IsBuilding());
  EXPECT_FALSE(building.IsBoosted());
  EXPECT_DOUBLE_EQ(building.BoostFactor(), 1.5);
  // With three durations, level -3 clamps to index 0 and gives 60, level 2 is the last index and
  // gives 240, and level 9 clamps back to 2.
  EXPECT_EQ(building.GetBuildDuration(-3), 60);
  EXPECT_EQ(building.GetBuildDuration(2), 240);
  EXPECT_EQ(building.GetBuildDuration(9), 240);
  EXPECT_EQ(building.GetExperienceReward(1), 20);
  EXPECT_EQ(building.GetMaxPerMainBuildingLevel(5), 2);
  // The first argument is the level and the second picks the resource: (2, 0) reads the third
  // entry of build_resource_1.
  EXPECT_EQ(building.GetBuildResource(2, 0), "stone");
  EXPECT_EQ(building.GetBuildResource(0, 1), "gold");
  // The resource index is not clamped as the level is: with two resources, index 2 gives "none"
  // and, for the cost, index -1 gives 0.
  EXPECT_EQ(building.GetBuildResource(0, 2), "none");
  EXPECT_EQ(building.GetBuildCost(7, 0), 300);
  EXPECT_EQ(building.GetBuildCost(0, 1), 10);
  EXPECT_EQ(building.GetBuildCost(0, -1), 0);
  // An array the template leaves empty answers 0, with a log line.
  platform::testing::LogCapture log;
  // boost_cost was never filled above. The capture has to exist before this call, since the next
  // check looks for the line it logs.
  EXPECT_EQ(building.GetBoostCost(1), 0);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "TAVERN has no boost_cost"));
}

}  // namespace
}  // namespace framework
