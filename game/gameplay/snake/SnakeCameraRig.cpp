/*
 * Reads and sets the zoom of a shared follow camera and eases it toward a remembered target. The
 * getters work with whatever camera is present, while the setters and Tick go through ActingCamera
 * and do nothing when this rig may not act. Initialize has to come before the first Tick, because
 * the targets start at zero and the zoom would be drawn there.
 */
#include "game/gameplay/snake/SnakeCameraRig.h"

#include <algorithm>

#include <cmath>

namespace game {

bool SnakeCameraRig::ActsOnCamera() const {
  platform::FollowCamera* camera = _virtualCamera.Get();
  if (!camera) return false;
  // _hasSnake keeps what was true at construction. A rig whose snake has been destroyed therefore
  // stops acting, instead of passing for one made without a snake.
  return !_hasSnake || (_snake && camera->follow.Get() == _snake.Get());
}

void SnakeCameraRig::Initialize() {
  platform::FollowCamera* camera = _virtualCamera.Get();
  if (!camera) return;
  if (camera->hasFollowOffset) _targetOffset = camera->followOffset;
  _targetOrthographicSize = camera->lens.orthographicSize;
}

bool SnakeCameraRig::IsOrthographic() const {
  platform::FollowCamera* camera = _virtualCamera.Get();
  return camera && camera->IsOrthographic();
}

platform::Vec3 SnakeCameraRig::FollowOffset() const {
  platform::FollowCamera* camera = _virtualCamera.Get();
  return camera && camera->hasFollowOffset ? camera->followOffset : platform::Vec3(0);
}

void SnakeCameraRig::FollowOffset(const platform::Vec3& offset) {
  platform::FollowCamera* camera = ActingCamera();
  if (!camera || !camera->hasFollowOffset) return;
  camera->followOffset = offset;
  // Setting the target as well keeps Tick from easing the new offset away. A rig that may not act
  // leaves its target unchanged too.
  _targetOffset = offset;
}

float SnakeCameraRig::OrthographicSize() const {
  platform::FollowCamera* camera = _virtualCamera.Get();
  return camera ? camera->lens.orthographicSize : 0.0f;
}

void SnakeCameraRig::OrthographicSize(float size) {
  platform::FollowCamera* camera = ActingCamera();
  if (!camera) return;
  camera->lens.orthographicSize = size;
  _targetOrthographicSize = size;
}

void SnakeCameraRig::Tick(float deltaTime) {
  platform::FollowCamera* camera = ActingCamera();
  if (!camera) return;
  // The step is the share of the gap closed this frame; above 1 it would overshoot. From size 10
  // toward 6, a frame of 0.02 seconds gives 9.92, and one of 2 seconds lands on 6.
  const float step = std::clamp(deltaTime, 0.0f, 1.0f);
  if (camera->IsOrthographic()) {
    float& size = camera->lens.orthographicSize;
    if (std::abs(size - _targetOrthographicSize) > 0.01f) size += (_targetOrthographicSize - size) * step;
  } else if (camera->hasFollowOffset) {
    platform::Vec3& offset = camera->followOffset;
    const platform::Vec3 gap = _targetOffset - offset;
    // This compares a squared length, so easing stops at a gap of about 0.032 units.
    if (glm::dot(gap, gap) > 0.001f) offset += gap * step;
  }
}

}  // namespace game
