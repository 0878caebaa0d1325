#include "framework/services/notifications/LocalPushNotificationApi.h"

#include <algorithm>

#include "framework/services/notifications/LocalPushNotificationGenerator.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

namespace framework {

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

}  // namespace framework
