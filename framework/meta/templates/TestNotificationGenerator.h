#pragma once
// The template game's sample generator of local notifications: two test reminders, due
// in 5 and 10 seconds.
#include "framework/services/notifications/LocalPushNotificationGenerator.h"
#include "platform/serial/Fwd.h"

namespace framework {

class TestNotificationGenerator : public LocalPushNotificationGenerator {
 public:
  static void Describe(platform::serial::Fields<TestNotificationGenerator>&) {}
  std::optional<std::vector<PendingNotification>> GenerateNotifications() override;
};

}  // namespace framework
