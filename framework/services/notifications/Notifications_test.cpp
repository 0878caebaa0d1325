#include <gtest/gtest.h>

#include <string>

#include "framework/services/notifications/LocalPushNotificationApi.h"
#include "framework/services/notifications/LocalPushNotificationGenerator.h"
#include "framework/services/notifications/NotificationTime.h"
#include "framework/services/notifications/PendingNotification.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

int64_t At(const char* iso) {
  int64_t seconds = 0;
  EXPECT_TRUE(platform::WallClock::TryParseIso8601(iso, seconds)) << iso;
  return seconds;
}

TEST(PendingNotificationTest, NightDatesMoveToTheMorningWithMinutesKept) {
  struct Case {
    const char* due;
    int32_t offset;
    const char* expected;
  } cases[] = {
      {"2026-01-31T07:59:58Z", 0, "2026-01-31T08:59:58Z"},
      {"2026-01-31T23:00:00Z", 0, "2026-02-01T08:00:00Z"},
      {"2026-01-31T03:45:00Z", 0, "2026-01-31T08:45:00Z"},
      {"2026-01-31T23:30:00Z", 0, "2026-02-01T08:30:00Z"},
      {"2026-01-31T22:59:00Z", 0, "2026-01-31T22:59:00Z"},
      {"2026-01-31T08:00:00Z", 0, "2026-01-31T08:00:00Z"},
      // 23:30 local two hours east of UTC
      {"2026-01-31T21:30:00Z", 7200, "2026-02-01T06:30:00Z"},
      // 03:00 local five hours west of UTC
      {"2026-01-31T08:00:00Z", -18000, "2026-01-31T13:00:00Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(notification_time::IsoUtc(PendingNotification::MoveOutOfQuietHours(At(c.due), c.offset)), c.expected)
        << c.due << " at offset " << c.offset;
  }
}

class NotificationsTest : public platform::testing::EngineTest {};

TEST_F(NotificationsTest, ConstructorsCountFromTheWallClockAndApplyTheQuietHours) {
  engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(At("2026-01-31T07:59:53Z")));
  engine.SetLocalTimeOffset(0);
  PendingNotification inFive("T", "S", "K", "track", 5.0, 3, false, "");
  EXPECT_EQ(notification_time::IsoUtc(inFive.date), "2026-01-31T08:59:58Z");
  PendingNotification atNight("T", "S", "K", "track", PendingNotification::AtDate{At("2026-01-31T23:00:00Z")}, 3,
                              false, "");
  EXPECT_EQ(notification_time::IsoUtc(atNight.date), "2026-02-01T08:00:00Z");
  EXPECT_EQ(atNight.ToString(),
            R"({"title":"T","subTitle":"S","tickerText":"K","date":"2026-02-01T08:00:00Z","dictionaryId":"3"})");
}

class OneNotification : public LocalPushNotificationGenerator {
 public:
  std::optional<std::vector<PendingNotification>> GenerateNotifications() override { return std::nullopt; }
};

TEST_F(NotificationsTest, GeneratorsRegisterWhenInjectedAndLeaveWhenDestroyed) {
  platform::testing::LogCapture log;
  auto& api = Make("Notifications").AddComponent<LocalPushNotificationApi>();
  auto& object = Make("Generator");
  auto& generator = object.AddComponent<OneNotification>();
  platform::di::Container container;
  generator.Inject(container);
  generator.Inject(container);  // once only
  ASSERT_EQ(api.Generators().size(), 1u);
  EXPECT_TRUE(log.Contains("#LocalPush# Registering notifications generator Generator"));
  api.SubscribeNotificationGenerator(generator);  // duplicates are allowed
  EXPECT_EQ(api.Generators().size(), 2u);
  engine.DestroyNow(object);
  EXPECT_EQ(api.Generators().size(), 1u);
  EXPECT_TRUE(log.Contains("#LocalPush# Unregistering notifications generator Generator"));
}

}  // namespace
}  // namespace framework
