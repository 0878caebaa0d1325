/*
 * Schedules reminder notifications when the player leaves the game and cancels them on return.
 * OnStart creates the manager, reports a click that opened the game and clears what an earlier run
 * left; until then, focus and quit callbacks are ignored. Losing focus or quitting builds one
 * batch from the play entries, the wake-up entries and the subscribed generators. A shared flag
 * pairs each batch with one cancellation. Remote push is started separately, by a login or a token
 * request on the message bus.
 */
#include "framework/services/notifications/LocalPushNotificationApi.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/services/notifications/LocalPushNotificationGenerator.h"
#include "framework/services/notifications/NotificationTime.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/push/PushMessaging.h"
#include "platform/serial/Serial.h"
#include "platform/system/Application.h"
#include "platform/text/Localization.h"

namespace framework {

// True while a batch is scheduled. Being static, it is shared by all instances of the component
// and outlives each of them.
bool LocalPushNotificationApi::notificationsSent = false;

void PlayNotification::Describe(platform::serial::Fields<PlayNotification>& f) {
  f("daysWithoutPlaying", &PlayNotification::daysWithoutPlaying);
  f("titleKey", &PlayNotification::titleKey);
  f("tickerKey", &PlayNotification::tickerKey);
  f("trackingType", &PlayNotification::trackingType);
}

void WakeUpNotification::Describe(platform::serial::Fields<WakeUpNotification>& f) {
  f("daysFromRegister", &WakeUpNotification::daysFromRegister);
  f("hour", &WakeUpNotification::hour);
  f("titleKey", &WakeUpNotification::titleKey);
  f("tickerKey", &WakeUpNotification::tickerKey);
  f("trackingType", &WakeUpNotification::trackingType);
}

// Only the configured fields are serialized; run-time state such as the manager, the generators
// and the initialized flag stays out.
void LocalPushNotificationApi::Describe(platform::serial::Fields<LocalPushNotificationApi>& f) {
  f("iconSmall", &LocalPushNotificationApi::iconSmall);
  f("iconLarge", &LocalPushNotificationApi::iconLarge);
  f("playNotifications", &LocalPushNotificationApi::playNotifications);
  f("wakeUpNotifications", &LocalPushNotificationApi::wakeUpNotifications);
}

// The tracking id becomes the event's name. An absent or empty id, or no analytics provider, means
// no event.
void LocalPushNotificationAnalytics::SendNotificationEvent(const std::map<std::string, std::string>& data) {
  auto it = data.find(TRACKING_ID);
  if (it == data.end() || it->second.empty() || !_analytics) return;
  _analytics->SendEvent(std::make_shared<DesignEvent>(it->second, std::map<std::string, std::string>{},
                                                      std::vector<std::string>{"NOTIFICATION_CLICK"}));
}

LocalPushNotificationApi::LocalPushNotificationApi() : developmentBuild(platform::Application::IsDebugBuild()) {}

// Must run before OnStart, which uses the bus and the analytics provider stored here. The user,
// the bus and the analytics provider may be missing, as each is tested before use; without game
// settings the app version is given as 0.
void LocalPushNotificationApi::Inject(platform::di::Container& container) {
  _analytics = container.TryResolve<IAnalyticsProvider>();
  _userModel = container.TryResolve<UserModel>();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  firebaseInitialized.SetCalls(container.TryResolve<CallFactory>());
  const auto settings = container.TryResolve<GameSettings>();
  firebaseInitialized.SetAppVersion(settings ? settings->APP_VERSION : 0);
}

void LocalPushNotificationApi::OnLoginOk(const LoginOkEvent&) {
  firebaseInitialized.InitializePushManager(platform::sdk::PushMessaging::Shared());
}

void LocalPushNotificationApi::OnRequestToken(const EventRequestToken&) {
  firebaseInitialized.InitializePushManager(platform::sdk::PushMessaging::Shared());
}

// There is no check for duplicates: a generator subscribed twice is asked twice per batch, and
// each unsubscription removes one entry.
void LocalPushNotificationApi::SubscribeNotificationGenerator(LocalPushNotificationGenerator& generator) {
  platform::Log::Info("#LocalPush# Registering notifications generator " + generator.Owner().Name());
  notificacionGenerators.emplace_back(&generator);
}

void LocalPushNotificationApi::UnsubscribeNotificationGenerator(LocalPushNotificationGenerator& generator) {
  platform::Log::Info("#LocalPush# Unregistering notifications generator " + generator.Owner().Name());
  auto it = std::find_if(notificacionGenerators.begin(), notificacionGenerators.end(),
                         [&](const auto& g) { return g.Get() == &generator; });
  if (it != notificacionGenerators.end()) notificacionGenerators.erase(it);
}

void LocalPushNotificationApi::OnStart() {
  // A second start would replace the manager and connect the bus again, so it is turned away.
  if (initialized) return;
  initialized = true;
  if (_messageBus) {
    _onLoginOk = _messageBus->Connect<LoginOkEvent>(this, &LocalPushNotificationApi::OnLoginOk);
    _onRequestToken = _messageBus->Connect<EventRequestToken>(this, &LocalPushNotificationApi::OnRequestToken);
  }
  _notificationAnalytics = std::make_unique<LocalPushNotificationAnalytics>(_analytics);
  using Mode = platform::sdk::GameNotificationsManager::OperatingMode;
  _manager = std::make_unique<platform::sdk::GameNotificationsManager>(Mode::QueueClearAndReschedule, true);
  platform::sdk::GameNotificationChannel channel;
  channel.Id = "DEFAULT";
  channel.Name = "Default Game Channel";
  channel.Description = "Generic notifications";
  _manager->Initialize({channel});
  // Comes before the cancellation, so the notification that opened the game is read before
  // notifications are dismissed.
  ReportClick();
  // Called directly instead of through RefreshNotifications: in a fresh process the flag is false,
  // so that path would skip the cancellation and leave the previous run's batch in place.
  CancelNotifications();
}

void LocalPushNotificationApi::OnFrame() {
  if (_manager) _manager->Update();
}

// The batch is scheduled before the manager learns that focus is gone, so it is already there when
// the manager reacts to the change.
void LocalPushNotificationApi::OnApplicationFocus(bool hasFocus) {
  if (!initialized) return;
  ReportClick();
  RefreshNotifications(!hasFocus);
  if (_manager) _manager->OnApplicationFocus(hasFocus);
}

void LocalPushNotificationApi::OnApplicationQuit() {
  if (!initialized) return;
  // If losing focus already sent the batch, the flag stops a second one here.
  RefreshNotifications(true);
  if (_manager) _manager->OnApplicationFocus(false);
}

// Bus connections go first, so no event arrives while the rest is taken down. The manager is torn
// down before it is released, and a frame or focus callback that comes later finds it null.
void LocalPushNotificationApi::OnDestroyed() {
  _onLoginOk = {};
  _onRequestToken = {};
  firebaseInitialized.Teardown();
  if (_manager) _manager->Teardown();
  _manager.reset();
  _notificationAnalytics.reset();
}

// Acts only on a change of state. Focus lost and then quit gives one batch; focus gained gives one
// cancellation, and focus gained with no batch out does nothing.
void LocalPushNotificationApi::RefreshNotifications(bool send) {
  platform::Log::Info("#LocalPush# RefreshNotifications");
  if (send) {
    if (notificationsSent) return;
    notificationsSent = true;
    SendNotifications();
  } else if (notificationsSent) {
    notificationsSent = false;
    CancelNotifications();
  }
}

// Looked up while the batch is built, so a waiting notification keeps the language that was
// current when the player left.
std::string LocalPushNotificationApi::Text(const std::string& key) const {
  return platform::Localization::Shared().GetText(key, SHEET);
}

void LocalPushNotificationApi::SendNotifications() {
  platform::Log::Info("#LocalPush# SendNotifications");
  if (!_manager) return;
  // Read once, so the play and wake-up entries of a batch are measured from the same moment.
  const int64_t now = platform::WallClock::UtcNowUnixSeconds();
  const int32_t offset = platform::WallClock::LocalOffsetSeconds();
  // Everything is collected first, then given icons and scheduled in a single loop at the end.
  std::vector<platform::sdk::GameNotification> built;
  for (const auto& entry : playNotifications) {
    auto n = _manager->CreateNotification();
    n.Title = Text(entry.titleKey);
    n.Subtitle = Text(entry.tickerKey);
    // An entry of 3 is due three DAY lengths from now, or 180 seconds from now in a development
    // build, where a minute stands for a day. The count is widened first so that the product is
    // computed in 64 bits.
    n.DeliveryTime = now + int64_t{entry.daysWithoutPlaying} * (developmentBuild ? 60 : notification_time::DAY);
    platform::Log::Info("#LocalPush# Creating pending notification with title " + n.Title + " subtitle ");
    built.push_back(std::move(n));
  }
  // Without a user or a first session there is no day to count from, and the wake-up entries are
  // skipped; counting from 0 would start in 1970.
  const int64_t registered = _userModel ? int64_t{_userModel->first_session} : 0;
  if (registered > 0) {
    for (const auto& entry : wakeUpNotifications) {
      // Days are counted from the local midnight of registration, not from its exact time.
      // Registered at any time on a Monday, an entry with 2 days and hour 19 gives Wednesday's
      // midnight plus 68400 seconds, which is 19:00.
      const int64_t day = notification_time::LocalMidnight(registered, offset) +
                          int64_t{entry.daysFromRegister} * notification_time::DAY;
      // The local midnight of that day, then the hour; a day that crosses a zone change
      // is not known here, the offset is the wall clock's.
      const int64_t due = day + int64_t{entry.hour} * 3600;
      // Wake-ups lie at fixed moments after registration, so for an older player many have passed;
      // those are dropped, not delivered late.
      if (due <= now) continue;
      auto n = _manager->CreateNotification();
      n.Title = Text(entry.titleKey);
      n.Subtitle = Text(entry.tickerKey);
      n.DeliveryTime = due;
      platform::Log::Info("#LocalPush# Creating pending notification with title " + n.Title);
      built.push_back(std::move(n));
    }
  }
  // Walks a copy of the list, since a generator may subscribe or unsubscribe while it is being
  // asked, and that would invalidate iteration over the member.
  for (const auto& ref : std::vector(notificacionGenerators)) {
    auto* generator = ref.Get();
    // The reference can come back null, and such an entry is passed over.
    if (!generator) continue;
    std::optional<std::vector<PendingNotification>> generated = generator->GenerateNotifications();
    // No value ends the round for the generators still to come, whereas an empty list merely adds
    // nothing. What was built so far is scheduled either way.
    if (!generated) break;
    for (const auto& p : *generated) {
      auto n = _manager->CreateNotification();
      n.Title = p.title;
      n.Subtitle = p.subTitle;
      n.DeliveryTime = p.date;
      // The tracking type travels as a small JSON object of texts, the form ReportClick reads back
      // when the notification is opened.
      n.Data = nlohmann::ordered_json{{LocalPushNotificationAnalytics::TRACKING_ID, p.trackingType}}.dump();
      built.push_back(std::move(n));
    }
  }
  for (auto& n : built) {
    n.SmallIcon = iconSmall;
    n.LargeIcon = iconLarge;
    const int32_t id = Schedule(n);
    platform::Log::Info("#LocalPush# Sending notification with title " + n.Title + " subtitle " + n.Subtitle +
                        ". Assigned ID: " + std::to_string(id));
  }
}

// Returns -1 when the manager is absent or not initialized. Otherwise the id is read after the
// scheduling call, which takes the notification first.
int32_t LocalPushNotificationApi::Schedule(platform::sdk::GameNotification& notification) {
  if (!_manager || !_manager->Initialized()) return -1;
  platform::Log::Info("#LocalPush# Scheduling notification with title " + notification.Title + " to be shown at " +
                      notification_time::IsoUtc(notification.DeliveryTime) + " (" +
                      std::to_string(notification.DeliveryTime) + ")");
  _manager->ScheduleNotification(notification);
  return notification.Id;
}

void LocalPushNotificationApi::CancelNotifications() {
  platform::Log::Info("#LocalPush# Canceling previous scheduled notifications.");
  if (!_manager || !_manager->Initialized()) return;
  _manager->CancelAllNotifications();
  _manager->DismissAllNotifications();
}

// Runs at start and on each focus change, since a click can either launch the game or bring it
// back.
void LocalPushNotificationApi::ReportClick() {
  if (!_manager) return;
  std::optional<platform::sdk::GameNotification> last = _manager->GetLastNotification();
  if (!last) return;
  // Parsing with exceptions turned off yields a discarded value for empty or malformed data; that
  // is not an object, so the next check ends the report quietly.
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(last->Data, nullptr, false);
  if (!parsed.is_object()) return;
  std::map<std::string, std::string> data;
  for (const auto& [key, value] : parsed.items()) {
    if (!value.is_string()) return;  // not an object of texts: no event
    data[key] = value.get<std::string>();
  }
  platform::Log::Info("#LocalPush# Clicked en notification " + last->Title + " | " + parsed.dump());
  if (_notificationAnalytics) _notificationAnalytics->SendNotificationEvent(data);
}

// Registration is an explicit call, so it happens when the caller chooses and not during static
// initialization.
void RegisterNotificationComponents() {
  platform::ComponentRegistry::Register<LocalPushNotificationApi>("LocalPushNotificationApi");
}

}  // namespace framework
