// The milestone reports as the reference server receives them.
#include "framework/server/goals/ProgressGoalsSystem.h"

#include <gtest/gtest.h>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/goals/ProgressGoalCalls.h"
#include "framework/server/testing/CatalogueServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/system/Application.h"

namespace framework {
namespace {

using platform::serial::Json;

class ProgressGoals : public testing::ServerFixture {
 protected:
  // The profile, dynamic data and installer members are already initialised when this body runs.
  // The lambda reads them through this when it is invoked, so a test changes the profile the
  // system sees by editing the member.
  ProgressGoals() {
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<UserModel>().FromInstance(profile);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      installer.InstallBindings(c);
    };
  }

  IProgressGoalsSystem& Goals() { return *Container().Resolve<IProgressGoalsSystem>(); }

  // The parameters of the one request the report made, once it was answered.
  Json Sent() {
    // Waits for exactly one outcome of any kind, so a refused report ends the wait as well as an
    // accepted one. Clearing the events afterwards lets the next call count from zero. The request
    // returned is the oldest one recorded, so a test that reports several times must clear the
    // server's requests between them.
    EXPECT_TRUE(StepUntil([&] { return events.Count("success ") + events.Count("server-error ") + events.Count("client-error ") == 1; }));
    events.Clear();
    return server.Requests().empty() ? Json() : server.Requests().front().parameters;
  }

  static std::vector<std::string> Keys(const Json& sent) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent.items()) keys.push_back(key);
    return keys;
  }

  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  ProgressGoalsModuleInstaller& installer = Make("Goals").AddComponent<ProgressGoalsModuleInstaller>();
  testing::CatalogueServer catalogue{server};
};

TEST_F(ProgressGoals, AGoalSendsItsIdTheProfileTagTheSessionAndTheAppVersion) {
  platform::Application::SetVersion("2.3.4");
  Settings().SetSession(server.OpenSession());
  Goals().SendGoal("CORE_GOAL");
  const Json sent = Sent();
  EXPECT_EQ(server.Requests().front().command, "ProgressGoal/ProgressGoalReached");
  const std::vector<std::string> keys = Keys(sent);
  ASSERT_GE(keys.size(), 4u);
  // The order follows the code path: the id setter, then the profile tag in SendReport, then
  // session and app version in GoalReportCall::Call. Only the first four keys are compared, since
  // further parameters may follow them.
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
            (std::vector<std::string>{"goal", "player_tag_1", "session", "app_version"}));
  EXPECT_EQ(sent["goal"], "CORE_GOAL");
  // A fresh profile with no test set yields this tag, so the parameter is present even for a plain
  // SendGoal.
  EXPECT_EQ(sent["player_tag_1"], "default");
  EXPECT_EQ(sent["app_version"], "2.3.4");
  // SendGoal passes empty strings for these, and SendReport leaves out each empty one.
  for (const char* absent : {"extra_body", "player_tag_2", "player_tag_3", "player_tag_4"})
    EXPECT_FALSE(sent.contains(absent)) << absent;
  // The version is static and outlives this test, so it is set back for the tests that run after
  // it.
  platform::Application::SetVersion("1.0.0");
}

TEST_F(ProgressGoals, EmptyTagsAreLeftOutAndAnABTestNamesItsVariant) {
  profile->test_ab_current = "shop";
  profile->test_ab_current_variant = "B";
  Settings().SetSession(server.OpenSession());
  std::string outcome;
  Goals().SendEventCompletedWithExtraData(
      "EVENT_1", "{\"k\":1}", "", "", "t4", [&](CallBase&) { outcome = "ok"; }, [&](CallBase&) { outcome = "fail"; });
  const Json sent = Sent();
  EXPECT_EQ(server.Requests().front().command, "ProgressGoal/EventGoalCompleted");
  EXPECT_EQ(sent["event"], "EVENT_1");
  EXPECT_EQ(sent["extra_body"], "{\"k\":1}");
  // The test name and its variant are joined by a slash.
  EXPECT_EQ(sent["player_tag_1"], "shop/B");
  EXPECT_EQ(sent["player_tag_4"], "t4");
  EXPECT_FALSE(sent.contains("player_tag_2"));
  EXPECT_FALSE(sent.contains("player_tag_3"));
  EXPECT_EQ(outcome, "ok");
}

TEST_F(ProgressGoals, AnAdViewSendsItsRevenueAsTheShortestNumberAndItsInfoEvenEmpty) {
  Settings().SetSession(server.OpenSession());
  // 0.0 must still arrive as a floating-point number, not an integer. 0.1 and 1.0 / 3.0 have no
  // exact binary form, so the exact comparison below shows that the text sent reads back as the
  // same double.
  for (double revenue : {0.0, 0.1, 1.0 / 3.0, 12345.678901}) {
    SCOPED_TRACE(revenue);
    // Sent returns the oldest request, so without this each later pass would check the revenue of
    // the first.
    server.ClearRequests();
    Goals().SendAdViewed(revenue, "");
    const Json sent = Sent();
    EXPECT_EQ(server.Requests().front().command, "ProgressGoal/AdViewed");
    ASSERT_TRUE(sent["revenue"].is_number_float());
    EXPECT_EQ(sent["revenue"].get<double>(), revenue);
    EXPECT_EQ(sent["extra_info"], "");
    // CallAdViewed does not derive from GoalReportCall, which is where app_version is added.
    EXPECT_FALSE(sent.contains("app_version"));
  }
  server.ClearRequests();
  Goals().SendNoAdsConverted();
  EXPECT_TRUE(Sent().contains("session"));
  EXPECT_EQ(server.Requests().front().command, "ProgressGoal/NoAdsConverted");
}

TEST_F(ProgressGoals, AReportMadeBeforeALoginCarriesTheSessionOfItsSending) {
  Settings().SetSession(server.OpenSession());
  auto report = Create<CallProgressGoalReached>();
  report->Goal("CORE_GOAL");
  // The call already exists and has its goal when the session changes. Because GoalReportCall
  // reads the session inside Call, the request carries this later one.
  const std::string afterLogin = server.OpenSession();
  Settings().SetSession(afterLogin);
  report->Call(nullptr, nullptr);
  Sent();
  EXPECT_EQ(server.Requests().front().session, afterLogin);
}

TEST_F(ProgressGoals, ARefusedReportIsNotTriedAgainAndTellsItsHandler) {
  Settings().SetSession(server.OpenSession());
  server.AddFault("ProgressGoal/ProgressGoalReached", testing::Fault::Refuse(ErrorCodes::BadParameters));
  int failures = 0;
  Goals().SendGoalWithExtraData("G", "", "", "", "", nullptr, [&](CallBase&) { ++failures; });
  Sent();
  // Sixty more steps give a second try the chance to show up before the counts are checked.
  Step(60);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(server.RequestCount("ProgressGoal/ProgressGoalReached"), 1u);
}

}  // namespace
}  // namespace framework
