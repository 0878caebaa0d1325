#pragma once
// The game's local reminders: when the app loses focus or quits, the play reminders, the
// wake-up reminders counted from the player's registration and the notifications of the
// registered generators are built and handed to the local-notification manager; when the
// component starts, and when focus comes back after they were handed on, every one is
// cancelled and the shown ones cleared. A tap on a generated notification that opened the
// app is sent as a design event. Times are UTC Unix seconds; the local rules (days,
// midnight) go through the wall clock's local offset.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/push/PushTokenClient.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/serial/Fwd.h"

namespace framework {

class LocalPushNotificationGenerator;
class IAnalyticsProvider;
class IMessageBusGlobalSubscriber;
class UserModel;
struct LoginOkEvent;
struct EventRequestToken;

struct PlayNotification {
  int32_t daysWithoutPlaying = 0;
  std::string titleKey;
  std::string tickerKey;
  std::string trackingType;
  static void Describe(platform::serial::Fields<PlayNotification>& f);
};

struct WakeUpNotification {
  int32_t daysFromRegister = 0;
  int32_t hour = 0;  // 0 to 23, local
  std::string titleKey;
  std::string tickerKey;
  std::string trackingType;
  static void Describe(platform::serial::Fields<WakeUpNotification>& f);
};

class LocalPushNotificationAnalytics {
 public:
  static constexpr const char* TRACKING_ID = "TrackingType";
  explicit LocalPushNotificationAnalytics(std::shared_ptr<IAnalyticsProvider> analytics)
      : _analytics(std::move(analytics)) {}
  void SendNotificationEvent(const std::map<std::string, std::string>& data);

 private:
  std::shared_ptr<IAnalyticsProvider> _analytics;
};

class LocalPushNotificationApi : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* SHEET = "NATIVE";

  std::string iconSmall = "icon_small";
  std::string iconLarge = "icon_large";
  std::vector<PlayNotification> playNotifications;
  std::vector<WakeUpNotification> wakeUpNotifications;
  // Play reminders count minutes instead of days; set in development builds.
  bool developmentBuild = false;

  static void Describe(platform::serial::Fields<LocalPushNotificationApi>& f);
  LocalPushNotificationApi();

  void Inject(platform::di::Container& container) override;

  // Registration order is asking order; a generator may be registered twice.
  void SubscribeNotificationGenerator(LocalPushNotificationGenerator& generator);
  // Removes its first registration.
  void UnsubscribeNotificationGenerator(LocalPushNotificationGenerator& generator);
  const std::vector<platform::Ref<LocalPushNotificationGenerator>>& Generators() const { return notificacionGenerators; }

  platform::sdk::GameNotificationsManager* Manager() const { return _manager.get(); }
  void RefreshNotifications(bool send);
  // Reminders are handed on and not yet cancelled; shared by every instance.
  static bool NotificationsSent() { return notificationsSent; }
  static void ResetForTests() { notificationsSent = false; }

  // After a login (or an explicit request) the push token is registered for and uploaded.
  void OnLoginOk(const LoginOkEvent& event);
  void OnRequestToken(const EventRequestToken& event);
  bool FirebaseInitialized() const { return firebaseInitialized.Registered(); }

  void OnStart() override;
  void OnFrame() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;
  void OnDestroyed() override;

 private:
  void SendNotifications();
  void CancelNotifications();
  void ReportClick();
  int32_t Schedule(platform::sdk::GameNotification& notification);
  std::string Text(const std::string& key) const;

  static bool notificationsSent;

  bool initialized = false;
  std::unique_ptr<platform::sdk::GameNotificationsManager> _manager;
  std::unique_ptr<LocalPushNotificationAnalytics> _notificationAnalytics;
  std::vector<platform::Ref<LocalPushNotificationGenerator>> notificacionGenerators;
  std::shared_ptr<IAnalyticsProvider> _analytics;
  std::shared_ptr<UserModel> _userModel;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  PushTokenClient firebaseInitialized{"#LocalPush firebase# ", false};
  platform::Connection _onLoginOk;
  platform::Connection _onRequestToken;
};

// Makes "LocalPushNotificationApi" known to content. Again is harmless.
void RegisterNotificationComponents();

}  // namespace framework
