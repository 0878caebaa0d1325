/*
 * Covers the quiet-hours shift, generator registration, reminder dates, cancelling, tap events and
 * push-token registration. The first tests need just the date rule or a bare scene; the later ones
 * share a fixture that sets the clock to a known evening, binds test services and starts a
 * configured component. They drive it through focus, quit and bus events, then read the outcome
 * from the device facility, the recorded events or the captured log. The device, the push service
 * and the sent flag outlive a component, so the tests reset them before use.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/services/notifications/LocalPushNotificationApi.h"
#include "framework/services/notifications/LocalPushNotificationGenerator.h"
#include "framework/services/notifications/NotificationTime.h"
#include "framework/services/notifications/PendingNotification.h"
#include "framework/kernel/bus/MessageBus.h"
#include "framework/kernel/bus/MessageBusController.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/SessionEvents.h"
#include "platform/sdk/push/PushMessaging.h"
#include "framework/kernel/data/UserModel.h"
#include "platform/di/Container.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/system/Application.h"
#include "platform/system/TempFolder.h"
#include "platform/text/Localization.h"
#include "platform/engine/SceneObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

// Text that does not parse is reported as a failure that shows it, but the test goes on.
int64_t At(const char* iso) {
  int64_t seconds = 0;
  EXPECT_TRUE(platform::WallClock::TryParseIso8601(iso, seconds)) << iso;
  return seconds;
}

// The cases sit on both sides of each limit: 07:59:58 moves and 08:00:00 stays, 22:59 stays and
// 23:00 moves. With an offset, the hour is judged in local time and the result is given in UTC:
// 21:30Z at +7200 is 23:30 local, and nine hours more give 06:30Z, which is 08:30 local.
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

// Five seconds after 07:59:53 is 07:59:58, still in hour 7, so one whole hour is added and the
// result is 08:59:58, not 08:00:00. The second object takes the constructor with a fixed instant
// and must follow the same rule.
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

// Offers nothing when asked; the test that uses it looks at registration alone.
class OneNotification : public LocalPushNotificationGenerator {
 public:
  std::optional<std::vector<PendingNotification>> GenerateNotifications() override { return std::nullopt; }
};

// The notification component is made before the generator is injected, because injection looks it
// up in the scene.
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
  // Destruction unsubscribes once, so of the two registrations one is left.
  engine.DestroyNow(object);
  EXPECT_EQ(api.Generators().size(), 1u);
  EXPECT_TRUE(log.Contains("#LocalPush# Unregistering notifications generator Generator"));
}


// Records each design event as its name, a slash and its first category; other events are accepted
// without a trace. A design event with no category would throw at the lookup.
class Clicks : public IAnalyticsProvider {
 public:
  void Initialize(const std::string&, const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void Resume() override {}
  bool SendEvent(std::shared_ptr<const IEvent> event) override {
    if (auto d = std::dynamic_pointer_cast<const DesignEvent>(event)) names.push_back(d->Name + "/" + d->Categories.at(0));
    return true;
  }
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override { return true; }
  std::vector<std::string> names;
};

// Offers one notification due an hour after the moment of asking, or none when answer is false.
// The count of askings also includes those that got no answer.
class Generated : public LocalPushNotificationGenerator {
 public:
  std::optional<std::vector<PendingNotification>> GenerateNotifications() override {
    ++asked;
    if (!answer) return std::nullopt;
    return std::vector<PendingNotification>{
        PendingNotification("Lives", "Full", "", "LIVES_FULL", 3600.0, 1, false, "")};
  }
  bool answer = true;
  int asked = 0;
};

// The device facility and the sent flag are shared by the whole process, so they are reset both
// before and after each test.
class RemindersTest : public NotificationsTest {
 protected:
  RemindersTest() {
    platform::Application::SetPersistentDataPath(folder.Path());
    device.Reset();
    LocalPushNotificationApi::ResetForTests();
    platform::Localization::Shared().LoadSheet(
        "NATIVE", R"({"EN":{"PLAY":"Play again","PLAY_T":"ticker","WAKE":"Wake up","WAKE_T":"ticker"}})");
    // An hour after 21:10 is 22:10, still before the 23rd hour, so at offset 0 the generated
    // notification keeps its plain date.
    SetNow("2026-01-31T21:10:00Z");
    engine.SetLocalTimeOffset(0);
    container.Bind<UserModel>().FromInstance(user);
    container.Bind<IAnalyticsProvider>().FromInstance(clicks);
  }
  ~RemindersTest() override {
    device.Reset();
    LocalPushNotificationApi::ResetForTests();
  }
  void SetNow(const char* iso) { engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(At(iso))); }
  // The object stays inactive until the reminder lists are set and injection is done; activating
  // it and stepping then starts the component with everything in place. Whatever a test wants seen
  // at the start must therefore be set up before this call.
  LocalPushNotificationApi& Api(bool development = false) {
    auto& object = Make("Notifications");
    object.SetActive(false);
    auto& api = object.AddComponent<LocalPushNotificationApi>();
    api.developmentBuild = development;
    api.playNotifications = {{1, "PLAY", "PLAY_T", "PLAY_1"}};
    api.wakeUpNotifications = {{2, 19, "WAKE", "WAKE_T", "WAKE_2"}};
    api.Inject(container);
    object.SetActive(true);
    Step();
    return api;
  }
  // Keeps the device's own order, so comparing the result also checks the order of scheduling.
  std::vector<std::string> Scheduled() {
    std::vector<std::string> out;
    for (const auto& n : device.Scheduled()) out.push_back(n.Title + " " + notification_time::IsoUtc(n.DeliveryTime));
    return out;
  }

  platform::testing::TempFolder folder;
  platform::sdk::LocalNotificationFacility& device = platform::sdk::LocalNotificationFacility::Shared();
  std::shared_ptr<UserModel> user = std::make_shared<UserModel>();
  std::shared_ptr<Clicks> clicks = std::make_shared<Clicks>();
  platform::di::Container container;
};

// The wake-up date counts from the local midnight of the registration day. In the eastern case
// 08:00Z is 10:00 local and that midnight is 22:00Z on 30 January; two days and 19 hours later is
// 17:00Z on 2 February. Registration three days ago would give 30 January, already past, so no
// wake-up is expected. The play reminder in the eastern case falls at 23:10 local and still keeps
// its time: the quiet hours do not move it.
TEST_F(RemindersTest, ReminderDatesFollowTheLocalRules) {
  struct Case {
    const char* name;
    bool development;
    const char* registered;  // local 10:00 of some day, or none
    int32_t offset;
    std::vector<std::string> expected;
  } cases[] = {
      {"a day later", false, nullptr, 0, {"Play again 2026-02-01T21:10:00Z"}},
      {"development minutes", true, nullptr, 0, {"Play again 2026-01-31T21:11:00Z"}},
      {"registered today", false, "2026-01-31T10:00:00Z", 0,
       {"Play again 2026-02-01T21:10:00Z", "Wake up 2026-02-02T19:00:00Z"}},
      {"registered three days ago", false, "2026-01-28T10:00:00Z", 0, {"Play again 2026-02-01T21:10:00Z"}},
      // Two hours east: registered at 10:00 local, due 19:00 local two days on.
      {"registered today, east", false, "2026-01-31T08:00:00Z", 7200,
       {"Play again 2026-02-01T21:10:00Z", "Wake up 2026-02-02T17:00:00Z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass needs an empty device and a cleared flag, since both are shared by every component
    // instance.
    device.Reset();
    LocalPushNotificationApi::ResetForTests();
    engine.SetLocalTimeOffset(c.offset);
    // Zero stands for a user without a registration date, for whom no wake-up reminder is
    // expected.
    user->first_session = c.registered ? static_cast<int32_t>(At(c.registered)) : 0;
    auto& api = Api(c.development);
    api.OnApplicationFocus(false);
    EXPECT_EQ(Scheduled(), c.expected);
    engine.DestroyNow(api.Owner());
  }
}

// Follows one set of reminders through leaving, returning, quitting and a new start. No
// registration date is set, so the set holds one play reminder and one generated notification.
TEST_F(RemindersTest, OneSetPerAbsenceCancelledOnReturnAndAtTheNextStart) {
  platform::testing::LogCapture log;
  auto& api = Api();
  auto& generator = Make("Lives").AddComponent<Generated>();
  generator.Inject(container);
  api.OnApplicationFocus(false);
  // The second loss of focus must add nothing: two entries are expected below, not four.
  api.OnApplicationFocus(false);
  // Handed on in delivery order and numbered so.
  EXPECT_EQ(Scheduled(), (std::vector<std::string>{"Lives 2026-01-31T22:10:00Z", "Play again 2026-02-01T21:10:00Z"}));
  EXPECT_EQ(device.Scheduled()[1].BadgeNumber, 2);
  EXPECT_EQ(device.Scheduled()[0].Data, R"({"TrackingType":"LIVES_FULL"})");
  EXPECT_TRUE(log.Contains("#LocalPush# Scheduling notification with title Lives to be shown at 2026-01-31T22:10:00Z"));
  // Coming back cancels the set and allows a new one, which is why the quit further down can
  // schedule again.
  api.OnApplicationFocus(true);
  EXPECT_TRUE(Scheduled().empty());
  EXPECT_EQ(device.calls.Count("DismissAll"), 2u);  // at start and on return

  // Quit hands them on; the file keeps them for the next start, which cancels them.
  api.OnApplicationQuit();
  EXPECT_EQ(Scheduled().size(), 2u);
  // Resetting the device and the flag imitates a new process, in which just the saved reminders
  // are left.
  device.Reset();
  LocalPushNotificationApi::ResetForTests();
  EXPECT_EQ(Scheduled().size(), 2u);  // read back from notifications.bin
  // A second component starts here, and its start alone must cancel what the first one scheduled.
  Api();
  EXPECT_TRUE(Scheduled().empty());
}

// The first generator is asked and gives none, so the second is never asked. The play reminder
// does not depend on generators and is the one entry still scheduled.
TEST_F(RemindersTest, AGeneratorWithoutAnAnswerStopsTheAsking) {
  auto& api = Api();
  auto& first = Make("First").AddComponent<Generated>();
  auto& second = Make("Second").AddComponent<Generated>();
  first.answer = false;
  first.Inject(container);
  second.Inject(container);
  api.OnApplicationFocus(false);
  EXPECT_EQ(first.asked, 1);
  EXPECT_EQ(second.asked, 0);
  EXPECT_EQ(Scheduled().size(), 1u);
}

// Each case opens the app with different data on the tapped notification. Just an object whose
// tracking type is a non-empty text yields an event; the other cases must pass silently, without
// stopping the component.
TEST_F(RemindersTest, OnlyATapWithATrackingTypeInTextDataSendsAClickEvent) {
  struct Case {
    const char* data;
    std::vector<std::string> expected;
  } cases[] = {
      {R"({"TrackingType":"LIVES_FULL"})", {"LIVES_FULL/NOTIFICATION_CLICK"}},
      {"", {}},                                       // a play reminder carries no data
      {R"({"TrackingType":""})", {}},                 // empty tracking type
      {R"({"TrackingType":3})", {}},                  // not an object of texts
      {R"(["TrackingType"])", {}},                    // not an object
      {R"({"TrackingType":"X")", {}},                 // does not parse
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    clicks->names.clear();
    // The pass before ended with reminders handed on, so the flag is cleared again.
    LocalPushNotificationApi::ResetForTests();
    platform::sdk::GameNotification tapped;
    tapped.Title = "T";
    tapped.Data = c.data;
    // The tapped notification is set before the component starts, because the click is reported
    // during the start.
    device.SetOpenedBy(tapped);
    auto& api = Api();
    EXPECT_EQ(clicks->names, c.expected);
    // Reminders must still be scheduled after data that could not be used.
    api.OnApplicationFocus(false);  // the rest goes on
    EXPECT_FALSE(Scheduled().empty());
    engine.DestroyNow(api.Owner());
  }
}

// Two logins and one explicit request must lead to a single token registration. The bus is bound
// before the component is made, since injection is where it gets it.
TEST_F(RemindersTest, LoginsRegisterForThePushTokenOnceUntilTheComponentGoes) {
  auto& push = platform::sdk::PushMessaging::Shared();
  push.Reset();
  auto bus = std::make_shared<MessageBusController>(std::make_shared<MessageBus>());
  container.Bind<IMessageBusGlobalSubscriber>().FromInstance(bus);
  platform::testing::LogCapture log;
  push.SetToken("reminder-token-4321");
  auto& api = Api();
  EXPECT_FALSE(api.FirebaseInitialized());
  bus->Notify(LoginOkEvent{});
  bus->Notify(LoginOkEvent{});
  bus->Notify(EventRequestToken{});
  EXPECT_TRUE(api.FirebaseInitialized());
  EXPECT_EQ(push.calls.Count("AddTokenReceived"), 1u);
  // The log shows just the last four characters of the token; the next check makes sure the rest
  // is not written.
  EXPECT_TRUE(log.Contains("#LocalPush firebase# Received Registration Token: …4321"));
  EXPECT_FALSE(log.Contains("reminder-token"));
  push.Deliver({"sender-2", {}});
  EXPECT_TRUE(log.Contains("#LocalPush firebase# Received a new message from: sender-2"));
  engine.DestroyNow(api.Owner());
  // The token changes after the component is gone. Its last four characters would appear in the
  // log if the handler were still attached.
  push.SetToken("reminder-token-8765");
  EXPECT_FALSE(log.Contains("…8765"));
  push.Reset();
}

}  // namespace
}  // namespace framework
