/*
 * Translates the commands' pointer calls into calls on the screen and world pointer services.
 * Interface targets go to the screen pointer and world targets to the world pointer, while hiding
 * addresses both.
 */
#include "modules/guidance/commands/TxtCommandAdapters.h"

#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace modules::guidance {

void TxtCommandPointerService::PointToInterface(platform::Transform* transform, const platform::Vec2& offset, int type,
                                                std::function<void()> callback) {
  // Every type other than 0 becomes the same true flag. A transform that is not a RectTransform
  // arrives as null.
  _screen->ShowScreenPointer(dynamic_cast<platform::ui::RectTransform*>(transform), offset, type != 0,
                             std::move(callback));
}

void TxtCommandPointerService::PointToWorld(platform::Transform* transform, const platform::Vec3& offset, int,
                                            std::function<void()> callback) {
  // The position is read once here, while FollowWorldObject hands over the object itself.
  _world->ShowWorldPointer(transform->Position() + offset, std::move(callback));
}

void TxtCommandPointerService::FollowWorldObject(platform::SceneObject* worldObject, const platform::Vec3& offset,
                                                 std::function<void()> callback) {
  _world->ShowWorldPointer(worldObject, offset, std::move(callback));
}

void TxtCommandPointerService::HidePointers(std::function<void()> callback) {
  // Both services get the callback, so it is copied here and moved only in the second call.
  _screen->HideScreenPointer(callback);
  _world->HideWorldPointer(std::move(callback));
}

}  // namespace modules::guidance
