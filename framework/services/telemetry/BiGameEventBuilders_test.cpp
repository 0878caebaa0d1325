/*
 * Checks which records the use-case layer produces, by reading them back from a real queue built
 * with neither settings nor sender. Calls go through useCases; goal and resources come from the
 * data provider set on the queue, the session count from the dynamic model and the session id from
 * the server settings. Ordinary records and session records land in two separate lists, and the
 * tests compare both. Time trackers run on clocks supplied by the tests, so the expected durations
 * are exact numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/services/telemetry/ActiveTimeTracker.h"
#include "framework/services/telemetry/BiGameEventGameSystem.h"
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "framework/services/telemetry/BiGameEventTasks.h"
#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "platform/system/Application.h"

namespace framework {
namespace {

class BuildersTest : public ::testing::Test {
 protected:
  // The values set here come back in the expectations: NUM_SESSIONS = 4 is the value of
  // session_start and the second value of the end-of-session record, and "S9" is that record's
  // only parameter.
  BuildersTest() {
    platform::Application::SetDeviceUniqueIdentifier("install-b");
    session->SetSession("S9");
    queue->SetServices(nullptr, nullptr, session);
    queue->SetClock([] { return int64_t{1'700'000'000}; });
    StatisticsDynamicModel sessions;
    sessions.id = "NUM_SESSIONS";
    sessions.int_value = 4;
    dynamicModel->SetStatistic("NUM_SESSIONS", std::make_shared<StatisticsDynamicModel>(sessions));
  }
  // The identifier is static state of Application, so without this reset it would carry over into
  // later tests of the same process.
  ~BuildersTest() override { platform::Application::SetDeviceUniqueIdentifier({}); }

  std::shared_ptr<CoreServerSettings> session = std::make_shared<CoreServerSettings>();
  std::shared_ptr<BiGameEventSystem> queue = std::make_shared<BiGameEventSystem>(nullptr, nullptr);
  std::shared_ptr<GameDynamicModel> dynamicModel = std::make_shared<GameDynamicModel>();
  // Must stay declared last: members are initialized in declaration order, and this one copies the
  // three pointers above.
  BiGameEventUseCases useCases{queue, dynamicModel, session};
};

TEST_F(BuildersTest, EachBuilderNamesFillsAndQueuesItsRecordOnTheProvidersBase) {
  useCases.EnqueueSessionStart();  // no provider: nothing
  EXPECT_TRUE(queue->Queued().empty());
  auto user = std::make_shared<UserModel>();
  user->resources["coins"].SetValue(12);
  queue->SetDataProvider(std::make_shared<CoreBiGameEventProvider>(user));

  useCases.EnqueueSessionStart();
  useCases.EnqueueResourceEvent(eResourceEventType::SINK, 5, "coins", {"shop"});
  useCases.EnqueueResourceEvent(eResourceEventType::SINK, 2, "coins", {"shop"});  // merges
  useCases.EnqueueResourceEvent(eResourceEventType::EARN, 1, "coins");
  useCases.EnqueueUniqueObjectiveEvent("first_win", {1}, {});  // the core provider stores none
  useCases.EnqueueMultipleObjectiveEvent("win", {1}, {"l1"});
  useCases.EnqueueRewardedAdEvent(0.5, {"chest"});
  useCases.EnqueueInterstitialAdEvent(0.25, {});
  useCases.EnqueueBannerAdEvent(0.1);
  useCases.EnqueueErrorEvent("boom", "at x", "Exception");
  // Goes to the session list, so it has no row in the table below and is checked by itself at the
  // end: 30 s of play, then the session count 4.
  useCases.EnqueueEndSessionEvent(30);
  useCases.EnqueueGoalDurationEvent();  // no game system: nothing

  struct Row {
    const char* name;
    std::vector<double> values;
    std::vector<std::string> params;
  };
  // Twelve calls follow the provider being set, but only eight rows are expected: the two sinks
  // fold into one of 5 + 2 = 7, the unique objective and the goal duration add nothing, and the
  // end of session is listed elsewhere. The rows stand in the order of the calls.
  const std::vector<Row> expected{{"session_start", {4}, {}},
                                  {"sink", {7}, {"coins", "shop"}},
                                  {"earn", {1}, {"coins"}},
                                  {"multiple_objective", {1}, {"win", "l1"}},
                                  {"ad_rewarded", {0.5}, {"chest"}},
                                  {"ad_interstitial", {0.25}, {}},
                                  {"ad_banner", {0.1}, {}},
                                  {"error", {}, {"boom", "at x", "Exception"}}};
  // An assertion rather than an expectation, because the loop indexes the queue by the table's
  // size and would read past its end if records were absent.
  ASSERT_EQ(queue->Queued().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const BiGameEventModel& record = queue->Queued()[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(record.event_name, expected[i].name);
    EXPECT_EQ(record.event_values, expected[i].values);
    EXPECT_EQ(record.event_params, expected[i].params);
    EXPECT_EQ(record.current_goal, "CORE_GOAL");
    EXPECT_EQ(record.current_resources.at("coins"), 12);
  }
  ASSERT_EQ(queue->SessionQueued().size(), 1u);
  EXPECT_EQ(queue->SessionQueued()[0].event_values, (std::vector<double>{30, 4}));
  EXPECT_EQ(queue->SessionQueued()[0].event_params, std::vector<std::string>{"S9"});
}

TEST(ActiveTimeTrackerTest, PausesAreLeftOutAndAResetCountsFromNow) {
  double clock = 0;
  // The lambda holds the clock by reference, so each assignment to it below moves the tracker's
  // time.
  ActiveTimeTracker tracker([&] { return clock; });
  tracker.Initialize();
  clock = 10;
  tracker.Pause(true);
  clock = 25;  // 15 s in the background
  tracker.Pause(false);
  clock = 30;
  // 10 s before the pause plus 30 - 25 = 5 s after it.
  EXPECT_DOUBLE_EQ(tracker.GetActiveTime(), 15);
  tracker.ResetActiveTime();
  clock = 32;
  EXPECT_DOUBLE_EQ(tracker.GetActiveTime(), 2);
}

TEST_F(BuildersTest, GoalTimeRestartsTheTrackerAndMergesPerGoalSubGoalAndSession) {
  queue->SetDataProvider(std::make_shared<CoreBiGameEventProvider>(nullptr));
  // The clock stands still at 8, so the first reading gives 8 and a reading after a reset gives 0;
  // a second 8 would show that the use case had not reset the tracker.
  useCases.SetGoalTracker(std::make_shared<ActiveTimeTracker>([] { return 8.0; }));
  useCases.EnqueueGoalDurationEvent();
  useCases.EnqueueGoalDurationEvent();  // same goal, sub-goal and session: one record
  ASSERT_EQ(queue->Queued().size(), 1u);
  EXPECT_EQ(queue->Queued()[0].event_name, "ingoal_time");
  EXPECT_EQ(queue->Queued()[0].event_params, (std::vector<std::string>{"CORE_GOAL", "CORE_SUB_GOAL", "S9"}));
  EXPECT_EQ(queue->Queued()[0].event_values, (std::vector<double>{8, 8}));  // 8 s, then 0 s after the reset; sessions 4 + 4
}

}  // namespace
}  // namespace framework
