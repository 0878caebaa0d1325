#pragma once
// The game's local reminders: built when the app loses focus or quits, handed to the
// local-notification manager, cancelled when the player is back.
#include <vector>

#include "platform/engine/Component.h"

namespace framework {

class LocalPushNotificationGenerator;

class LocalPushNotificationApi : public platform::Component {
 public:
  // Registration order is asking order; a generator may be registered twice.
  void SubscribeNotificationGenerator(LocalPushNotificationGenerator& generator);
  // Removes its first registration.
  void UnsubscribeNotificationGenerator(LocalPushNotificationGenerator& generator);
  const std::vector<platform::Ref<LocalPushNotificationGenerator>>& Generators() const { return notificacionGenerators; }

 private:
  std::vector<platform::Ref<LocalPushNotificationGenerator>> notificacionGenerators;
};

}  // namespace framework
