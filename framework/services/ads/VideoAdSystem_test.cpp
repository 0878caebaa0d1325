// The video ad system over the mediation stand-in: every request answered once whatever
// the stand-in does, the restart checks around full-screen ads, the interstitial gap,
// retry waits, the provider order, the daily counters and milestones, the ad events and
// the revenue reports.
#include "framework/services/ads/VideoAdSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/services/ads/AdRevenueEventsService.h"
#include "framework/services/ads/AdsTestSupport.h"
#include "framework/services/ads/SdkAdMilestoneReporter.h"
#include "framework/services/ads/VideoAdTasks.h"
#include "framework/services/consent/TaskConsentForm.h"
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"
#include "platform/sdk/attribution/AttributionSdk.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/sdk/socialevents/SocialEventsSdk.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using testing::START;

using platform::sdk::Behaviour;
using platform::sdk::MediationFormat;
using ::testing::ElementsAre;

class AdsTest : public platform::testing::EngineTest {
 protected:
  AdsTest() {
    platform::Preferences::SetCurrent(prefs);
    ResetServices();
  }
  // Installs a fresh store, so counters and milestone marks written by this test are not read by
  // the next one.
  ~AdsTest() override {
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    ResetServices();
  }
  static void ResetServices() {
    platform::sdk::AppAnalyticsSdk::Shared().Reset();
    platform::sdk::AttributionSdk::Shared().Reset();
    platform::sdk::SocialEventsSdk::Shared().Reset();
    platform::sdk::ConsentSdk::Shared().Reset();
  }

  // Appends instead of overwriting, so a request answered twice shows up as two entries.
  AdAnswer Sink() {
    return [this](bool value) { answers.push_back(value); };
  }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  // Declared ahead of the references below, which bind to its members; members are initialised in
  // declaration order.
  testing::AdsHarness harness{engine};
  // Server time in Unix seconds, moved by hand. It is separate from the game time that StepSeconds
  // advances.
  int64_t& now = harness.now;
  std::vector<std::string>& trace = harness.trace;
  std::shared_ptr<platform::sdk::MediationSdk>& sdk = harness.sdk;
  VideoAdSystem& system = harness.system;
  RestartManager& restart = harness.restart;
  std::vector<bool> answers;
  platform::testing::LogCapture log;
};

// Each row sets up one load and one show, makes one request, and checks the answer, the moment it
// comes and the state of the restart checks before and after it.
TEST_F(AdsTest, EveryRequestIsAnsweredOnceAndTheRestartChecksAreOffOnlyWhileAFullScreenAdIsOn) {
  // Banners are off by default, so without this the provider would refuse the banner rows.
  harness.SetVariable("SHOW_BANNER", "1");
  enum Kind { Rewarded, Interstitial, Banner };
  struct Row {
    Kind kind;
    Behaviour load, show;
    bool answer;
    float after;  // seconds until the answer; 0: at once
  };
  // Late counts frames, sixty to the second, so Late(90) means an answer after 1.5 seconds. A load
  // that fails or stays silent gives false at once, because no provider has an ad to show.
  const std::vector<Row> rows = {
      {Rewarded, Behaviour::Answer(), Behaviour::Answer(), true, 0},
      {Rewarded, Behaviour::Answer(), Behaviour::Refuse(), false, 0},  // closed before the reward
      {Rewarded, Behaviour::Answer(), Behaviour::Fail(), false, 0},
      {Rewarded, Behaviour::Answer(), Behaviour::Late(90), true, 1.5f},
      {Rewarded, Behaviour::Answer(), Behaviour::Never(), false, 120},  // the show's time limit
      {Rewarded, Behaviour::Fail(), Behaviour::Answer(), false, 0},     // no ad: every provider refuses
      {Rewarded, Behaviour::Never(), Behaviour::Answer(), false, 0},
      {Interstitial, Behaviour::Answer(), Behaviour::Answer(), true, 0},
      {Interstitial, Behaviour::Answer(), Behaviour::Refuse(), true, 0},  // closed: true whatever the player did
      {Interstitial, Behaviour::Answer(), Behaviour::Fail(), false, 0},
      {Interstitial, Behaviour::Answer(), Behaviour::Late(90), true, 1.5f},
      {Interstitial, Behaviour::Answer(), Behaviour::Never(), false, 120},
      {Interstitial, Behaviour::Fail(), Behaviour::Answer(), false, 0},
      {Banner, Behaviour::Answer(), Behaviour::Answer(), true, 0},
      {Banner, Behaviour::Fail(), Behaviour::Answer(), false, 0},
  };
  for (const Row& row : rows) {
    const MediationFormat format = row.kind == Rewarded       ? MediationFormat::Rewarded
                                   : row.kind == Interstitial ? MediationFormat::Interstitial
                                                              : MediationFormat::Banner;
    // The kind prints as its number, so a failure in a rewarded row begins with 0.
    const std::string what = std::to_string(row.kind) + " " + row.load.ToText() + " " + row.show.ToText();
    // Scripted ahead of Initialize, because the providers ask for their first ads during it.
    harness.Script(format).load.Then(row.load);
    harness.Script(format).show.Then(row.show);
    system.Initialize();
    // Initialize stamps the last-video time with the present, so without this step every
    // interstitial would be refused by the 45-second gap.
    now += 100;  // past the interstitial gap
    answers.clear();
    if (row.kind == Rewarded) system.ShowVideo("MAIN_MENU", Sink());
    if (row.kind == Interstitial) system.ShowInterstitial("LEVEL_COMPLETED", Sink());
    if (row.kind == Banner) system.ShowBanner("MAIN_MENU", EBannerPosition::BOTTOM, Sink());
    // Brackets the expected moment: for 1.5 seconds it looks at 1.0 and again at 2.0, for the
    // 120-second limit at 119.5 and 120.5. Until the answer comes, the restart checks have to stay
    // off.
    if (row.after > 0) {
      EXPECT_TRUE(answers.empty()) << what;
      EXPECT_FALSE(harness.RestartChecksOn()) << what;
      StepSeconds(row.after - 0.5f);
      EXPECT_TRUE(answers.empty()) << what;
      EXPECT_FALSE(harness.RestartChecksOn()) << what;
      StepSeconds(1);
    }
    EXPECT_EQ(answers, std::vector<bool>{row.answer}) << what;
    // A banner does not cover the game, so its rows make no demand on the restart checks.
    EXPECT_TRUE(harness.RestartChecksOn() || row.kind == Banner) << what;
    // What the stand-in still sends of that show answers nothing.
    sdk->FinishShow(format, true);
    StepSeconds(1);
    // Still a single entry after the late finish, which proves that the answered callback was let
    // go.
    EXPECT_EQ(answers.size(), 1u) << what;
    // Ends whatever this row left open, since the next row uses the same system and would
    // otherwise be told that an ad of its kind is already showing.
    system.HideBanner();
    system.Dispose();
    restart.EnableRestart();
  }
}

// With shows that never finish, request A stays pending while B is turned away. The first false
// belongs to B, and the second is A's, given by Dispose.
TEST_F(AdsTest, ARequestWhileOneOfItsKindIsOnScreenHearsNoAtOnceAndDisposeEndsThePendingShow) {
  harness.Script(MediationFormat::Rewarded).show.SetDefault(Behaviour::Never());
  system.Initialize();
  system.ShowVideo("A", Sink());
  EXPECT_TRUE(system.IsShowingVideo());
  system.ShowVideo("B", Sink());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains("#Video# Canceling visualization. Already showing a video."));
  // Turning B away must not switch the checks back on, because A's ad still covers the screen.
  EXPECT_FALSE(harness.RestartChecksOn());

  system.Dispose();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_TRUE(harness.RestartChecksOn());
  sdk->FinishShow(MediationFormat::Rewarded, true);  // after dispose: heard by nobody
  EXPECT_EQ(answers.size(), 2u);
}

// The gap runs from Initialize here, as no video has been watched yet. At 30 seconds the request
// is refused; 15 more make exactly 45, which is enough because the bound is inclusive.
TEST_F(AdsTest, InterstitialsWaitTheGapSinceTheLastWatchedVideo) {
  system.Initialize();
  now += 30;
  system.ShowInterstitial("LEVEL_COMPLETED", Sink());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "Cancelling interstitial visualization from LEVEL_COMPLETED. Time passed: 30 < min time: 45"));
  now += 15;
  system.ShowInterstitial("LEVEL_COMPLETED", Sink());
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(system.LastVideoWatchedTimestamp(), now);  // an interstitial that closed counts
}

// Measures the waits between load requests. They double from 2 seconds up to a ceiling of 64, so
// the sixth and seventh waits are equal.
TEST_F(AdsTest, FailedLoadsRetryAfterGrowingWaitsOfGameTimeAndASuccessResetsThem) {
  auto& load = harness.Script(MediationFormat::Rewarded).load;
  load.SetDefault(Behaviour::Fail("No Fill"));
  system.Initialize();
  std::vector<float> waits;
  for (int failure = 1; failure <= 7; ++failure) {
    const int before = load.Requests();
    float waited = 0;
    // The bound of 100 seconds ends the loop if no retry comes; the wrong wait then fails the
    // comparison below instead of hanging the test.
    while (load.Requests() == before && waited < 100) {
      // Quarter-second steps add up without rounding error in a float, so the waits can be
      // compared with whole numbers.
      StepSeconds(0.25f, 0.25f);
      waited += 0.25f;
    }
    waits.push_back(waited);
  }
  EXPECT_THAT(waits, ElementsAre(2, 4, 8, 16, 32, 64, 64));
  // Game time: at scale 0 nothing is retried.
  platform::Time::SetTimeScale(0);
  const int frozen = load.Requests();
  StepSeconds(100);
  EXPECT_EQ(load.Requests(), frozen);
  platform::Time::SetTimeScale(1);

  load.SetDefault(Behaviour::Answer());
  // Just over the longest wait of 64 seconds, so the pending retry is sure to run and now
  // succeeds.
  StepSeconds(65);
  EXPECT_TRUE(system.IsVideoAvailable());
  load.SetDefault(Behaviour::Fail());
  system.ShowVideo("X", Sink());  // the reload after the show fails once
  const int after = load.Requests();
  // After a success the first wait is 2 seconds again: nothing new at 1.9 seconds, one more
  // request at 2.1. Had the wait not been reset, the next request would be 64 seconds away.
  StepSeconds(1.9f);
  EXPECT_EQ(load.Requests(), after);
  StepSeconds(0.2f);
  EXPECT_EQ(load.Requests(), after + 1);
}

// The switch is read when the SDK is initialised: turning the variable on later neither loads an
// interstitial nor makes one available, until Dispose and a new Initialize read it again.
TEST_F(AdsTest, InterstitialsOffAtInitialisationStayOffUntilTheNextOne) {
  harness.SetVariable("SHOW_INTERSTITIAL", "0");
  system.Initialize();
  EXPECT_EQ(sdk->CallCount("InitializeSdk unit-r"), 1);  // no interstitial unit
  EXPECT_FALSE(system.IsInterstitialAvailable());
  harness.SetVariable("SHOW_INTERSTITIAL", "1");
  EXPECT_FALSE(system.IsInterstitialAvailable());
  EXPECT_EQ(sdk->CallCount("LoadInterstitial"), 0);
  system.Dispose();
  system.Initialize();
  EXPECT_TRUE(system.IsInterstitialAvailable());
}

// Names match by exact case, unknown ones vanish, and repeats stay in place. "None" is a real id
// and is kept, which makes the order non-empty.
TEST_F(AdsTest, TheProviderOrderKeepsProviderNamesOnlyAndNoneMeansNoProvider) {
  using P = EProvider;
  struct Row {
    std::vector<std::string> names;
    std::vector<P> order;
  };
  for (const Row& row : std::vector<Row>{{{"AppLovinMax"}, {P::AppLovinMax}},
                                         {{"APPLOVINMAX"}, {}},
                                         {{"applovinmax"}, {}},
                                         {{"Bogus", "AppLovinMax", "IronSource", "AppLovinMax"},
                                          {P::AppLovinMax, P::IronSource, P::AppLovinMax}},
                                         {{"None"}, {P::None}}})
    EXPECT_EQ(VideoAdSystem::ParseProvidersOrder(row.names), row.order) << row.names[0];

  // The order holds one id that no provider in the scene carries. As it is not empty, Dispatch
  // does not fall back to the list's order, and both requests are refused.
  harness.SetConfiguration(R"({"video_ads_enabled": true, "video_ad_providers_order": ["None"]})");
  system.Initialize();
  // Moves past the gap, so the interstitial's refusal comes from the order and not from the clock.
  now += 100;
  system.ShowVideo("A", Sink());
  system.ShowInterstitial("B", Sink());
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(sdk->CallCount("ShowRewardedAd"), 0);

  // Without a configuration record: no rewarded videos and the list order.
  harness.staticModel = std::make_shared<GameStaticModel<>>();
  // Holds just the game data and the clock. Injecting again replaces the earlier services, so this
  // also runs Initialize without a user model, analytics or milestones.
  platform::di::Container bare;
  bare.Bind<IGameStaticModel>().FromInstance(harness.staticModel);
  bare.Bind<ServerTimeController>().FromInstance(harness.clock);
  system.Inject(bare);
  system.Initialize();
  EXPECT_TRUE(system.AdProvidersOrder().empty());
  system.ShowVideo("A", Sink());
  EXPECT_EQ(answers.back(), false);
  EXPECT_TRUE(log.Contains("Video Ads are disabled in the config file."));
}

// Walks through a first run, a later start on the same day, a start exactly one year later and a
// date beyond 32-bit seconds.
TEST_F(AdsTest, TheDailyCounterResetsOnANewUtcDayAlsoAcrossAYearEnd) {
  system.Initialize();  // first run: the date is stored, the counter untouched
  EXPECT_EQ(prefs->GetString(VideoAdSystem::KEY_LAST_WATCHED_VIDEOS_RESET_DATE), std::to_string(START));
  system.SetVideosWatchedToday(3);
  system.SetTotalVideosWatched(7);
  // One hour after the first start is still the same UTC day, so the count of 3 has to survive.
  now = START + 3600;
  system.Initialize();
  EXPECT_EQ(system.VideosWatchedToday(), 3);

  // 31 December 2026, then 31 December 2027: the same day of the year, another year.
  prefs->SetString(VideoAdSystem::KEY_LAST_WATCHED_VIDEOS_RESET_DATE, "1798675200");
  // Exactly 365 days after the stored date: both fall on day 364 counted from 0, so comparing the
  // day alone would miss the reset.
  now = 1'830'211'200;
  system.Initialize();
  EXPECT_EQ(system.VideosWatchedToday(), 0);
  // The daily reset leaves the all-time count as it was.
  EXPECT_EQ(system.TotalVideosWatched(), 7);
  EXPECT_EQ(prefs->GetString(VideoAdSystem::KEY_LAST_WATCHED_VIDEOS_RESET_DATE), "1830211200");

  // Past 2038 the seconds do not wrap.
  now = 4'102'444'800;  // 2100-01-01
  system.Initialize();
  // The value lies above 2147483647, the largest signed 32-bit number, so a narrower type anywhere
  // on the way would show here.
  EXPECT_EQ(system.LastVideoWatchedTimestamp(), 4'102'444'800);
  EXPECT_EQ(prefs->GetString(VideoAdSystem::KEY_LAST_WATCHED_VIDEOS_RESET_DATE), "4102444800");
}

// The four calls bring the total to 20, 21, 22 and 23. The first three each report one milestone,
// and the fourth finds all of them marked.
TEST_F(AdsTest, MilestonesAreReportedOnceEachSmallestFirst) {
  system.SetTotalVideosWatched(19);  // 20 reached with none reported: one per view
  system.UpdateRewardedsWatched();
  system.UpdateRewardedsWatched();
  system.UpdateRewardedsWatched();
  system.UpdateRewardedsWatched();
  EXPECT_THAT(harness.milestones->reported, ElementsAre("ad_watched_5", "ad_watched_10", "ad_watched_20"));
  EXPECT_EQ(prefs->GetInt("ad_watched_20"), 1);
  EXPECT_EQ(system.TotalVideosWatched(), 23);
}

// Calls the reporter directly, without the ad system, so the recorded calls come from that one
// report.
TEST_F(AdsTest, AMilestoneGoesOnceToEachOfTheThreeAnalyticsServices) {
  SdkAdMilestoneReporter().ReportMilestone("ad_watched_5");
  const auto& firebase = platform::sdk::AppAnalyticsSdk::Shared().calls.Calls();
  ASSERT_EQ(firebase.size(), 1u);
  EXPECT_EQ(firebase[0].operation, "LogEvent");
  EXPECT_EQ(firebase[0].fields.size(), 1u) << "the name alone";
  EXPECT_EQ(firebase[0].Field("name"), "ad_watched_5");
  const auto& social = platform::sdk::SocialEventsSdk::Shared().calls.Calls();
  ASSERT_EQ(social.size(), 1u);
  EXPECT_EQ(social[0].operation, "LogAppEvent");
  EXPECT_EQ(social[0].fields.size(), 1u) << "no value, no parameters";
  const auto& appsflyer = platform::sdk::AttributionSdk::Shared().calls.Calls();
  ASSERT_EQ(appsflyer.size(), 1u);
  EXPECT_EQ(appsflyer[0].operation, "SendEvent");
  EXPECT_EQ(appsflyer[0].Field("name"), "ad_watched_5");

  // A service that refuses the event keeps it from none of the others.
  platform::sdk::AppAnalyticsSdk::Shared().behaviour.Then(Behaviour::Fail("offline"));
  SdkAdMilestoneReporter().ReportMilestone("ad_watched_10");
  // The failure is scripted for a single event in one service; the counts of 2 show that the other
  // two received both milestones.
  EXPECT_EQ(platform::sdk::SocialEventsSdk::Shared().calls.Calls().size(), 2u);
  EXPECT_EQ(platform::sdk::AttributionSdk::Shared().calls.Calls().size(), 2u);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ad_watched_10 not taken by firebase"));

  // The installer's own reporter when none is bound.
  platform::di::Container container;
  // The installer runs on an empty container, so what is resolved below is what it supplies by
  // itself.
  auto& installer = Make("Installer").AddComponent<DIVideoAdInstaller>();
  installer.InstallBindings(container);
  EXPECT_NE(std::dynamic_pointer_cast<SdkAdMilestoneReporter>(container.Resolve<IAdMilestoneReporter>()), nullptr);
  EXPECT_EQ(container.Resolve<platform::sdk::MediationSdk>().get(), &platform::sdk::MediationSdk::Shared());
}

// The start-up's consent step before the ads: not a mediation call before consent is
// answered or its watchdog ends the wait.
TEST_F(AdsTest, TheAdsInitialiseOnlyAfterTheConsentStep) {
  // One start-up: how the consent update and its form behave, and the window in which the ads have
  // to initialise.
  struct Case {
    const char* name;
    Behaviour update, form;
    float atLeast, atMost;  // seconds until the ads initialise
  };
  // Late(180) is 3 seconds at sixty frames each. The two cases without an answer have to end at 5
  // seconds, whether the update or the form is the one that hangs. The half second on top leaves
  // room for whole frames.
  const Case cases[] = {
      {"answered at once", Behaviour::Answer(), Behaviour::Answer(), 0, 0.5f},
      {"the player answers after 3 s", Behaviour::Answer(), Behaviour::Late(180), 3, 3.5f},
      {"never answered", Behaviour::Never(), Behaviour::Answer(), 5, 5.5f},
      {"the form left on screen", Behaviour::Answer(), Behaviour::Never(), 5, 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::sdk::ConsentSdk::Shared().Reset();
    platform::sdk::ConsentSdk::Shared().update.SetDefault(c.update);
    platform::sdk::ConsentSdk::Shared().form.SetDefault(c.form);
    platform::SceneObject& graph = Make(std::string("Boot ") + c.name);
    auto& consent = Make("ConsentForm", &graph).AddComponent<TaskConsentForm>();
    auto& init = Make("InitVideoAds", &graph).AddComponent<TaskInitVideoAds>();
    // This link is what holds the ads back: the ad task waits for the consent task to complete,
    // however that comes about.
    init.dependencies.emplace_back(&consent);
    init.Inject(harness.container);
    consent.WaitDependencies();
    init.WaitDependencies();
    const int before = sdk->CallCount("InitializeSdk");
    float waited = 0;
    // The limit of 10 seconds, twice the longest wait expected, keeps a start-up that never
    // reaches the ads from hanging the test.
    while (sdk->CallCount("InitializeSdk") == before && waited < 10) {
      Step();
      waited += DT;
    }
    // Also holds for the unanswered cases, where the consent step has to complete without the
    // player.
    EXPECT_TRUE(consent.IsCompleted());
    EXPECT_GE(waited, c.atLeast);
    EXPECT_LE(waited, c.atMost);
    // Exactly one more call, so the ads were initialised once and not again when consent was
    // settled.
    EXPECT_EQ(sdk->CallCount("InitializeSdk"), before + 1);
    system.Dispose();
  }
}

// Compares the full trace, so both the events and their order are fixed. The first view gives its
// reward, the second is closed before it.
TEST_F(AdsTest, ARewardedViewPostsItsEventsInOrderClosedAfterOrBeforeTheReward) {
  // Chosen so that the reward lifts the counts from 2 and 4 to 3 and 5, which also reaches the
  // first milestone. Initialize keeps the 2, since a first run stores the date without a reset.
  system.SetVideosWatchedToday(2);
  system.SetTotalVideosWatched(4);
  system.Initialize();
  // Drops what the first load reported during Initialize.
  trace.clear();
  now += 10;
  system.ShowVideo("MAIN_MENU", Sink());
  // PlaybackStarted carries the counts before the view and PlaybackFinished those after it, so the
  // counters must be raised before the finish is posted.
  EXPECT_THAT(trace, ElementsAre("design Started|Video|applovin|Rewarded Video|MAIN_MENU", "bus StartedVideo Video",
                                 "bus PlaybackStarted 2 4", "design Rewarded|Video|applovin|Rewarded Video|MAIN_MENU",
                                 "bus RewardedVideo", "design Ended|Video|applovin|Rewarded Video|MAIN_MENU",
                                 "bus EndedVideo", "video 2 MAIN_MENU applovin", "bus PlaybackFinished true 3 5"));
  EXPECT_THAT(harness.milestones->reported, ElementsAre("ad_watched_5"));
  // The close of the rewarded view stamped the present time, 10 seconds after the stamp from
  // Initialize.
  EXPECT_EQ(system.LastVideoWatchedTimestamp(), now);

  trace.clear();
  harness.Script(MediationFormat::Rewarded).show.Then(Behaviour::Refuse());
  system.ShowVideo("", Sink());
  // Without the reward there is no Rewarded event and the counts stay at 3 and 5. The empty
  // context is replaced by NO CONTEXT in both the design and the video events.
  EXPECT_THAT(trace, ElementsAre("design Started|Video|applovin|Rewarded Video|NO CONTEXT", "bus StartedVideo Video",
                                 "bus PlaybackStarted 3 5", "design Ended|Video|applovin|Rewarded Video|NO CONTEXT",
                                 "bus EndedVideo", "video 1 NO CONTEXT ", "bus PlaybackFinished false 3 5"));
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

// A single failure is enough for the NoVideos report here, because one reply already equals the
// number of providers.
TEST_F(AdsTest, ALoadFailureIsReportedWithItsCodeAndTheFirstLoadResultOnce) {
  harness.Script(MediationFormat::Rewarded).load.Then(Behaviour::Fail());
  system.Initialize();
  // The first-load report (NoVideos) goes before the failure's own events.
  EXPECT_THAT(trace, ElementsAre("video 4  ", "design Error code: -1|Video|AppLovinMax|Rewarded Video|Failed|NO CONTEXT",
                                 "bus FailedVideo"));
  trace.clear();
  // Just past the first retry wait of 2 seconds. The success arrives after the report was marked
  // as sent, so it leaves no trace.
  StepSeconds(2.1f);  // the retry fills: already reported
  EXPECT_TRUE(system.IsVideoAvailable());
  EXPECT_TRUE(trace.empty());
}

// Follows one view's revenue to the game server report and the analytics services, then checks
// Reports on its own with a hand-filled ad, and last an ad that carries no description.
TEST_F(AdsTest, RevenueGoesOutWithItsKeysAndValuesAndTheAdViewedReport) {
  system.Initialize();
  system.ShowVideo("MAIN_MENU", Sink());
  ASSERT_EQ(harness.goals->adViewed.size(), 1u);
  // The revenue goes out twice, as a number here and as text inside the JSON below.
  EXPECT_EQ(harness.goals->adViewed[0].first, 0.0012);
  EXPECT_EQ(harness.goals->adViewed[0].second,
            R"({"provider":"applovin","adUnit":"unit-r","adNetwork":"StandInNetwork","revenue":"0.0012","precision":"exact"})");
  EXPECT_TRUE(log.Contains("#Video# Sending logAdRevenue event to Appsflyer"));
  const auto& firebase = platform::sdk::AppAnalyticsSdk::Shared().calls.Calls();
  // One paid view makes two analytics events, and the attribution service gets a single revenue
  // call of its own.
  ASSERT_EQ(firebase.size(), 2u);
  EXPECT_EQ(firebase[0].Field("name"), "ad_watch");
  EXPECT_EQ(firebase[0].Field("value"), "0.0012");
  EXPECT_EQ(firebase[1].Field("name"), "ad_impression");
  EXPECT_EQ(firebase[1].Field("ad_unit_name"), "unit-r");
  const auto& appsflyer = platform::sdk::AttributionSdk::Shared().calls.Calls();
  ASSERT_EQ(appsflyer.size(), 1u);
  EXPECT_EQ(appsflyer[0].operation, "LogAdRevenue");
  EXPECT_EQ(appsflyer[0].fields,
            (std::vector<std::pair<std::string, std::string>>{{"monetizationNetwork", "StandInNetwork"},
                                                              {"mediationNetwork", "3"},
                                                              {"currency", "USD"},
                                                              {"revenue", "0.0012"},
                                                              {"country", "US"},
                                                              {"ad_unit", "unit-r"},
                                                              {"ad_type", "REWARDED"},
                                                              {"placement", ""}}));

  // Filled by hand, so that each parameter can be traced to its field: NetworkName becomes "aclid"
  // in one event and "ad_source" in the other, and RevenuePrecision becomes "source".
  AdInfo info;
  info.AdUnitIdentifier = "unit-r";
  info.AdFormat = "REWARDED";
  info.NetworkName = "Net";
  info.Placement = "menu";
  info.Revenue = 0.0012;
  info.RevenuePrecision = "exact";
  const auto reports = AdRevenueEventsService::Reports(info);
  ASSERT_EQ(reports.size(), 3u);
  using Params = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(reports[0].name, "ad_watch");
  EXPECT_EQ(reports[0].parameters, (Params{{"currency", "USD"}, {"value", "0.0012"}, {"source", "exact"}, {"aclid", "Net"}}));
  EXPECT_EQ(reports[1].name, "ad_impression");
  EXPECT_EQ(reports[1].parameters, (Params{{"ad_platform", "applovin"}, {"ad_source", "Net"}, {"ad_unit_name", "unit-r"},
                                           {"ad_format", "REWARDED"}, {"currency", "USD"}, {"value", "0.0012"}}));
  EXPECT_EQ(reports[2].service, AdRevenueReport::Service::Attribution);
  EXPECT_EQ(reports[2].mediationNetwork, 3);
  EXPECT_EQ(reports[2].revenue, 0.0012);
  // The revenue and the mediation number travel as fields of the report itself, which is why they
  // are absent from these parameters.
  EXPECT_EQ(reports[2].parameters,
            (Params{{"country", "US"}, {"ad_unit", "unit-r"}, {"ad_type", "REWARDED"}, {"placement", "menu"}}));
  // Only the provider id changes, and the mediation number goes from 3 to 12, so the number is
  // derived from that id.
  info.AdProviderId = "other";
  EXPECT_EQ(AdRevenueEventsService::Reports(info)[2].mediationNetwork, 12);

  // An ad the service did not describe: design and bus events, no revenue, no report.
  harness.Script(MediationFormat::Rewarded).describeAds = false;
  StepSeconds(1);
  // Cleared together with the goals below, so that what follows belongs to the second show alone.
  trace.clear();
  harness.goals->adViewed.clear();
  system.ShowVideo("MAIN_MENU", Sink());
  EXPECT_TRUE(harness.goals->adViewed.empty());
  // The design event still names the provider and the context, although the ad came without a
  // description.
  EXPECT_EQ(trace.front(), "design Started|Video|applovin|Rewarded Video|MAIN_MENU");
  EXPECT_TRUE(AdRevenueEventsService::Reports(AdInfo::From(nullptr)).empty());
  // Very small amounts switch to exponent form, since that is the shortest text that reads back as
  // the same number.
  EXPECT_EQ(RevenueText(1e-7), "1e-07");
}

}  // namespace
}  // namespace framework
