#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/services/analytics/AnalyticsProvider.h"
#include "framework/services/analytics/DIAnalyticsInstaller.h"
#include "framework/services/analytics/RecordingAnalyticsService.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/sdk/attribution/AttributionSdk.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

TEST(AnalyticsEventsTest, RecordsKeepWhatTheSenderGaveAndDescribeThemselves) {
  const DesignEvent noValue("VIDEO_INTERSTITIAL");
  EXPECT_FALSE(noValue.Value.has_value());  // none, not zero
  const DesignEvent awake("AWAKE", {}, {}, 0.0f);
  ASSERT_TRUE(awake.Value.has_value());
  EXPECT_EQ(*awake.Value, 0.0f);
  EXPECT_EQ(DescribeEvent(noValue), "DesignEvent VIDEO_INTERSTITIAL value=none parameters={} categories=[]");
  EXPECT_EQ(DescribeEvent(DesignEvent("X", {{"a", "1"}, {"b", "2"}}, {"c"}, 0.5f)),
            "DesignEvent X value=0.5 parameters={a=1,b=2} categories=[c]");
  EXPECT_EQ(DescribeEvent(ErrorEvent("MISSING_STATIC", ErrorEvent::ESeverity::Critical, "no level 7")),
            "ErrorEvent MISSING_STATIC severity=Critical message=no level 7");
  EXPECT_EQ(static_cast<int>(ErrorEvent::ESeverity::Debug), 4);
  EXPECT_EQ(DescribeEvent(TutorialCompletionEvent("Camera")), "TutorialCompletionEvent Camera success");
  struct Other : IEvent {};
  EXPECT_EQ(DescribeEvent(Other{}), "IEvent");
}

TEST(AnalyticsSettingsTest, AReleaseOnADeviceAlwaysSendsDevelopmentFollowsTheSwitches) {
  struct Case {
    bool releaseOnDevice, inDevelopment, testPurchases, analytics, purchases;
  };
  for (const Case& c : {Case{true, false, false, true, true}, Case{false, false, true, false, true},
                        Case{false, true, false, true, false}, Case{true, true, true, true, true}}) {
    AnalyticsSettings settings;
    settings._analyticsInDevelopmentEnabled = c.inDevelopment;
    settings._testPurchaseAnalyticsEnabled = c.testPurchases;
    EXPECT_EQ(settings.areAnalyticsEnabled(c.releaseOnDevice), c.analytics) << c.releaseOnDevice << c.inDevelopment;
    EXPECT_EQ(settings.areTestPurchaseAnalyticsEnabled(c.releaseOnDevice), c.purchases) << c.releaseOnDevice;
  }
  EXPECT_FALSE(AnalyticsSettings::IsReleaseOnDevice());  // the tests run on the desktop
}

class FacadeTest : public ::testing::Test {
 protected:
  std::shared_ptr<AnalyticsSettings> settings = std::make_shared<AnalyticsSettings>();
  std::shared_ptr<RecordingAnalyticsService> first = std::make_shared<RecordingAnalyticsService>();
  std::shared_ptr<RecordingAnalyticsService> second = std::make_shared<RecordingAnalyticsService>();
  AnalyticsProvider facade{settings, {first, second}};
};

TEST_F(FacadeTest, ForwardsToEveryServiceOnlyWhileEnabled) {
  EXPECT_FALSE(facade.SendEvent(std::make_shared<DesignEvent>("AWAKE")));
  EXPECT_TRUE(first->Events().empty());
  // Start-up and resume reach the services either way.
  facade.Initialize("ES", "--");
  facade.Resume();
  EXPECT_EQ(first->Country(), "ES");
  EXPECT_EQ(second->Continent(), "--");
  EXPECT_EQ(second->Resumes(), 1);

  settings->_analyticsInDevelopmentEnabled = true;
  EXPECT_TRUE(facade.SendEvent(std::make_shared<DesignEvent>("AWAKE", std::map<std::string, std::string>{},
                                                             std::vector<std::string>{}, 0.0f)));
  EXPECT_TRUE(facade.SendEvent(std::make_shared<ErrorEvent>("MISSING_STATIC", ErrorEvent::ESeverity::Critical, "m")));
  EXPECT_FALSE(facade.SendEvent(nullptr));
  EXPECT_THAT(second->Lines(), ::testing::ElementsAre("DesignEvent AWAKE value=0 parameters={} categories=[]",
                                                       "ErrorEvent MISSING_STATIC severity=Critical message=m"));
  ASSERT_EQ(first->EventsOf<ErrorEvent>().size(), 1u);
  EXPECT_EQ(first->EventsOf<ErrorEvent>()[0]->Message, "m");

  AnalyticsProvider unset(nullptr, {first});  // no settings: off outside release devices
  EXPECT_FALSE(unset.SendEvent(std::make_shared<DesignEvent>("AWAKE")));
}

TEST_F(FacadeTest, TheUserIdReachesEveryServiceAndAttributionEventsOnlyTheAttributionService) {
  facade.SetUserId("u-1");
  EXPECT_EQ(first->UserId(), "u-1");
  EXPECT_EQ(second->UserId(), "u-1");
  // Off: answered true, sent nowhere.
  EXPECT_TRUE(facade.SendEventToAppsflyer(std::make_shared<DesignEvent>("TRY_REGISTER")));
  EXPECT_TRUE(first->AttributionEvents().empty());
  settings->_analyticsInDevelopmentEnabled = true;
  EXPECT_TRUE(facade.SendEventToAppsflyer(std::make_shared<DesignEvent>("TRY_REGISTER")));
  ASSERT_EQ(second->AttributionEvents().size(), 1u);
  EXPECT_EQ(DescribeEvent(*second->AttributionEvents()[0]), "DesignEvent TRY_REGISTER value=none parameters={} categories=[]");
  EXPECT_TRUE(first->Events().empty());
}

TEST_F(FacadeTest, TheAttributionDeviceIdIsTheSdksAndEmptyWhileItHasNone) {
  auto& sdk = platform::sdk::AttributionSdk::Shared();
  sdk.Reset();
  sdk.SetDeviceId("1700000000000-0000000000000000042");
  sdk.behaviour.Then(platform::sdk::Behaviour::Fail());
  EXPECT_EQ(facade.GetAppsFlyerId(), "");
  EXPECT_EQ(facade.GetAppsFlyerId(), "1700000000000-0000000000000000042");
  sdk.Reset();
  EXPECT_THAT(facade.GetAppsFlyerId(), ::testing::MatchesRegex("[0-9]+-[0-9]{19}"));
}

TEST(AnalyticsInstallerTest, TheFacadeSendsToTheRecordingServiceWithTheAuthoredSettings) {
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  platform::testing::LogCapture log;
  DIAnalyticsInstaller installer;
  installer.settings.asset = platform::Resources::Load<AnalyticsSettings>("Settings/AnalyticsSettings");
  platform::di::Container container;
  container.Install(installer);
  container.Initialize();
  auto facade = container.Resolve<IAnalyticsProvider>();
  EXPECT_EQ(facade.get(), container.Resolve<AnalyticsProvider>().get());
  EXPECT_TRUE(facade->SendEvent(std::make_shared<DesignEvent>("VIDEO_INTERSTITIAL")));
  auto recorder = container.Resolve<RecordingAnalyticsService>();
  EXPECT_THAT(recorder->Lines(), ::testing::ElementsAre("DesignEvent VIDEO_INTERSTITIAL value=none parameters={} categories=[]"));
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, ""));

  DIAnalyticsInstaller bare;  // no settings asset
  platform::di::Container other;
  other.Install(bare);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Analytics# DIAnalyticsInstaller has no AnalyticsSettings"));
  EXPECT_FALSE(other.Resolve<IAnalyticsProvider>()->SendEvent(std::make_shared<DesignEvent>("AWAKE")));
}

}  // namespace
}  // namespace framework
