/*
 * Checks the analytics records and their text lines, the switches that allow sending, and the
 * start-up task that waits for a country lookup before it initializes analytics. The task gets
 * both collaborators from a container: a lookup that stays open until the test calls one of its
 * callbacks, and a recording facade whose entries are then compared.
 */
#include "framework/kernel/data/AnalyticsEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "framework/kernel/data/DataTestSupport.h"
#include "framework/kernel/data/TaskInitAnalytics.h"
#include "framework/server/GeoIp.h"
#include "platform/di/Container.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;

TEST(AnalyticsEvents, RecordsCarryTheirFixedValues) {
  EXPECT_FALSE(DesignEvent("AWAKE").Value.has_value());
  // An explicit zero counts as a given value; an empty optional would compare unequal to 0.0f.
  EXPECT_EQ(DesignEvent("AWAKE", {}, {}, 0.0f).Value, 0.0f);
  // The maximum is the first argument, so this is 4 out of 5; different numbers make a swap
  // visible.
  const RateEvent rate(5, 4);
  EXPECT_EQ(rate.maxRatingValue, 5);
  EXPECT_EQ(rate.ratingValue, 4);
  EXPECT_EQ(rate.contentId, "APP_RATE");
  const VideoAdEvent ad(VideoAdEvent::VIDEO_AD_EVENT_ACTION::Saw, "LEVEL_COMPLETED", "House", VideoAdEvent::VIDEO_AD_TYPE::Interstitial);
  EXPECT_EQ(ad.Name, "VIDEO");
  EXPECT_TRUE(CheckoutInitiatedEvent("pack", "p1", 1.5f, "EUR").isPaymentInfoAvailable);
  EXPECT_TRUE(TutorialCompletionEvent("t1").success);
  EXPECT_EQ(DescribeEvent(ad), "VideoAdEvent VIDEO action=Saw zone=LEVEL_COMPLETED provider=House type=Interstitial");
  const BusinessEvent purchase("pack", "p1", 1.99f, "1,99 €", "EUR", "Shop", "receipt-data", "signature-data");
  EXPECT_THAT(DescribeEvent(purchase), ::testing::Not(::testing::HasSubstr("receipt-data")));
  // The two ad revenue records are told apart by their type.
  const ImpressionDataAdEvent impression("imp", "USD", 0.01, "exact", "net", "ES", "idfa", "idfv");
  const IEvent& asEvent = impression;
  EXPECT_EQ(dynamic_cast<const AdWatchEvent*>(&asEvent), nullptr);
  EXPECT_THAT(DescribeEvent(impression), ::testing::StartsWith("ImpressionDataAdEvent imp"));
}

// The overload taking a bool covers both cases without changing the platform the test runs on.
TEST(AnalyticsSettings, AReleaseBuildOnADeviceAlwaysSends) {
  AnalyticsSettings settings;
  EXPECT_TRUE(settings.areAnalyticsEnabled(true));
  EXPECT_FALSE(settings.areAnalyticsEnabled(false));
  settings._analyticsInDevelopmentEnabled = true;
  EXPECT_TRUE(settings.areAnalyticsEnabled(false));
}

// Localize only stores the callbacks, so the test decides when the lookup ends and whether it
// succeeds. Calling ok or fail before the task has started would invoke an empty std::function,
// which throws.
class FakeGeoIp : public ICallGeoIp {
 public:
  void Localize(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail) override {
    ok = std::move(onOk);
    fail = std::move(onFail);
  }
  const std::optional<GeoIpResult>& geoData() const override { return stored; }
  std::function<void(const GeoIpResult&)> ok;
  std::function<void()> fail;
  std::optional<GeoIpResult> stored;
};

class TaskInitAnalyticsTest : public platform::testing::EngineTest {
 protected:
  // Member initializers run before this body, so both fakes exist when they are bound. The
  // bindings come before Inject, which is handed the container.
  TaskInitAnalyticsTest() {
    container.Bind<IAnalyticsProvider>().FromInstance(std::static_pointer_cast<IAnalyticsProvider>(analytics));
    container.Bind<ICallGeoIp>().FromInstance(std::static_pointer_cast<ICallGeoIp>(geoIp));
    task = &Make("Analytics").AddComponent<TaskInitAnalytics>();
    task->Inject(container);
  }
  platform::di::Container container;
  std::shared_ptr<testing::RecordingAnalytics> analytics = std::make_shared<testing::RecordingAnalytics>();
  std::shared_ptr<FakeGeoIp> geoIp = std::make_shared<FakeGeoIp>();
  TaskInitAnalytics* task = nullptr;
};

TEST_F(TaskInitAnalyticsTest, CompletesOnlyOnceTheLookupAnsweredEitherWay) {
  task->TryStart();
  EXPECT_FALSE(task->IsCompleted());
  // Filled before the callback runs, so geoData() and the callback's argument give the same
  // result.
  geoIp->stored = GeoIpResult{"ES"};
  geoIp->ok(*geoIp->stored);
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_THAT(analytics->initialized, ElementsAre("ES/--"));
  // A pause and the return from it must add up to a single Resume.
  task->OnApplicationPause(true);
  task->OnApplicationPause(false);
  EXPECT_EQ(analytics->resumed, 1);
}

TEST_F(TaskInitAnalyticsTest, AFailedLookupStartsAnalyticsWithoutACountry) {
  task->TryStart();
  geoIp->fail();
  EXPECT_TRUE(task->IsCompleted());
  // Country and continent are each "N/A"; the recorder joins them with a slash.
  EXPECT_THAT(analytics->initialized, ElementsAre("N/A/N/A"));
}

}  // namespace
}  // namespace framework
