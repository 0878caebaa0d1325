/*
 * Drives the attribution loop against a test server and checks at which game second each request
 * leaves. A test first sets the budget variable and the player's state, then calls RequestTimes,
 * which builds the fixture, starts the loop through TaskAppsflyerAttribution and moves game time
 * in tenths of a second. The device id comes from a shared SDK object that outlives a test, so the
 * fixture resets it before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/testing/ServerFixture.h"
#include "framework/services/analytics/attribution/AppsflyerAttributionSystem.h"
#include "framework/services/analytics/attribution/AppsflyerTasks.h"
#include "platform/di/Container.h"
#include "platform/sdk/attribution/AttributionSdk.h"

namespace framework {
namespace {

class AttributionTest : public testing::ServerFixture {
 protected:
  AttributionTest() {
    platform::sdk::AttributionSdk::Shared().Reset();
    // The container hands out the very objects the tests edit, so a budget or campaign must be set
    // before RequestTimes starts the loop.
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameDynamicModel>().FromInstance(std::static_pointer_cast<IGameDynamicModel>(dynamicData));
      c.Bind<UserModel>().FromInstance(player);
    };
    Game();
  }
  ~AttributionTest() override { platform::sdk::AttributionSdk::Shared().Reset(); }

  void Budget(const std::string& seconds) {
    dynamicData->gameVariables["try_to_attribute"] = GameVariableModel{"try_to_attribute", "long", seconds};
  }

  // Starts the loop through its step; the game seconds at which requests reached the
  // server, until `seconds` of game time have gone.
  std::vector<int> RequestTimes(float seconds) {
    Build();
    auto& system = Make("Attribution").AddComponent<AppsflyerAttributionSystem>();
    system.Inject(Container());
    auto& task = Make("Task").AddComponent<TaskAppsflyerAttribution>();
    Container().Bind<AppsflyerAttributionSystem>().FromInstance(&system);
    task.Inject(Container());
    // Baseline: calls counted before the loop starts are left out.
    int32_t seen = CallBase::CallCounter();
    task.TryStart();
    EXPECT_TRUE(task.IsCompleted());
    // Calls counted as they are sent, at the game time of the step they left in.
    std::vector<int> times;
    // Makes one pass more than it steps, so calls sent in the last step are counted too. Pass 0
    // catches what TryStart itself sent; a call first seen after 305 steps is noted as 305 / 10 =
    // 30.
    for (int frame = 0; frame <= static_cast<int>(seconds * 10); ++frame) {
      for (; seen < CallBase::CallCounter(); ++seen) times.push_back(frame / 10);
      if (frame < static_cast<int>(seconds * 10)) Step(1, 0.1f);
    }
    // Read before the wait below, which may let more time pass.
    running = system.Running();
    // A call is counted when sent, before it arrives. Waiting for equal numbers also shows that
    // the counted calls were all ResolveAttribution.
    EXPECT_TRUE(StepUntil([&] { return server.RequestCount("User/ResolveAttribution") == times.size(); }));
    return times;
  }

  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  std::shared_ptr<UserModel> player = std::make_shared<UserModel>();
  bool running = false;
};

// Turns fall at 0, 30 and 60 s; 60 is past the budget of 45, so two requests leave.
TEST_F(AttributionTest, ABudgetOf45SecondsAsksAtOnceAndAfter30SecondsThenEnds) {
  Budget("45");
  EXPECT_EQ(RequestTimes(70), (std::vector<int>{0, 30}));
  EXPECT_FALSE(running);
  const auto requests = server.Requests();
  for (const auto& request : requests) {
    if (request.command != "User/ResolveAttribution") continue;
    EXPECT_EQ(request.parameters.value("appsflyer_id", ""), platform::sdk::AttributionSdk::Shared().DeviceId());
    EXPECT_EQ(request.parameters.value("resolve_test_ab", 0), 1);
  }
}

TEST_F(AttributionTest, NoBudgetAsksNothing) {
  Budget("0");
  EXPECT_TRUE(RequestTimes(40).empty());
}

TEST_F(AttributionTest, AKnownCampaignAsksNothing) {
  Budget("90");
  player->Campaign = "summer";
  EXPECT_TRUE(RequestTimes(40).empty());
}

// The task holds this gate, not the loop: a non-zero session count keeps DoStart from calling
// Initialize, yet the task still completes.
TEST_F(AttributionTest, APlayerWithSessionsNeverStartsTheLoop) {
  Budget("90");
  auto sessions = std::make_shared<StatisticsDynamicModel>();
  sessions->id = "NUM_SESSIONS";
  sessions->int_value = 1;
  dynamicData->SetStatistic("NUM_SESSIONS", sessions);
  EXPECT_TRUE(RequestTimes(40).empty());
}

TEST_F(AttributionTest, ATurnWithoutADeviceIdCostsItsTimeAndSendsNothing) {
  Budget("60");
  // Only the first device id request stays unanswered. The turn at 0 s sends nothing, the one at
  // 30 s sends, and at 60 s the budget is spent.
  platform::sdk::AttributionSdk::Shared().behaviour.Then(platform::sdk::Behaviour::Never());
  EXPECT_EQ(RequestTimes(70), (std::vector<int>{30}));
}

}  // namespace
}  // namespace framework
