/*
 * Moves, zooms and locks the world camera by passing requests on to the drag camera and zoom
 * components it refers to, checking each for null where it is used. A tick goes one of two ways: a
 * locked element draws the camera by a damped step, or else the drag camera ticks. Timed centring
 * runs inside the drag camera while timed zooming is a tween kept here, so a request for both
 * starts two separate animations.
 */
#include "modules/guidance/camera/CameraService.h"

#include "modules/guidance/camera/CameraBounds3d.h"
#include "modules/guidance/camera/CameraBounds3dZoom.h"
#include "modules/guidance/camera/MathExtra.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace modules::guidance {

using platform::Vec2;
using platform::Vec3;

CameraService::CameraService(platform::Ref<CameraBounds3d> worldCamera, platform::Ref<CameraBounds3dZoom> worldCameraZoom)
    : _worldCamera(worldCamera), _worldCameraZoom(worldCameraZoom) {}

// Prefers the drag camera's current camera and falls back to the camera component on the same
// object.
platform::Camera* CameraService::Camera() const {
  CameraBounds3d* world = _worldCamera.Get();
  if (!world) return nullptr;
  if (platform::Camera* current = world->CurrentCamera()) return current;
  return world->GetComponent<platform::Camera>();
}

float CameraService::ZoomFactor() const { return _worldCameraZoom.Get() ? _worldCameraZoom->ZoomFactor() : 0.0f; }

void CameraService::SetZoomFactor(float zoom) {
  if (CameraBounds3dZoom* z = _worldCameraZoom.Get()) z->ApplyZoom(zoom);
}

void CameraService::Initialize() {
  if (CameraBounds3d* world = _worldCamera.Get()) world->Initialize();
}

void CameraService::Dispose() {
  // The tween goes first, so no further zoom step comes from it once the world camera is disposed.
  _zoomTween.Kill();
  if (CameraBounds3d* world = _worldCamera.Get()) world->Dispose();
}

void CameraService::Tick(float deltaTime) {
  // A destroyed element reads as null here, so following ends by itself and the drag camera ticks
  // again without a call to Unlock.
  if (platform::SceneObject* followed = ElementLockedOn.Get()) {
    FocusOnWorldPointSmooth(followed->GetTransform().Position());
    return;
  }
  if (CameraBounds3d* world = _worldCamera.Get()) world->Tick(deltaTime);
}

// Finds the camera position that puts the target under the screen centre, adjusts it along the
// ground, and takes one damped step towards it. The velocity kept between calls is what joins the
// steps of successive frames into one smooth motion.
void CameraService::FocusOnWorldPointSmooth(const Vec3& target) {
  CameraBounds3d* world = _worldCamera.Get();
  if (!world || !world->CurrentCamera()) return;
  platform::Transform& camera = world->CurrentCamera()->GetTransform();
  const std::optional<Vec3> centre = world->GroundPoint(CameraBounds3d::ScreenCentre());
  if (!centre) return;
  // Shifting the camera by the gap between the target and the ground point now under the centre
  // brings the target there: from a centre at (1, 0, 1) to a target at (4, 0, 10), the shift is
  // (3, 0, 9) before correction.
  const Vec3 placed = world->GetCorrectedCameraPosition(camera.Position() + target - *centre);
  const Vec3 flat(target.x - placed.x, 0, target.z - placed.z);
  const float length = glm::length(flat);
  // A camera straight above the target has no horizontal direction; zero avoids the division and
  // leaves the position unshifted.
  const Vec3 direction = length <= 0.00001f ? Vec3(0) : flat / length;
  // At target height 0 the factor is -4, so the camera stays four units back; at height 5 it is -4
  // + 1.2 * 5 = 2, two units nearer.
  Vec3 desired = placed + direction * (ZOOM_POINT_FACTOR + Y_OBJECT_FACTOR * target.y);
  desired.y = placed.y;
  camera.SetPosition(
      platform::math::SmoothDamp(camera.Position(), desired, _smoothDampVelocity, _smoothDampTime, platform::Time::DeltaTime()));
}

void CameraService::SetLimits(platform::Transform* lowerBound, platform::Transform* upperBound) {
  CameraBounds3d* world = _worldCamera.Get();
  if (!world) return;
  world->lowerBound = lowerBound;
  world->upperBound = upperBound;
  // Both markers must be set before this, so that the camera is placed by the new pair.
  world->RepositionCamera();
}

std::shared_ptr<CameraMoveOperation> CameraService::CenterOn(const Vec3& point, float duration) {
  auto operation = std::make_shared<CameraMoveOperation>();
  CameraBounds3d* world = _worldCamera.Get();
  if (!world) {
    // Completed at once with false, so a routine awaiting the operation is not left hanging.
    operation->Complete(false);
    return operation;
  }
  // The callback shares ownership, so the operation lives until the move ends even if the caller
  // drops it.
  world->MoveCamera(point, duration, [operation](bool arrived) { operation->Complete(arrived); });
  return operation;
}

void CameraService::ZoomTo(float zoom, float duration) {
  const float end = platform::math::Clamp01(zoom);
  CameraBounds3dZoom* component = _worldCameraZoom.Get();
  if (!component) {
    platform::Log::Error("WorldCameraZoom is null.");
    return;
  }
  // A new zoom takes over from the one still playing.
  _zoomTween.Kill();
  // Held by shared pointer because the tween's getter and setter both use the value after this
  // call returns.
  auto value = std::make_shared<float>(component->ZoomFactor());
  // The setter goes through a Ref, so a step played after the component is destroyed does nothing.
  platform::Ref<CameraBounds3dZoom> target(component);
  _zoomTween = platform::tween::To([value] { return *value; },
                                   [value, target](float v) {
                                     *value = v;
                                     // Out-back overshoots past the limits; ApplyZoom clamps it.
                                     if (CameraBounds3dZoom* z = target.Get()) z->ApplyZoom(v);
                                   },
                                   end, duration)
                   .SetEase(platform::tween::Ease::OutBack)
                   .SetTarget(*component);
}

// Not subject to Disabled, unlike the overload with an offset. The move's operation is dropped, so
// callers cannot await it.
void CameraService::CenterOnPoint(const Vec3& point, float zoom, float duration) {
  CenterOn(point, duration);
  ZoomTo(zoom, duration);
}

void CameraService::CenterOn(const Vec3& position, float zoom, float verticalOffset, float duration) {
  if (Disabled) return;
  // Measured before either animation starts, while the view still stands where the request found
  // it.
  const Vec3 offset = CalculatePositionOffset(zoom, verticalOffset);
  CenterOn(position + offset, duration);
  ZoomTo(zoom, duration);
}

Vec3 CameraService::CalculatePositionOffset(float zoom, float fraction) {
  CameraBounds3dZoom* component = _worldCameraZoom.Get();
  const float remembered = ZoomFactor();
  // The view's ground span depends on the zoom, so the requested zoom is applied just for the two
  // measurements and the remembered one is put back before any return.
  if (component) component->ApplyZoom(zoom);
  const std::optional<Vec3> top = ViewportToWorldPoint(Vec2(0.5f, 1.0f));
  const std::optional<Vec3> middle = ViewportToWorldPoint(Vec2(0.5f, 0.5f));
  if (component) component->ApplyZoom(remembered);
  if (!top || !middle) return Vec3(0);
  const float length = glm::distance(*top, *middle);
  const Vec3 direction = length <= 0.00001f ? Vec3(0) : (*middle - *top) / length;
  // The offset runs from the top edge's ground point towards the centre's, so centring on position
  // plus offset shows the position above the screen centre. With 8 units between the two points
  // and a fraction of 0.25, it is 2 units long.
  return direction * length * fraction;
}

void CameraService::Lock() {
  if (CameraBounds3d* world = _worldCamera.Get()) world->UnsubscribeToEvents();
}

// A null element still switches dragging off, but leaves Tick on the drag camera's path.
void CameraService::LockOnElement(platform::SceneObject* element) {
  Lock();
  ElementLockedOn = element;
}

void CameraService::Unlock() {
  if (CameraBounds3d* world = _worldCamera.Get()) world->SubscribeToEvents();
  ElementLockedOn = nullptr;
}

std::optional<Vec3> CameraService::ViewportToWorldPoint(const Vec2& viewportPoint) const {
  const platform::Camera* camera = Camera();
  const CameraBounds3d* world = _worldCamera.Get();
  if (!camera || !world) return std::nullopt;
  return MathExtra::GetPointInPlane(camera->ViewportPointToRay(viewportPoint), world->plane);
}

void CameraService::HideCamera() {
  if (platform::Camera* camera = Camera()) camera->SetEnabled(false);
}

void CameraService::ShowCamera() {
  if (platform::Camera* camera = Camera()) camera->SetEnabled(true);
}

}  // namespace modules::guidance
