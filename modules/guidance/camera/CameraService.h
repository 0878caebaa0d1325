#pragma once
// The camera module's service over the drag camera and its zoom. While an object is
// locked on, Tick follows it smoothly instead of ticking the drag camera.
#include <memory>
#include <tuple>

#include "modules/guidance/camera/ICameraService.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace modules::guidance {

class CameraService : public ICameraService {
 public:
  using Interfaces = std::tuple<ICameraService>;

  static constexpr float ZOOM_POINT_FACTOR = -4;   // pull-back along the horizontal view direction
  static constexpr float Y_OBJECT_FACTOR = 1.2f;   // approach per unit of the followed object's height
  static constexpr float _smoothDampTime = 0.3f;

  CameraService(platform::Ref<CameraBounds3d> worldCamera, platform::Ref<CameraBounds3dZoom> worldCameraZoom);

  platform::Ref<platform::SceneObject> ElementLockedOn;
  bool Disabled = false;  // the four-argument CenterOn does nothing
  platform::Vec3 _smoothDampVelocity{0};

  // The zoom component's factor; writing applies it.
  float ZoomFactor() const;
  void SetZoomFactor(float zoom);

  platform::Camera* Camera() const override;
  CameraBounds3d* WorldCamera() const override { return _worldCamera.Get(); }
  CameraBounds3dZoom* WorldCameraZoom() const override { return _worldCameraZoom.Get(); }
  void Initialize() override;
  void Dispose() override;
  void Tick(float deltaTime) override;
  void SetLimits(platform::Transform* lowerBound, platform::Transform* upperBound) override;
  std::shared_ptr<CameraMoveOperation> CenterOn(const platform::Vec3& point, float duration) override;
  void ZoomTo(float zoom, float duration) override;
  void CenterOnPoint(const platform::Vec3& point, float zoom, float duration) override;
  void CenterOn(const platform::Vec3& position, float zoom, float verticalOffset, float duration) override;
  void Lock() override;
  void LockOnElement(platform::SceneObject* element) override;
  void Unlock() override;
  std::optional<platform::Vec3> ViewportToWorldPoint(const platform::Vec2& viewportPoint) const override;
  void HideCamera() override;
  void ShowCamera() override;

  platform::Vec3 CalculatePositionOffset(float zoom, float fraction);

 private:
  void FocusOnWorldPointSmooth(const platform::Vec3& target);

  platform::Ref<CameraBounds3d> _worldCamera;
  platform::Ref<CameraBounds3dZoom> _worldCameraZoom;
  platform::tween::Tween _zoomTween;
};

}  // namespace modules::guidance
