#include "framework/services/ads/VideoAdSystem.h"

#include <gtest/gtest.h>

#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using Outcome = ScriptedInterstitialProvider::Outcome;

struct Answers {
  std::vector<bool> got;
  std::function<void(bool)> Sink() {
    return [this](bool shown) { got.push_back(shown); };
  }
};

TEST(VideoAdSystem, ProvidersAnswerOnceWithWhetherTheAdWasShown) {
  VideoAdSystem ads;
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  auto provider = std::make_shared<ScriptedInterstitialProvider>();
  ads.AddProvider(provider);
  EXPECT_TRUE(ads.IsInterstitialAvailable());

  Answers a;
  ASSERT_TRUE(ads.ShowInterstitial("LEVEL_COMPLETED", a.Sink()));
  EXPECT_TRUE(ads.IsShowingInterstitial());
  EXPECT_EQ(provider->LastContext(), "LEVEL_COMPLETED");
  EXPECT_TRUE(a.got.empty());  // the answer comes when the ad is over
  EXPECT_TRUE(provider->Finish());
  EXPECT_FALSE(provider->Finish());
  EXPECT_EQ(a.got, std::vector<bool>{true});
  EXPECT_FALSE(ads.IsShowingInterstitial());

  provider->outcome = Outcome::Fails;
  provider->answerAtOnce = true;
  ASSERT_TRUE(ads.ShowInterstitial("LEVEL_COMPLETED", a.Sink()));
  EXPECT_EQ(a.got, (std::vector<bool>{true, false}));
}

TEST(VideoAdSystem, RefusedRequestsReturnFalseAndNeverAnswer) {
  platform::testing::LogCapture log;
  VideoAdSystem ads;
  auto first = std::make_shared<ScriptedInterstitialProvider>("first");
  auto second = std::make_shared<ScriptedInterstitialProvider>("second");
  ads.AddProvider(first);
  ads.AddProvider(second);
  ads.SetProviderOrder({"second"});

  Answers a;
  ASSERT_TRUE(ads.ShowInterstitial("A", a.Sink()));
  EXPECT_EQ(second->Requests(), 1);  // the server's order first
  EXPECT_EQ(first->Requests(), 0);
  EXPECT_FALSE(ads.ShowInterstitial("B", a.Sink()));
  EXPECT_TRUE(log.Contains("#Video# Canceling visualization. Already showing an interstitial."));
  second->Finish();

  // A refusing provider passes the request on; when all refuse nothing answers.
  second->outcome = Outcome::Refuses;
  ASSERT_TRUE(ads.ShowInterstitial("C", a.Sink()));
  EXPECT_EQ(first->LastContext(), "C");
  first->Finish();
  first->outcome = Outcome::Refuses;
  EXPECT_FALSE(ads.ShowInterstitial("D", a.Sink()));
  EXPECT_FALSE(ads.IsShowingInterstitial());
  EXPECT_EQ(a.got, (std::vector<bool>{true, true}));
}

TEST(VideoAdSystem, AnAnswerAfterTheSystemIsGoneIsHarmless) {
  auto provider = std::make_shared<ScriptedInterstitialProvider>();
  Answers a;
  {
    VideoAdSystem ads;
    ads.AddProvider(provider);
    ASSERT_TRUE(ads.ShowInterstitial("A", a.Sink()));
  }
  EXPECT_TRUE(provider->Finish());
  EXPECT_EQ(a.got, std::vector<bool>{true});
}

}  // namespace
}  // namespace framework
