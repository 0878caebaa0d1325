#include "game/core/IPlayerController.h"

#include "platform/engine/SceneObject.h"

namespace game {

platform::Transform* PlayerControllerBase::Transform() const {
  // A component whose object was destroyed is itself gone; a handle taken by the caller
  // reads null then. While the object is queued for destruction it is still readable.
  return &GetTransform();
}

}  // namespace game
