#pragma once
// Tweens of camera targets; each tween's target is the camera component.
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/tween/Tweens.h"

namespace platform {

tween::Tween OrthoSize(Camera& camera, float size, float duration);
tween::Tween OrthoSize(FollowCamera& camera, float size, float duration);  // its lens
tween::Tween FieldOfView(FollowCamera& camera, float degrees, float duration);
tween::Tween FollowOffset(FollowCamera& camera, const Vec3& offset, float duration);

}  // namespace platform
