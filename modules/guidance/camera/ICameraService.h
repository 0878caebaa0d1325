#pragma once
// The camera module's face: following a locked object, centring on a point with an
// awaitable end, zooming, switching dragging off and on, the bounds, and ground points
// under viewport points. The host that installs the module calls Initialize once, Tick
// each frame and Dispose at the end.
#include <memory>
#include <optional>

#include "modules/guidance/camera/CameraMoveOperation.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
class SceneObject;
class Transform;
}  // namespace platform

namespace modules::guidance {

class CameraBounds3d;
class CameraBounds3dZoom;

class ICameraService {
 public:
  virtual ~ICameraService() = default;

  virtual platform::Camera* Camera() const = 0;
  virtual CameraBounds3d* WorldCamera() const = 0;
  virtual CameraBounds3dZoom* WorldCameraZoom() const = 0;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void Tick(float deltaTime) = 0;
  virtual void SetLimits(platform::Transform* lowerBound, platform::Transform* upperBound) = 0;
  // Puts the point under the screen centre; completes with true once there, with false
  // when a later move replaced this one. Dragging is off meanwhile.
  virtual std::shared_ptr<CameraMoveOperation> CenterOn(const platform::Vec3& point, float duration) = 0;
  // A normalised zoom, clamped to [0, 1], tweened.
  virtual void ZoomTo(float zoom, float duration) = 0;
  virtual void CenterOnPoint(const platform::Vec3& point, float zoom, float duration) = 0;
  // Centring for the zoom it goes to, shifted towards the top of the view by a fraction of
  // the ground between the view's top edge and its centre.
  virtual void CenterOn(const platform::Vec3& position, float zoom, float verticalOffset, float duration) = 0;
  virtual void Lock() = 0;
  virtual void LockOnElement(platform::SceneObject* element) = 0;
  virtual void Unlock() = 0;
  // The ground point under a viewport point (0..1); none for a ray along the ground.
  virtual std::optional<platform::Vec3> ViewportToWorldPoint(const platform::Vec2& viewportPoint) const = 0;
  virtual void HideCamera() = 0;
  virtual void ShowCamera() = 0;
};

}  // namespace modules::guidance
