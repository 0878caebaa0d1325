// The interstitial offer after a won level, against the ads layer over the mediation
// stand-in.
#include "game/gameplay/services/AdsSystem.h"

#include <gtest/gtest.h>

#include "framework/services/ads/AdsTestSupport.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

using platform::sdk::Behaviour;
using platform::sdk::MediationFormat;

class AdGateTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    Make("Shell").AddComponent<GameSystem>();
    gate = &Make("Ads").AddComponent<AdsSystem>();
    gate->_minLevelToStartShowingInterstitials = 3;
    gate->_levelsBetweenInterstitials = 2;
    harness.system.Initialize();
    harness.now += 100;  // past the gap after the ads' start
  }
  void TearDown() override { AdsSystem::SetFrameworkResolver(nullptr); }
  // The framework as the bridge hands it over once the container exists.
  void ConnectFramework() {
    AdsSystem::SetFrameworkResolver([this] {
      return AdsFramework{harness.Shared(), [this] { return harness.now; },
                          [this](const std::string& e) { events.push_back(e); }};
    });
  }
  PlayerModel& Record() { return GameSystem::Instance()->RecordService().RecordForTests(); }
  // Offers once and records every answer.
  bool Offer() { return gate->TryShowInterstitial("LEVEL_COMPLETED", [this](bool shown) { answers.push_back(shown); }); }

  platform::sdk::ScriptedBehaviour& Show() { return harness.Script(MediationFormat::Interstitial).show; }
  int Shows() const { return harness.sdk->CallCount("ShowInterstitial"); }

  AdsSystem* gate = nullptr;
  framework::testing::AdsHarness harness{engine};
  std::vector<std::string> events;
  std::vector<bool> answers;
};

TEST_F(AdGateTest, InterstitialsComeFromTheMinimumLevelEveryNLevels) {
  ConnectFramework();
  struct Row {
    int min, every;
    std::vector<int> offered;
  };
  for (const Row& r : {Row{3, 2, {3, 5, 7}}, Row{3, 0, {3, 4, 5, 6, 7, 8}}, Row{0, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
                       Row{2, 3, {2, 5, 8}}}) {
    gate->_minLevelToStartShowingInterstitials = r.min;
    gate->_levelsBetweenInterstitials = r.every;
    std::vector<int> offered;
    answers.clear();
    events.clear();
    for (int level = 1; level <= 8; ++level) {
      Record().CurrentLevel = level;
      harness.now += 60;  // past the gap since the one before
      EXPECT_EQ(gate->AreAdsUnlocked(), level >= r.min);
      if (Offer()) offered.push_back(level);
    }
    EXPECT_EQ(offered, r.offered) << r.min << "/" << r.every;
    EXPECT_EQ(answers.size(), 8u);  // one answer per offer, shown or not
    EXPECT_EQ(events.size(), r.offered.size());
    for (const std::string& e : events) EXPECT_EQ(e, "VIDEO_INTERSTITIAL");
  }
}

TEST_F(AdGateTest, AfterTheRemovalOfAdsTheAdsLayerIsNeverAsked) {
  ConnectFramework();
  Record().HasNoAds = true;
  Record().CurrentLevel = 3;
  EXPECT_TRUE(Offer());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Shows(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(AdGateTest, OnlyARealShowIsReportedAndEveryOutcomeAnswersOnce) {
  ConnectFramework();
  Record().CurrentLevel = 3;
  const int64_t created = gate->LastInterstitialWatchedTimestamp;
  Show().Then(Behaviour::Never());

  // Shown: the answer waits for the end of the ad.
  ASSERT_TRUE(Offer());
  EXPECT_EQ(harness.system.Context(), "LEVEL_COMPLETED");
  StepSeconds(1);
  EXPECT_TRUE(answers.empty());
  // Another request while it is on screen: none available, no at once.
  EXPECT_FALSE(Offer());
  EXPECT_EQ(answers, std::vector<bool>{false});
  harness.now += 60;
  EXPECT_TRUE(harness.sdk->FinishShow(MediationFormat::Interstitial, false));
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(gate->LastInterstitialWatchedTimestamp, harness.now);

  // The ad could not play: "not shown", nothing reported, the time kept.
  answers.clear();
  harness.now += 60;
  Show().Then(Behaviour::Fail());
  ASSERT_TRUE(Offer());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(gate->LastInterstitialWatchedTimestamp, harness.now - 60);

  // Inside the gap since the last one: refused by the provider, answered at once.
  answers.clear();
  harness.system.UpdateLastVideoWatchedTimestamp();
  EXPECT_TRUE(Offer());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(events.size(), 1u);
  EXPECT_NE(created, 0);
}

TEST_F(AdGateTest, TheAdsLayerIsLookedUpWhenUsedAndItsAbsenceMeansNotShown) {
  platform::testing::LogCapture log;
  Record().CurrentLevel = 3;
  EXPECT_FALSE(gate->IsInterstitialAvailable());
  EXPECT_FALSE(Offer());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains("#Ads# LEVEL_COMPLETED at level 3: no interstitial (no ads layer)"));

  // The framework arrives after the gate was made (the core scene builds it later).
  ConnectFramework();
  EXPECT_TRUE(gate->IsInterstitialAvailable());
  EXPECT_TRUE(Offer());
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_TRUE(log.Contains("#Ads# LEVEL_COMPLETED at level 3: interstitial shown"));

  harness.Script(MediationFormat::Interstitial).load.SetDefault(Behaviour::Fail());
  harness.now += 60;
  EXPECT_TRUE(Offer());  // shown: the reload after it finds no ad
  EXPECT_FALSE(Offer());
  EXPECT_TRUE(log.Contains("no interstitial (none available)"));
}

}  // namespace
}  // namespace game
