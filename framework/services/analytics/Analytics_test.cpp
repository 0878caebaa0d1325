/*
 * Drives analytics events through the controller and its adapters and checks which calls arrive in
 * the call logs of the shared SDK objects. The main fixture wires one controller to six adapters
 * over a single settings object and a single static model, so a test can change either one and the
 * adapters see it. Some tests go through the controller to check routing and answers; others call
 * one adapter directly to pin names, number formats and start order. The SDK objects, preferences,
 * culture and application version are process-wide, so tests reset what they touch. The last
 * fixture runs the launch-tracking step against a controlled clock and a small container of its
 * own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/services/analytics/AnalyticsConsentRegionCheck.h"
#include "framework/services/analytics/AnalyticsController.h"
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "framework/services/analytics/EditorAnalyticsProvider.h"
#include "framework/services/analytics/FacebookAnalyticsProvider.h"
#include "framework/services/analytics/FirebaseAnalyticsProvider.h"
#include "framework/services/analytics/GameAnalyticsProvider.h"
#include "framework/services/analytics/RecordingAnalyticsProvider.h"
#include "framework/services/analytics/TaskTrackAppLaunch.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"
#include "platform/sdk/attribution/AttributionSdk.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/sdk/gameanalytics/GameAnalyticsSdk.h"
#include "platform/sdk/socialevents/SocialEventsSdk.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Culture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using platform::sdk::AppAnalyticsSdk;
using platform::sdk::AttributionSdk;
using platform::sdk::ConsentSdk;
using platform::sdk::GameAnalyticsSdk;
using platform::sdk::SdkCall;
using platform::sdk::SocialEventsSdk;

// "operation field=value ..." of each call, in order.
std::vector<std::string> Calls(const platform::sdk::SdkCallLog& log) {
  std::vector<std::string> out;
  for (const SdkCall& call : log.Calls()) {
    std::string line = call.operation;
    // Fields are appended in recorded order, so an expected string fixes the field order too. A
    // call without fields leaves the bare operation, as with "StartSDK".
    for (const auto& [key, value] : call.fields) line += " " + key + "=" + value;
    out.push_back(line);
  }
  return out;
}

// The SDK objects are singletons that outlive a test. Without this, calls, consent and initialized
// state from one test would count in the next, so both fixtures run it before and after, and the
// installer test, which has no fixture, runs it by hand.
void ResetStandIns() {
  GameAnalyticsSdk::Shared().Reset();
  AppAnalyticsSdk::Shared().Reset();
  SocialEventsSdk::Shared().Reset();
  AttributionSdk::Shared().Reset();
  ConsentSdk::Shared().Reset();
}

class ResourceDefinition : public ResourceStaticModel {};

// The controller over every adapter, analytics on, the stand-ins fresh.
class AnalyticsTest : public ::testing::Test {
 protected:
  // Member initializers have already run here, so prefs, settings, model, appsFlyer and recording
  // exist and only need to be wired. The controller gets the same objects the tests hold, which
  // lets a test change settings or read the recording afterwards.
  AnalyticsTest() {
    ResetStandIns();
    platform::Preferences::SetCurrent(prefs);
    settings->_analyticsInDevelopmentEnabled = true;
    // One premium and one ordinary resource: the attribution adapter reports only the spending of
    // premium ones, so "gems" gets through and "coins" is dropped.
    auto premium = std::make_shared<ResourceStaticModel>();
    premium->id = "gems";
    premium->premium = true;
    auto soft = std::make_shared<ResourceStaticModel>();
    soft->id = "coins";
    model->resources.insert_or_assign("gems", premium);
    model->resources.insert_or_assign("coins", soft);
    controller.GameAnalytics = std::make_shared<GameAnalyticsProvider>(settings);
    controller.FacebookAnalytics = std::make_shared<FacebookAnalyticsProvider>(settings);
    controller.FirebaseAnalytics = std::make_shared<FirebaseAnalyticsProvider>();
    controller.EditorAnalyticsProvider = std::make_shared<EditorAnalyticsProvider>();
    controller.AppsFlyerAnalytics = appsFlyer;
    controller.Recording = recording;
    controller.Settings = settings;
    controller.StaticModel = model;
    // The attribution adapter needs all three collectors before it sets custom data. With one
    // missing it logs an error and leaves the data as it was.
    appsFlyer->SetPlayerTagCollector(std::make_shared<Tags>());
    appsFlyer->SetProgressCollector(std::make_shared<FakeCollector>());
    appsFlyer->SetStatisticsCollector(std::make_shared<AppsFlyerStatisticsCollector>(nullptr));
  }
  // Culture and preferences are global as well. One test switches to German number formatting,
  // which must not reach the tests that run after it.
  ~AnalyticsTest() override {
    ResetStandIns();
    platform::Culture::SetCurrent("");
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
  }

  // Fixed tags for the custom data. Only the first has text, and the attribution test looks for it
  // as "player_tag_1=default".
  struct Tags : IAppsFlyerPlayerTagCollector {
    std::string GetPlayerTag1() override { return "default"; }
    std::string GetPlayerTag2() override { return {}; }
    std::string GetPlayerTag3() override { return {}; }
    std::string GetPlayerTag4() override { return {}; }
  };

  // Which stand-ins took anything since the last call, as "G", "A", "S", "T" (game
  // analytics, app analytics, social events, attribution events).
  std::string Reached() {
    // Compares the current counts with those kept from the previous call, then moves the
    // baselines, so each answer covers only what happened in between. The baselines are absolute
    // counts: clearing a log between two calls would hide new entries until the count passed the
    // old one again. Letters are added in the fixed order G, A, S, T, and expectations must follow
    // it.
    std::string out;
    if (GameAnalyticsSdk::Shared().calls.Calls().size() > _ga) out += "G";
    // Counts only LogEvent, so setting consent or a custom key does not pass for a delivered
    // event.
    if (AppAnalyticsSdk::Shared().calls.Count("LogEvent") > _app) out += "A";
    if (SocialEventsSdk::Shared().calls.Count("LogPurchase") + SocialEventsSdk::Shared().calls.Count("LogAppEvent") >
        _social)
      out += "S";
    // SetAdditionalData is left out on purpose: it goes along with events the adapter then drops,
    // so counting it would report "T" for events that were never sent.
    if (AttributionSdk::Shared().calls.Count("SendEvent") > _attribution) out += "T";
    _ga = GameAnalyticsSdk::Shared().calls.Calls().size();
    _app = AppAnalyticsSdk::Shared().calls.Count("LogEvent");
    _social = SocialEventsSdk::Shared().calls.Count("LogPurchase") + SocialEventsSdk::Shared().calls.Count("LogAppEvent");
    _attribution = AttributionSdk::Shared().calls.Count("SendEvent");
    return out;
  }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  std::shared_ptr<AnalyticsSettings> settings = std::make_shared<AnalyticsSettings>();
  std::shared_ptr<GameStaticModel<>> model = std::make_shared<GameStaticModel<>>();
  // Must stay declared after settings and model: members are initialized in declaration order, and
  // this one takes both pointers.
  std::shared_ptr<AppsFlyerAnalyticsProvider> appsFlyer =
      std::make_shared<AppsFlyerAnalyticsProvider>(nullptr, platform::Ref<AppsFlyerCallbackReceiver>(), settings, model);
  std::shared_ptr<RecordingAnalyticsProvider> recording = std::make_shared<RecordingAnalyticsProvider>();
  AnalyticsController controller;
  platform::testing::LogCapture quiet;  // the attribution adapter logs its custom data with every event
  // Baselines for Reached(): the counts seen at its previous call.
  size_t _ga = 0, _app = 0, _social = 0, _attribution = 0;
};

// Sends the same ten cases before and after Initialize. Routing is the same in both rounds except
// for app analytics, while the answer changes for each case expected to answer true.
TEST_F(AnalyticsTest, EachEventKindReachesItsServicesAndAnswersAsTheAdaptersDo) {
  struct Case {
    std::shared_ptr<const IEvent> event;
    const char* reached;
    bool answer;
  };
  const std::shared_ptr<const IEvent> business =
      std::make_shared<BusinessEvent>("pack", "Gold & Gems Pack", 4.99f, "4,99 €", "EUR", "Shop", "r", "s");
  // The first three cases show that the name is matched exactly: "AWAKE" also goes to attribution,
  // but lower case or a trailing space keeps it with game analytics alone. The answer is no proof
  // of delivery: the level event reaches attribution and still answers false, and a null event
  // reaches nothing and answers true once initialized.
  const Case cases[] = {
      {std::make_shared<DesignEvent>("AWAKE"), "GT", true},
      {std::make_shared<DesignEvent>("awake"), "G", true},
      {std::make_shared<DesignEvent>("AWAKE "), "G", true},
      {std::make_shared<DesignEvent>("LEVEL_START"), "G", true},
      {business, "GAST", true},
      {std::make_shared<ResourceEvent>(ResourceEvent::EType::Substraction, "shop", "hat", 10.f, "gems"), "GT", false},
      {std::make_shared<LevelAchievedEvent>(3, 120), "T", false},
      {std::make_shared<TutorialCompletionEvent>("intro"), "AST", true},
      {std::make_shared<CheckoutInitiatedEvent>("pack", "p1", 0.99f, "USD"), "S", true},
      {nullptr, "", true},
  };
  for (bool initialized : {false, true}) {
    if (initialized) controller.Initialize("ES", "--");
    // Throws away what Initialize itself sent, such as the "INIT" attribution event, which would
    // otherwise be counted for the first case.
    Reached();
    for (const Case& c : cases) {
      // DescribeEvent takes a reference, so the null case needs its own text.
      const std::string what = c.event ? DescribeEvent(*c.event) : "no event";
      const bool answer = controller.SendEvent(c.event);
      std::string expected = c.reached;
      // Before the app analytics adapter is ready it takes nothing.
      if (!initialized) std::erase(expected, 'A');
      EXPECT_EQ(Reached(), expected) << what;
      // And every event answers false.
      EXPECT_EQ(answer, initialized && c.answer) << what << (initialized ? " ready" : " before start");
    }
  }
  // Nine of the ten cases carry an event and there are two rounds, 9 * 2 = 18. The null event is
  // not recorded.
  EXPECT_EQ(recording->Events().size(), 18u) << "every event taken, both rounds";
}

TEST_F(AnalyticsTest, SwitchedOffEveryCallAnswersTrueAndNothingLeaves) {
  // The adapters hold this same settings object, so switching it after the fixture is built is
  // enough.
  settings->_analyticsInDevelopmentEnabled = false;
  controller.Initialize("ES", "--");
  Reached();
  EXPECT_TRUE(controller.SendEvent(std::make_shared<DesignEvent>("AWAKE")));
  EXPECT_TRUE(controller.SendEvent(std::make_shared<ResourceEvent>(ResourceEvent::EType::Substraction, "a", "b", 1.f, "gems")));
  // This call takes its own route: the recording provider files it under AttributionEvents(),
  // which is why the counts below are two and one rather than three.
  EXPECT_TRUE(controller.SendEventToAppsflyer(std::make_shared<DesignEvent>("TRY_REGISTER")));
  EXPECT_EQ(Reached(), "");
  // Reached() does not count custom data, so it is checked by itself. The adapter has to return
  // before setting it when analytics is off.
  EXPECT_EQ(AttributionSdk::Shared().calls.Count("SetAdditionalData"), 0u);
  EXPECT_EQ(recording->Events().size(), 2u) << "the recording provider still hears them";
  EXPECT_EQ(recording->AttributionEvents().size(), 1u);
}

// Follows one controller through two starts. The first has no local user id in the model and
// reports "INIT" to attribution; the second has one and sends nothing there.
TEST_F(AnalyticsTest, InitializeStartsTheAdaptersAndTellsAttributionOfAPlayerWhoNeverRegistered) {
  controller.Initialize("ES", "--");
  EXPECT_TRUE(GameAnalyticsSdk::Shared().IsInitialized());
  EXPECT_TRUE(SocialEventsSdk::Shared().IsInitialized());
  EXPECT_EQ(SocialEventsSdk::Shared().calls.Count("ActivateApp"), 1u);
  ASSERT_EQ(AttributionSdk::Shared().calls.Count("SendEvent"), 1u);
  EXPECT_EQ(AttributionSdk::Shared().calls.Of("SendEvent")[0].Field("name"), "INIT");
  EXPECT_FALSE(AttributionSdk::Shared().Initialized()) << "attribution starts by its own steps";

  AttributionSdk::Shared().calls.Clear();
  // A user id in the model is what marks the player as registered, so the next Initialize must
  // stay silent towards attribution.
  model->SetLocalUserId("u-7");
  controller.Initialize("ES", "--");
  EXPECT_EQ(AttributionSdk::Shared().calls.Count("SendEvent"), 0u);

  controller.SetUserId("u-7");
  controller.SetCurrencyCode("EUR");
  controller.Resume();
  // One SetUserId on the controller fans out: attribution takes it as the customer id, app
  // analytics as the custom key "UserId".
  EXPECT_EQ(AttributionSdk::Shared().CustomerUserId(), "u-7");
  EXPECT_EQ(AppAnalyticsSdk::Shared().CustomKeys().at("UserId"), "u-7");
  EXPECT_EQ(AttributionSdk::Shared().calls.Of("SetCurrencyCode")[0].Field("code"), "EUR");
  // One activation from each of the two Initialize calls and one from Resume, since this log was
  // not cleared in between.
  EXPECT_EQ(SocialEventsSdk::Shared().calls.Count("ActivateApp"), 3u);
  EXPECT_TRUE(controller.SendEventToAppsflyer(std::make_shared<DesignEvent>("TRY_REGISTER")));
  EXPECT_EQ(AttributionSdk::Shared().calls.Of("SendEvent").back().Field("name"), "TRY_REGISTER");
}

// The continent is looked at first. "EU", "--", "N/A" and an empty one hand the decision to the
// country list, while another known continent rules consent out even for a listed country.
TEST(AnalyticsConsentRegionCheckTest, TheCountryDecidesInEuropeOrWhereTheContinentIsUnknown) {
  struct Case {
    const char* country;
    const char* continent;
    bool required;
  };
  // "DE" with "NA" is false because the continent is known and is not Europe. "de" is false
  // because codes are compared with their case, and "CH" because being in Europe is not enough
  // without being on the list.
  for (const Case& c : {Case{"DE", "EU", true}, Case{"DE", "--", true}, Case{"DE", "N/A", true}, Case{"SE", "", true},
                        Case{"de", "EU", false}, Case{"CH", "EU", false}, Case{"DE", "NA", false},
                        Case{"US", "--", false}, Case{"N/A", "N/A", false}})
    EXPECT_EQ(AnalyticsConsentRegionCheck::CountryRequireConsent(c.country, c.continent), c.required)
        << c.country << " " << c.continent;
  EXPECT_EQ(AnalyticsConsentRegionCheck::CountryCodesWithRequiredConsent.front(), "AT");
  EXPECT_EQ(AnalyticsConsentRegionCheck::CountryCodesWithRequiredConsent.back(), "SE");
}

TEST_F(AnalyticsTest, AppAnalyticsTakesConsentInTheRegionOnlyAndItsLogLineSaysWhy) {
  struct Case {
    const char* country;
    const char* continent;
    ConsentSdk::ConsentStatus consent;
    const char* set;  // what the four consent types were set to; empty: untouched
    const char* line;
  };
  // The first two cases need consent, and the status decides between "Granted" and "Denied". In
  // the last two consent has been obtained but the region does not ask for it, so the SDK's
  // consent settings must stay untouched.
  const Case cases[] = {
      {"DE", "--", ConsentSdk::ConsentStatus::Obtained, "Granted", "#geoip# Detected required consent beacuse the player is in DE (--)"},
      {"FR", "N/A", ConsentSdk::ConsentStatus::Required, "Denied", "#geoip# Detected required consent"},
      {"US", "--", ConsentSdk::ConsentStatus::Obtained, "", "#geoip# Player DO NOT require consent beacuse they are in US (--)"},
      {"DE", "AS", ConsentSdk::ConsentStatus::Obtained, "", "#geoip# Player DO NOT require consent"},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that the single SetConsent call expected below can only come from
    // this case's adapter.
    ResetStandIns();
    platform::testing::LogCapture log;
    ConsentSdk& consent = ConsentSdk::Shared();
    // The status has to be in place before the adapter starts, because the adapter applies consent
    // during Initialize. Setting it afterwards would leave the case running on the reset status.
    consent.statusAfterUpdate = c.consent;
    consent.Update(false, nullptr);
    FirebaseAnalyticsProvider firebase;
    EditorAnalyticsProvider editor;
    firebase.Initialize(c.country, c.continent);
    editor.Initialize(c.country, c.continent);
    const auto sets = AppAnalyticsSdk::Shared().calls.Of("SetConsent");
    if (*c.set) {
      ASSERT_EQ(sets.size(), 1u) << c.country;
      // One call carries all four consent types with the same value. ElementsAre fixes their order
      // as well.
      EXPECT_THAT(sets[0].fields, ElementsAre(std::pair<std::string, std::string>{"AnalyticsStorage", c.set},
                                              std::pair<std::string, std::string>{"AdStorage", c.set},
                                              std::pair<std::string, std::string>{"AdUserData", c.set},
                                              std::pair<std::string, std::string>{"AdPersonalization", c.set}));
      EXPECT_TRUE(log.Contains(platform::LogLevel::Info, std::string("#Firebase# Consent status set to ") + c.set));
    } else {
      EXPECT_TRUE(sets.empty()) << c.country << " " << c.continent;
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, c.line)) << c.country;
    EXPECT_TRUE(firebase.IsInitialized());
  }
}

// Pins the ids, amounts and currencies that game analytics receives, and for some of the same
// events the names app analytics receives.
TEST_F(AnalyticsTest, TheGameAnalyticsAdapterNamesEachEventAsTheServiceExpects) {
  GameAnalyticsSdk& sdk = GameAnalyticsSdk::Shared();
  // Must be set before Initialize, which rewrites the list. "gems_2" loses its "_2" and
  // "soft-coins" its hyphen. The resulting duplicate "gems" stays in the list, so its length does
  // not change.
  sdk.resourceCurrencies = {"gems", "gems_2", "soft-coins"};
  controller.Initialize("ES", "--");
  EXPECT_THAT(sdk.resourceCurrencies, ElementsAre("gems", "gems", "softcoins"));
  // Drops the calls made while starting, since the list below must match the log exactly.
  sdk.calls.Clear();
  using Action = VideoAdEvent::VIDEO_AD_EVENT_ACTION;
  using Type = VideoAdEvent::VIDEO_AD_TYPE;
  // Categories come before the name, so "C" in A and B becomes "A:B:C", and an event without a
  // value sends no value field. Item ids lose their spaces and "&" becomes "And". The nearest
  // float to 4.99 is slightly below it, about 4.9899998, so the expected 499 also guards against
  // an amount that ends up as 498.
  const std::shared_ptr<const IEvent> events[] = {
      std::make_shared<DesignEvent>("C", std::map<std::string, std::string>{}, std::vector<std::string>{"A", "B"}, 3.f),
      std::make_shared<DesignEvent>("Ok"),
      std::make_shared<BusinessEvent>("pack", "Gold & Gems Pack", 4.99f, "", "EUR", "Shop", "", ""),
      std::make_shared<BusinessEvent>("pack", "p", 0.99f, "", "USD", "Shop", "", ""),
      std::make_shared<ResourceEvent>(ResourceEvent::EType::Addition, "level", "win", 5.f, "soft-coins"),
      std::make_shared<VideoAdEvent>(Action::Saw, "Z", "P", Type::Rewarded),
      std::make_shared<VideoAdEvent>(Action::Available, "Z", "P", Type::Rewarded),
      std::make_shared<VideoAdEvent>(Action::Printed, "Z", "P", Type::Interstitial),
      std::make_shared<VideoAdEvent>(Action::Cancelled, "Z", "P", Type::Interstitial),
  };
  for (const auto& event : events) controller.SendEvent(event);
  // Nine events make twelve calls. A rewarded "Saw" gives three: the design event, the show and
  // the reward. A cancelled interstitial gives two, the design event and a show. The other seven
  // give one each. "Available" replaces provider and zone with "Statistics".
  EXPECT_THAT(Calls(sdk.calls),
              ElementsAre("DesignEvent id=A:B:C value=3", "DesignEvent id=Ok",
                          "BusinessEvent currency=EUR amount=499 itemType=pack itemId=GoldAndGemsPack cartType=Shop",
                          "BusinessEvent currency=USD amount=99 itemType=pack itemId=p cartType=Shop",
                          "ResourceEvent flow=Source currency=softcoins amount=5 itemType=level itemId=win",
                          "DesignEvent id=Saw:P:Z:VIDEO", "AdEvent action=Show adType=RewardedVideo sdkName=P placement=Z",
                          "AdEvent action=RewardReceived adType=RewardedVideo sdkName=P placement=Z",
                          "DesignEvent id=Available:Statistics:VIDEO", "DesignEvent id=Printed:Z:VIDEO",
                          "DesignEvent id=Cancelled:Z:VIDEO",
                          "AdEvent action=Show adType=Interstitial sdkName=P placement=Z"));
  // Only a subset is asked for, because this log was not cleared after Initialize and also holds
  // calls not listed here.
  EXPECT_THAT(Calls(AppAnalyticsSdk::Shared().calls),
              ::testing::IsSupersetOf({"LogEvent name=BUSSINESS_pack_GoldAndGemsPack", "LogEvent name=V_Saw_P_Z_VIDEO",
                                       "LogEvent name=V_Available_Stat_VIDEO", "LogEvent name=AD_IMPRESSION"}));
}

// The limit is 8192 code points, not bytes. A message at the limit passes whole; one code point
// more and it is cut to 8191.
TEST_F(AnalyticsTest, ErrorMessagesAreCutAtWholeCodePointsForEveryAdapter) {
  controller.Initialize("ES", "--");
  const std::string euro = "\xE2\x82\xAC";  // three bytes, one code point
  struct Case {
    std::string message;
    size_t codePoints;
  };
  std::string euros;
  for (int i = 0; i < 8193; ++i) euros += euro;
  // The euro text has 8193 code points in 24579 bytes and is cut. Its first 8192 * 3 = 24576 bytes
  // are exactly 8192 code points and pass uncut, although the byte count is far above 8192.
  const Case cases[] = {{std::string(8192, 'x'), 8192}, {std::string(8193, 'x'), 8191}, {euros, 8191},
                        {euros.substr(0, 8192 * 3), 8192}};
  for (const Case& c : cases) {
    // Both logs are emptied for each case, because the checks below read the entry at index 0.
    recording->Clear();
    GameAnalyticsSdk::Shared().calls.Clear();
    controller.SendEvent(std::make_shared<ErrorEvent>("E", ErrorEvent::ESeverity::Warning, c.message));
    const std::string sent = GameAnalyticsSdk::Shared().calls.Of("ErrorEvent").at(0).Field("message");
    size_t codePoints = 0;
    // Counts the bytes that are not UTF-8 continuation bytes, whose top two bits are 10. Of the
    // euro's three bytes only 0xE2 counts; 0x82 and 0xAC do not.
    for (unsigned char ch : sent) codePoints += (ch & 0xC0) != 0x80;
    EXPECT_EQ(codePoints, c.codePoints) << c.message.size();
    EXPECT_EQ(c.message.compare(0, sent.size(), sent), 0) << "a prefix, never a split sequence";
    // The recording provider holds the shortened text too, so the cut happens before the event is
    // handed to the adapters, not inside the game analytics one.
    EXPECT_EQ(recording->EventsOf<ErrorEvent>().at(0)->Message, sent) << "the others see the cut message";
  }
}

// Walks one adapter through not ready, failing and working sends. The exact list at the end shows
// that neither the early send nor the failed one left a LogEvent call.
TEST_F(AnalyticsTest, AppAnalyticsNamesAndGuardsItsSends) {
  FirebaseAnalyticsProvider firebase;
  EXPECT_FALSE(firebase.SendEvent(std::make_shared<TutorialCompletionEvent>("t"))) << "not ready";
  // "US" asks for no consent, so no SetConsent call turns up in the exact list below.
  firebase.Initialize("US", "--");
  AppAnalyticsSdk& sdk = AppAnalyticsSdk::Shared();
  // Queues a failure for one call only: the next send fails and the same event sent again goes
  // through.
  sdk.behaviour.Then(platform::sdk::Behaviour::Fail("quota"));
  EXPECT_FALSE(firebase.SendEvent(std::make_shared<TutorialCompletionEvent>("t"))) << "a failed send is caught";
  EXPECT_TRUE(firebase.SendEvent(std::make_shared<TutorialCompletionEvent>("t")));
  // Answers true yet adds no call: this adapter accepts a plain design event without forwarding
  // it.
  EXPECT_TRUE(firebase.SendEvent(std::make_shared<DesignEvent>("X")));
  EXPECT_TRUE(firebase.SendEvent(
      std::make_shared<AdWatchEvent>("ad_watch", "USD", 0.25, "exact", "net", "ES", "idfa-1", "idfv-1")));
  EXPECT_TRUE(firebase.SendEvent(std::make_shared<AdImpressionEvent>("ad_impression", "max", "src", "unit", "REWARDED",
                                                                     "USD", 0.5)));
  // The ad events travel under their own names, and their fields are renamed: the network becomes
  // "aclid", the country "location" and "idfa-1" the "item_id". "idfv-1" is not sent.
  EXPECT_THAT(Calls(sdk.calls),
              ElementsAre("LogEvent name=TUTORIAL_COMPLETE",
                          "LogEvent name=ad_watch currency=USD value=0.25 source=exact aclid=net location=ES item_id=idfa-1",
                          "LogEvent name=ad_impression ad_platform=max ad_source=src ad_unit_name=unit ad_format=REWARDED "
                          "currency=USD value=0.5"));
}

TEST_F(AnalyticsTest, TheSocialAdapterActivatesOnceInitializedAndNamesItsAppEvents) {
  SocialEventsSdk& sdk = SocialEventsSdk::Shared();
  FacebookAnalyticsProvider social(settings);
  // The first initialization never completes, so neither Initialize nor Resume may activate the
  // app. The second one completes and activates, and Resume adds another, which makes the two
  // counted below.
  sdk.initialization.Then(platform::sdk::Behaviour::Never());
  social.Initialize("ES", "--");
  social.Resume();
  EXPECT_EQ(sdk.calls.Count("ActivateApp"), 0u) << "not initialized yet";
  social.Initialize("ES", "--");
  social.Resume();
  EXPECT_EQ(sdk.calls.Count("ActivateApp"), 2u);
  EXPECT_TRUE(social.SendEvent(std::make_shared<CompleteRegistrationEvent>()));
  EXPECT_TRUE(social.SendEvent(std::make_shared<RateEvent>(5.f, 4.f)));
  EXPECT_TRUE(social.SendEvent(std::make_shared<AchievementUnlockedEvent>("first win")));
  // There is no mapping for a reached level here, and this adapter says so by answering false.
  EXPECT_FALSE(social.SendEvent(std::make_shared<LevelAchievedEvent>(1, 2)));
  // A subset, because the same log also holds the ActivateApp calls. For the rating, the value
  // given travels as valueToSum and the maximum as its own field.
  EXPECT_THAT(Calls(sdk.calls), ::testing::IsSupersetOf(
                                    {"LogAppEvent name=fb_mobile_complete_registration",
                                     "LogAppEvent name=fb_mobile_rate valueToSum=4 fb_content_type=APP_RATE "
                                     "fb_content_id=APP_RATE fb_max_rating_value=5",
                                     "LogAppEvent name=fb_mobile_achievement_unlocked fb_description=first win"}));
}

// Calls the adapter directly and without Initialize, since SendEvent does not wait for it.
TEST_F(AnalyticsTest, AttributionMapsItsEventsWithInvariantNumbersAndTheCustomData) {
  // German formatting writes a decimal comma. The "1.5" expected below shows that the numbers
  // ignore the current culture.
  platform::Culture::SetCurrent("de-DE");
  // The version appears as af_param_1 in each mapped event except the purchase.
  platform::Application::SetVersion("2.3.0");
  AttributionSdk& sdk = AttributionSdk::Shared();
  // Ten events go in and seven come out. Dropped are the gained gems, because only spending
  // counts, the spent coins, because they are not premium, and the checkout, which has no mapping.
  // SendEvent answers true for those as well.
  const std::shared_ptr<const IEvent> events[] = {
      std::make_shared<BusinessEvent>("pack", "p1", 1.5f, "", "EUR", "Shop", "", ""),
      std::make_shared<DesignEvent>("LevelComplete"),
      std::make_shared<ResourceEvent>(ResourceEvent::EType::Substraction, "shop", "hat", 1.5f, "gems"),
      std::make_shared<ResourceEvent>(ResourceEvent::EType::Addition, "shop", "hat", 10.f, "gems"),
      std::make_shared<ResourceEvent>(ResourceEvent::EType::Substraction, "shop", "hat", 10.f, "coins"),
      std::make_shared<LevelAchievedEvent>(12345, 1500),
      std::make_shared<RateEvent>(5.f, 4.5f),
      std::make_shared<ImpressionDataAdEvent>("ad_revenue", "USD", 0.000123456, "exact", "net", "ES", "", ""),
      std::make_shared<ImpressionDataAdEvent>("ad_revenue", "USD", 2.0, "exact", "net", "ES", "", ""),
      std::make_shared<CheckoutInitiatedEvent>("pack", "p1", 0.99f, "USD"),
  };
  for (const auto& event : events) EXPECT_TRUE(appsFlyer->SendEvent(event));
  EXPECT_THAT(Calls(sdk.calls), ::testing::Contains(::testing::HasSubstr("SetAdditionalData player_tag_1=default")));
  std::vector<std::string> sent;
  // Only SendEvent calls are listed here, because the full log has a SetAdditionalData call in
  // front of each event.
  for (const SdkCall& call : sdk.calls.Of("SendEvent")) {
    std::string line;
    for (const auto& [key, value] : call.fields) line += (line.empty() ? "" : " ") + key + "=" + value;
    sent.push_back(line);
  }
  // Ad revenue keeps at most five decimals without trailing zeros: 0.000123456 becomes "0.00012"
  // and 2.0 becomes "2".
  EXPECT_THAT(sent, ElementsAre("name=af_purchase af_content_type=pack af_content_id=p1 af_currency=EUR af_quantity=1 "
                                "af_revenue=1.5",
                                "name=Level_Complete af_param_1=2.3.0",
                                "name=af_spent_credits af_price=1.5 af_content_type=shop af_content_id=hat af_param_1=2.3.0",
                                "name=af_level_achieved af_level=12345 af_score=1500 af_param_1=2.3.0",
                                "name=af_rate af_rating_value=4.5 af_content_type=APP_RATE af_content_id=APP_RATE "
                                "af_max_rating_value=5 af_param_1=2.3.0",
                                "name=ad_revenue af_currency=USD af_revenue=0.00012 Precision=exact AdNetwork=net Country=ES "
                                "af_param_1=2.3.0",
                                "name=ad_revenue af_currency=USD af_revenue=2 Precision=exact AdNetwork=net Country=ES "
                                "af_param_1=2.3.0"));
  // The version is process-wide and the fixture's destructor does not restore it.
  platform::Application::ResetToDefaults();
}

TEST_F(AnalyticsTest, AMissingCollectorIsLoggedOnceAndTheEventStillGoesOut) {
  AttributionSdk& sdk = AttributionSdk::Shared();
  // One send with the collectors complete, so that the SDK holds custom data before the progress
  // collector is taken away.
  appsFlyer->SendEvent(std::make_shared<LoginEvent>());
  const auto data = sdk.AdditionalData();
  appsFlyer->SetProgressCollector(nullptr);
  platform::testing::LogCapture log;
  for (int i = 0; i < 3; ++i) appsFlyer->SendEvent(std::make_shared<LoginEvent>());
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "FATAL ERROR: No IAppsFlyerProgressCollector provided"));
  // The complete send plus the three without the collector. The missing collector costs only the
  // refresh of the custom data, not the event.
  EXPECT_EQ(sdk.calls.Count("SendEvent"), 4u);
  EXPECT_EQ(sdk.AdditionalData(), data) << "the custom data last set";
  // The position of the keys matters too: current_goal is at index 4, and the launch test below
  // reads it by that index.
  const std::vector<std::string> keys{"player_tag_1", "player_tag_2", "player_tag_3", "player_tag_4", "current_goal",
                                      "first_version", "total_purchases", "sessions", "bought_gems", "earned_gems",
                                      "spent_gems", "ads_viewed", "total_usd"};
  ASSERT_EQ(data.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(data[i].first, keys[i]);
  EXPECT_EQ(data[4].second, "CORE_GOAL");
}

// Uses an adapter of its own, since the fixture's one has no ids. Repeated calls to either step
// must not reach the SDK twice.
TEST_F(AnalyticsTest, AttributionStartsOnceThroughItsOwnStepsWithTheSettingsIds) {
  auto ids = std::make_shared<AppsFlyerSettings>();
  ids->AppKey = "dev-key";
  ids->AndroidId = "com.example.snake";
  AppsFlyerAnalyticsProvider adapter(ids, {}, settings, model);
  adapter.Initialize("", "");
  adapter.Initialize("", "");
  adapter.StartAnalytics();
  adapter.StartAnalytics();
  AttributionSdk& sdk = AttributionSdk::Shared();
  EXPECT_EQ(sdk.calls.Count("InitSDK"), 1u);
  EXPECT_EQ(sdk.calls.Count("StartSDK"), 1u);
  // The Android id is used because the platform here is not iPhone.
  EXPECT_EQ(sdk.calls.Of("InitSDK")[0].Field("appId"), "com.example.snake");
  EXPECT_EQ(sdk.calls.Of("InitSDK")[0].Field("appKey"), "***") << "the key is never recorded";
  EXPECT_TRUE(sdk.HasAppKey());
  // StartSDK comes last and only through StartAnalytics; Initialize makes the three calls before
  // it.
  EXPECT_THAT(Calls(sdk.calls), ElementsAre(::testing::StartsWith("InitSDK"), "EnableTCFDataCollection enabled=True",
                                            "StartAdRevenue", "StartSDK"));
  // Asked directly, the adapter answers false, while the controller's method of the same name
  // answers true in the tests above.
  EXPECT_FALSE(adapter.SendEventToAppsflyer(std::make_shared<LoginEvent>()));
}

TEST(AnalyticsInstallerTest, BindsTheControllerUnderBothInterfacesOverTheAuthoredSettings) {
  ResetStandIns();
  // The root must be set before the two assets are loaded, because they are found relative to it.
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  platform::testing::LogCapture log;
  DIAnalyticsControllerInstaller installer;
  installer.settings.asset = platform::Resources::Load<AnalyticsSettings>("Settings/AnalyticsSettings");
  installer.appsFlyerSettings.asset = platform::Resources::Load<AppsFlyerSettings>("Settings/AppsFlyerSettings");
  platform::di::Container container;
  container.Install(installer);
  container.Initialize();
  auto facade = container.Resolve<IAnalyticsProvider>();
  // Both sides are cast to the same interface before comparing. With several base classes, one
  // object can have a different address under each, so comparing the raw pointers would say
  // nothing about identity.
  EXPECT_EQ(facade.get(), static_cast<IAnalyticsProvider*>(container.Resolve<AnalyticsController>().get()));
  EXPECT_EQ(static_cast<IAnalyticsAppsFlyerInfo*>(container.Resolve<AnalyticsController>().get()),
            container.Resolve<IAnalyticsAppsFlyerInfo>().get());
  EXPECT_NE(container.Resolve<AppsFlyerSettings>()->AndroidId, "");
  // The controller was never initialized, yet the event arrives: game analytics and the recording
  // provider do not wait for it.
  facade->SendEvent(std::make_shared<DesignEvent>("VIDEO_INTERSTITIAL"));
  EXPECT_THAT(container.Resolve<RecordingAnalyticsProvider>()->Lines(),
              ElementsAre("DesignEvent VIDEO_INTERSTITIAL value=none parameters={} categories=[]"));
  EXPECT_EQ(GameAnalyticsSdk::Shared().calls.Count("DesignEvent"), 1u);
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, ""));

  // Without the settings asset the installer logs an error but still binds a usable controller.
  // That controller behaves as if switched off: events answer true and nothing reaches game
  // analytics.
  DIAnalyticsControllerInstaller bare;
  platform::di::Container other;
  other.Install(bare);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Analytics# DIAnalyticsControllerInstaller has no AnalyticsSettings"));
  GameAnalyticsSdk::Shared().calls.Clear();
  EXPECT_TRUE(other.Resolve<IAnalyticsProvider>()->SendEvent(std::make_shared<DesignEvent>("AWAKE")));
  EXPECT_EQ(GameAnalyticsSdk::Shared().calls.Calls().size(), 0u) << "off without settings";
  ResetStandIns();
}

class TaskTrackAppLaunchTest : public platform::testing::EngineTest {
 protected:
  // Binds only what the launch step resolves. The settings and the model are instances the test
  // keeps, so it can change them between launches.
  TaskTrackAppLaunchTest() {
    ResetStandIns();
    platform::Preferences::SetCurrent(prefs);
    settings->_analyticsInDevelopmentEnabled = true;
    container.Bind<AnalyticsSettings>().FromInstance(settings);
    container.Bind<IGameStaticModel>().FromInstance(std::static_pointer_cast<IGameStaticModel>(model));
    container.Bind<GameAnalyticsProvider>().AsSingle();
    // The adapter's Create looks up the tag and statistics collectors bound below but not a
    // progress collector. The step has to install that one, or no custom data would be set.
    container.Bind<AppsFlyerAnalyticsProvider>().AsSingle();
    container.Bind<RecordingAnalyticsProvider>().AsSingle();
    // The general interface leads to the recording provider, while game analytics and attribution
    // are bound under their own types. The user id check below relies on this binding and the one
    // above giving the same recorder.
    container.Bind<IAnalyticsProvider>().To<RecordingAnalyticsProvider>().AsSingle();
    container.Bind<IAppsFlyerPlayerTagCollector>().To<AppsFlyerPlayerTagCollector>().AsSingle();
    container.Bind<IAppsFlyerStatisticsCollector>().To<AppsFlyerStatisticsCollector>().AsSingle();
    model->SetLocalUserId("u-9");
  }
  ~TaskTrackAppLaunchTest() override {
    ResetStandIns();
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
  }

  // One start of the step; what it sent, "CPU:64Bits+SESSION" or "".
  std::string Launch() {
    // Logs are cleared first, so the answer covers this start alone. Each launch uses a new
    // component, so what carries over from one launch to the next is the stored preference and the
    // container's objects.
    GameAnalyticsSdk::Shared().calls.Clear();
    AttributionSdk::Shared().calls.Clear();
    auto& task = Make("Launch").AddComponent<TaskTrackAppLaunch>();
    task.Inject(container);
    task.TryStart();
    // The step must finish even when it has nothing to send, as on a second launch in one day.
    EXPECT_TRUE(task.IsCompleted());
    std::string sent;
    // Ids are joined without a separator, so an event sent twice changes the string and fails the
    // comparison.
    for (const SdkCall& call : GameAnalyticsSdk::Shared().calls.Of("DesignEvent")) sent += call.Field("id");
    for (const SdkCall& call : AttributionSdk::Shared().calls.Of("SendEvent")) sent += "+" + call.Field("name");
    return sent;
  }

  platform::di::Container container;
  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  std::shared_ptr<AnalyticsSettings> settings = std::make_shared<AnalyticsSettings>();
  std::shared_ptr<GameStaticModel<>> model = std::make_shared<GameStaticModel<>>();
};

// Moves the clock across midnight to show that the local day decides, not the UTC day and not the
// time since the last launch.
TEST_F(TaskTrackAppLaunchTest, ReportsTheFirstLaunchOfEachLocalDayOnly) {
  engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(1'767'225'000));  // 2025-12-31 23:50 UTC
  engine.SetLocalTimeOffset(0);
  EXPECT_EQ(Launch(), "CPU:64Bits+SESSION");
  EXPECT_EQ(prefs->GetString(TaskTrackAppLaunch::FIRST_SESSION_KEY), "2025-12-31");
  EXPECT_EQ(Launch(), "") << "a second launch that day";
  engine.AdvanceWallClock(5 * 60);
  // Five minutes on it is 23:55 UTC, and the offset of 3600 seconds makes it 00:55 local time on
  // the next day, so the launch is reported although the UTC day has not changed.
  engine.SetLocalTimeOffset(3600);  // the same instant is already the next day here
  EXPECT_EQ(Launch(), "CPU:64Bits+SESSION");
  EXPECT_EQ(prefs->GetString(TaskTrackAppLaunch::FIRST_SESSION_KEY), "2026-01-01");
  // Now 00:15 UTC and 01:15 local. The UTC day has changed but the local one has not, so nothing
  // is sent.
  engine.AdvanceWallClock(20 * 60);
  EXPECT_EQ(Launch(), "");
  EXPECT_EQ(container.Resolve<RecordingAnalyticsProvider>()->UserId(), "u-9");
  EXPECT_EQ(AttributionSdk::Shared().AdditionalData().at(4).second, "CORE_GOAL") << "the progress collector installed";

  settings->_analyticsInDevelopmentEnabled = false;
  // Without clearing the stored day, the launch would be silent as a repeat and would prove
  // nothing about the switch.
  prefs->DeleteAll();
  EXPECT_EQ(Launch(), "") << "each adapter applies the switch itself";
}

}  // namespace
}  // namespace framework
