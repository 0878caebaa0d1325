#pragma once
// A snake's view of the scene's follow camera: reads and sets its zoom (orthographic size
// or follow offset) and eases the camera back toward the zoom last set through it. Every
// snake has one over the same camera, but only the rig of the snake the camera follows
// moves it (a rig made without a snake always does): rivals never pull the zoom back.
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/FollowCamera.h"

namespace game {

class SnakeCameraRig {
 public:
  explicit SnakeCameraRig(platform::FollowCamera* camera = nullptr, platform::Transform* snake = nullptr)
      : _virtualCamera(camera), _snake(snake) {}

  void Initialize();
  bool IsOrthographic() const;
  platform::Vec3 FollowOffset() const;
  void FollowOffset(const platform::Vec3& offset);
  float OrthographicSize() const;
  void OrthographicSize(float size);
  void Tick(float deltaTime);
  platform::FollowCamera* Camera() const { return _virtualCamera.Get(); }
  // The camera follows this rig's snake (or the rig has no snake).
  bool ActsOnCamera() const;

 private:
  platform::FollowCamera* ActingCamera() const { return ActsOnCamera() ? _virtualCamera.Get() : nullptr; }

  platform::Ref<platform::FollowCamera> _virtualCamera;
  platform::Ref<platform::Transform> _snake;
  bool _hasSnake = _snake.Get() != nullptr;
  platform::Vec3 _targetOffset{0};
  float _targetOrthographicSize = 0;
};

}  // namespace game
