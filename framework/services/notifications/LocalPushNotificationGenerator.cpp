/*
 * Ties a generator's registration to its own lifetime: injection finds the scene's component and
 * subscribes to it, and destruction unsubscribes.
 */
#include "framework/services/notifications/LocalPushNotificationGenerator.h"

#include "framework/services/notifications/LocalPushNotificationApi.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace framework {

void LocalPushNotificationGenerator::Inject(platform::di::Container&) {
  // A generator that is already linked returns here, so injecting it again adds no second
  // registration.
  if (LocalPushSystem.Get()) return;
  auto* api = Owner().GetEngine().FindObjectOfType<LocalPushNotificationApi>(true);
  if (!api) return;
  LocalPushSystem = api;
  api->SubscribeNotificationGenerator(*this);
}

void LocalPushNotificationGenerator::OnDestroyed() {
  if (auto* api = LocalPushSystem.Get()) api->UnsubscribeNotificationGenerator(*this);
}

}  // namespace framework
