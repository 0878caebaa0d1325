/*
 * Builds tweens that read and write one camera value through a pair of lambdas. These capture the
 * camera by reference, so it must outlive the running tween; SetTarget lets KillTarget find the
 * tween by its component.
 */
#include "platform/render/CameraTweens.h"

namespace platform {

tween::Tween OrthoSize(Camera& camera, float size, float duration) {
  return tween::To([&camera] { return camera.orthographicSize; }, [&camera](float s) { camera.orthographicSize = s; },
                   size, duration)
      .SetTarget(camera);
}

tween::Tween OrthoSize(FollowCamera& camera, float size, float duration) {
  // Animates the lens, not the driven camera: UpdateCamera copies the lens over each late frame,
  // which would overwrite a tween of that camera's own size.
  return tween::To([&camera] { return camera.lens.orthographicSize; },
                   [&camera](float s) { camera.lens.orthographicSize = s; }, size, duration)
      .SetTarget(camera);
}

tween::Tween FieldOfView(FollowCamera& camera, float degrees, float duration) {
  return tween::To([&camera] { return camera.lens.fieldOfView; }, [&camera](float d) { camera.lens.fieldOfView = d; },
                   degrees, duration)
      .SetTarget(camera);
}

tween::Tween FollowOffset(FollowCamera& camera, const Vec3& offset, float duration) {
  return tween::To([&camera] { return camera.followOffset; }, [&camera](const Vec3& o) { camera.followOffset = o; },
                   offset, duration)
      .SetTarget(camera);
}

}  // namespace platform
