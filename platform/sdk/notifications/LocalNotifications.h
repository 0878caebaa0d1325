#pragma once
// Stand-in of the device's local notifications. LocalNotificationFacility is the device's
// side: it holds what was handed to it (kept across runs in "notifications.bin" of the
// persistent data folder, written atomically) and reports the notification whose tap
// opened the app (scripted by tests). GameNotificationsManager is the game's side: it
// holds notifications while the app is in the foreground and hands them on when focus
// is lost. Delivery times are UTC Unix seconds. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

struct GameNotification {
  int32_t Id = -1;
  std::string Title;
  std::string Subtitle;
  int64_t DeliveryTime = 0;  // UTC Unix seconds
  std::string Data;
  std::string SmallIcon;
  std::string LargeIcon;
  std::optional<int32_t> BadgeNumber;
  std::string ChannelId;

  bool operator==(const GameNotification&) const = default;
};

enum class NotificationStyle { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class PrivacyMode { Secret = -1, Private = 0, Public = 1 };

struct GameNotificationChannel {
  std::string Id;
  std::string Name;
  std::string Description;
  bool ShowsBadge = true;
  bool ShowLights = false;
  bool Vibrates = true;
  bool HighPriority = false;
  NotificationStyle Style = NotificationStyle::Popup;
  PrivacyMode Privacy = PrivacyMode::Public;
  std::optional<std::vector<int32_t>> VibrationPattern;
};

class LocalNotificationFacility {
 public:
  static constexpr const char* FILE_NAME = "notifications.bin";

  // The device's one facility; reads its file at first use.
  static LocalNotificationFacility& Shared();

  void Schedule(const GameNotification& notification);
  void CancelAll();
  void DismissAll();
  const std::vector<GameNotification>& Scheduled();

  // The tap that opened the app: tests script it; the app asks once.
  void SetOpenedBy(std::optional<GameNotification> notification) { _openedBy = std::move(notification); }
  std::optional<GameNotification> OpenedBy() const { return _openedBy; }

  // Forgets what it holds (the file is read again at next use) and the tap; for tests.
  void Reset();

  // Whether the player lets the app post notifications: anything but Answer keeps a
  // scheduled notification off the device (the call says "allowed": "false").
  ScriptedBehaviour permission;
  SdkCallLog calls{"local notifications"};

 private:
  void Load();
  void Save();

  bool _loaded = false;
  std::vector<GameNotification> _scheduled;
  std::optional<GameNotification> _openedBy;
};

class GameNotificationsManager {
 public:
  enum class OperatingMode {
    NoQueue = 0,
    Queue = 1,
    ClearOnForegrounding = 2,
    QueueAndClear = 3,
    RescheduleAfterClearing = 4,
    QueueClearAndReschedule = 7
  };
  // Held notifications due sooner than this when focus is lost are dropped.
  static constexpr int64_t MINIMUM_LEAD_SECONDS = 2;

  GameNotificationsManager(OperatingMode mode, bool autoBadging) : _mode(mode), _autoBadging(autoBadging) {}

  // The first channel is the default of new notifications.
  void Initialize(std::vector<GameNotificationChannel> channels);
  bool Initialized() const { return _initialized; }

  GameNotification CreateNotification() const;
  // Held while the app is in the foreground (handed on at once otherwise); the id is set.
  void ScheduleNotification(GameNotification& notification);
  void CancelAllNotifications();
  void DismissAllNotifications();
  std::optional<GameNotification> GetLastNotification() const;

  void OnApplicationFocus(bool hasFocus);
  // Drops held notifications whose time has passed.
  void Update();
  void Teardown();

  const std::vector<GameNotification>& Held() const { return _held; }

 private:
  OperatingMode _mode;
  bool _autoBadging;
  bool _initialized = false;
  bool _inForeground = true;
  int32_t _nextId = 1;
  std::vector<GameNotificationChannel> _channels;
  std::vector<GameNotification> _held;
};

}  // namespace platform::sdk
