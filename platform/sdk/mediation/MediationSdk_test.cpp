// The mediation stand-in: scripted loads and shows, their callbacks in order, late ones
// between frames, descriptions left out on request.
#include "platform/sdk/mediation/MediationSdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/EngineFixture.h"

namespace platform::sdk {
namespace {

// Turns the rewarded format's callbacks into lines of text in `seen`, so one comparison checks
// which came, in what order and for which unit. The service is the fixture's own, so scripts and
// calls do not carry over between tests.
class MediationSdkTest : public testing::EngineTest {
 protected:
  MediationSdkTest() {
    auto& e = sdk.Events(MediationFormat::Rewarded);
    auto note = [this](const char* what) {
      return [this, what](const std::string& unit, const MediationAdInfo* info) {
        seen.push_back(std::string(what) + " " + unit + (info ? "" : " (no description)"));
      };
    };
    keep.push_back(e.loaded.Add(note("loaded")));
    keep.push_back(e.loadFailed.Add([this](const std::string& unit, const MediationErrorInfo& error) {
      seen.push_back("load failed " + unit + " " + error.message);
    }));
    keep.push_back(e.displayFailed.Add([this](const std::string& unit, const MediationErrorInfo&, const MediationAdInfo*) {
      seen.push_back("display failed " + unit);
    }));
    keep.push_back(e.displayed.Add(note("displayed")));
    keep.push_back(e.receivedReward.Add([this](const std::string& unit, const MediationReward&, const MediationAdInfo*) {
      seen.push_back("reward " + unit);
    }));
    keep.push_back(e.revenuePaid.Add(note("revenue")));
    keep.push_back(e.hidden.Add(note("hidden")));
  }

  MediationSdk sdk;
  std::vector<std::string> seen;
  // Declared last, so the connections are destroyed first, while the service and the list their
  // listeners use still exist.
  std::vector<Connection> keep;
};

TEST_F(MediationSdkTest, LoadsFillFailArriveLateOrNever) {
  // The three loads take these steps in order: the first fails at once, the second fills two
  // frames later, the third gets no answer.
  sdk.Script(MediationFormat::Rewarded).load.Then(Behaviour::Fail("No Fill"));
  sdk.Script(MediationFormat::Rewarded).load.Then(Behaviour::Late(2));
  sdk.Script(MediationFormat::Rewarded).load.Then(Behaviour::Never());
  sdk.LoadRewardedAd("r");
  sdk.LoadRewardedAd("r");
  sdk.LoadRewardedAd("r");
  EXPECT_EQ(seen, std::vector<std::string>{"load failed r No Fill"});
  Step();
  // After one frame Late(2) is not yet due. The three further frames go past it and would also
  // show a stray answer to the third load.
  EXPECT_EQ(seen.size(), 1u);
  Step(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"load failed r No Fill", "loaded r"}));
  // The queued steps are used up, so this fourth load gets the default behaviour and fills inside
  // the call.
  sdk.LoadRewardedAd("r");
  EXPECT_EQ(seen.back(), "loaded r");
  EXPECT_EQ(sdk.CallCount("LoadRewardedAd"), 4);
}

TEST_F(MediationSdkTest, ShowsEndWithOrWithoutRewardFailLateOrStayOnScreen) {
  struct Row {
    Behaviour show;
    std::vector<std::string> now, later;
  };
  // `now` is what the show call itself raises, `later` what the following frames add. The Never
  // row must stay last, because its ad is the one still on screen after the loop.
  const std::vector<Row> rows = {
      {Behaviour::Answer(), {"displayed r", "reward r", "revenue r", "hidden r"}, {}},
      {Behaviour::Refuse(), {"displayed r", "revenue r", "hidden r"}, {}},
      {Behaviour::Fail(), {"display failed r"}, {}},
      {Behaviour::Late(3), {"displayed r"}, {"reward r", "revenue r", "hidden r"}},
      {Behaviour::Never(), {"displayed r"}, {}},
  };
  for (const Row& row : rows) {
    seen.clear();
    sdk.Script(MediationFormat::Rewarded).show.Then(row.show);
    sdk.ShowRewardedAd("r");
    EXPECT_EQ(seen, row.now) << row.show.ToText();
    // Five frames outlast Late(3), and for the other rows they prove that nothing more arrives.
    Step(5);
    std::vector<std::string> all = row.now;
    all.insert(all.end(), row.later.begin(), row.later.end());
    EXPECT_EQ(seen, all) << row.show.ToText();
  }
  EXPECT_TRUE(sdk.IsOnScreen(MediationFormat::Rewarded));
  // Ends the ad of the Never row without a reward. The second call finds nothing on screen and
  // returns false.
  EXPECT_TRUE(sdk.FinishShow(MediationFormat::Rewarded, false));
  EXPECT_FALSE(sdk.FinishShow(MediationFormat::Rewarded, false));
  EXPECT_EQ(seen.back(), "hidden r");
}

TEST_F(MediationSdkTest, DescriptionsCanBeLeftOutAndTheKeyIsNotRecorded) {
  sdk.SetSdkKey("secret-key");
  sdk.Script(MediationFormat::Rewarded).describeAds = false;
  sdk.LoadRewardedAd("r");
  EXPECT_EQ(seen, std::vector<std::string>{"loaded r (no description)"});
  // Searches for a part of the key, so a call that recorded only a piece containing it would fail
  // too.
  for (const std::string& call : sdk.Calls()) EXPECT_EQ(call.find("secret"), std::string::npos);
  EXPECT_EQ(sdk.SdkKey(), "secret-key");

  int initialized = 0;
  keep.push_back(sdk.OnSdkInitializedEvent.Add([&] { ++initialized; }));
  sdk.initialization.Then(Behaviour::Late(2));
  sdk.InitializeSdk({"r", "i"});
  // The late script leaves the service uninitialised when the call returns; the three frames below
  // bring the flag and exactly one event.
  EXPECT_FALSE(sdk.IsInitialized());
  Step(3);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(sdk.Calls().back(), "InitializeSdk r i");
}

}  // namespace
}  // namespace platform::sdk
