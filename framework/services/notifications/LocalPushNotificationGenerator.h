#pragma once
// Base of a scene component that offers extra local notifications: when injected it
// registers with the scene's local notification component, which asks it for its
// notifications each time the reminders are built.
#include <optional>
#include <vector>

#include "framework/services/notifications/PendingNotification.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace framework {

class LocalPushNotificationApi;

class LocalPushNotificationGenerator : public platform::Component, public platform::di::IInjectable {
 public:
  platform::Ref<LocalPushNotificationApi> LocalPushSystem;

  void Inject(platform::di::Container& container) override;
  // None stops the asking: generators registered after this one are not asked.
  virtual std::optional<std::vector<PendingNotification>> GenerateNotifications() = 0;
  void OnDestroyed() override;
};

}  // namespace framework
