/*
 * Checks StatisticsSystem over a real GameDynamicModel and a small registry lambda, with no
 * container. The model's records are read back directly to show that a raise changes the record
 * itself and not a copy.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>

#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/services/statistics/StatisticsSystem.h"

namespace framework {
namespace {

class StatisticsTest : public ::testing::Test {
 protected:
  StatisticsTest() {
    auto sessions = std::make_shared<StatisticsDynamicModel>();
    sessions->id = "SESSIONS";
    sessions->int_value = 3;
    sessions->string_value = "three";
    model->SetStatistic("SESSIONS", sessions);
    auto big = std::make_shared<StatisticsDynamicModel>();
    big->id = "BIG";
    // One below the maximum, so that adding 5 would overflow a plain sum.
    big->int_value = std::numeric_limits<int32_t>::max() - 1;
    model->SetStatistic("BIG", big);
    // The members are already built when this body runs, so registered can be filled here.
    registered->Data->int_value = 40;
    registered->Data->string_value = "forty";
  }

  std::shared_ptr<GameDynamicModel> model = std::make_shared<GameDynamicModel>();
  std::shared_ptr<Statistic> registered = std::make_shared<Statistic>(std::make_shared<StatisticsDynamicModel>());
  // The null factory makes the constructor supply its own. Declared last, since it takes model,
  // which must be built first.
  StatisticsSystem system{nullptr,
                          [this](const std::string& id) { return id == "REGISTERED" ? registered : nullptr; }, model};
};

TEST_F(StatisticsTest, FindsTheRegistryFirstThenTheDynamicModelAndRaisesTheSharedRecord) {
  EXPECT_EQ(system.GetProgressValue("REGISTERED", -1), 40);
  EXPECT_EQ(system.GetProgressMessage("REGISTERED", "-"), "forty");
  system.AddProgress("SESSIONS", 2);
  system.AddProgress("SESSIONS", 1);
  system.AddProgress("SESSIONS", -5);  // counts as nothing
  // 3 + 2 + 1, with the -5 ignored.
  EXPECT_EQ(model->GetStatistic("SESSIONS")->int_value, 6);
  EXPECT_EQ(system.GetProgressValue("SESSIONS", -1), 6);
  EXPECT_EQ(system.GetProgressValueAsString("SESSIONS", "-"), "three");  // the text, not the number
  EXPECT_EQ(system.GetProgressValue("NONE", -1), -1);
  EXPECT_EQ(system.GetProgressValueAsString("NONE", "-"), "-");
}

TEST_F(StatisticsTest, AnUnknownIdIsAnErrorAndASumPastTheMaximumStaysThere) {
  // The amount is valid, so the throw comes from the id alone.
  EXPECT_THROW(system.AddProgress("NONE", 1), std::invalid_argument);
  system.AddProgress("BIG", 5);
  EXPECT_EQ(system.GetProgressValue("BIG", 0), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace framework
