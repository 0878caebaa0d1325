#pragma once
// A snake's view of the scene's follow camera: reads and sets its zoom (orthographic size
// or follow offset) and eases the camera back toward the zoom last set through it.
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/FollowCamera.h"

namespace game {

class SnakeCameraRig {
 public:
  explicit SnakeCameraRig(platform::FollowCamera* camera = nullptr) : _virtualCamera(camera) {}

  void Initialize();
  bool IsOrthographic() const;
  platform::Vec3 FollowOffset() const;
  void FollowOffset(const platform::Vec3& offset);
  float OrthographicSize() const;
  void OrthographicSize(float size);
  void Tick(float deltaTime);
  platform::FollowCamera* Camera() const { return _virtualCamera.Get(); }

 private:
  platform::Ref<platform::FollowCamera> _virtualCamera;
  platform::Vec3 _targetOffset{0};
  float _targetOrthographicSize = 0;
};

}  // namespace game
