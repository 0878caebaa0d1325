/*
 * Moves, aims and sets the lens of another camera component, once per late frame or on demand
 * through SnapToTargets. Position comes before aim because the aim is taken from where the camera
 * now stands. The lens is written even without a target.
 */
#include "platform/render/FollowCamera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

namespace platform {
namespace {

// Fraction of the gap closed in dt with time constant tau; 1 when tau is not positive.
float Approach(float dt, float tau) {
  // Tested before dt, so an undamped gap closes even in an update of zero length.
  if (tau <= 0) return 1.0f;
  if (dt <= 0) return 0.0f;
  return 1.0f - std::exp(-dt / tau);
}

}  // namespace

Camera* FollowCamera::OutputCamera() const {
  if (Camera* c = output.Get()) return c;
  if (Camera* c = GetComponent<Camera>()) return c;
  RenderWorld* world = Owner().GetEngine().FindModule<RenderWorld>();
  return world ? world->MainCamera() : nullptr;
}

bool FollowCamera::IsOrthographic() const {
  const Camera* c = OutputCamera();
  return c && c->orthographic;
}

void FollowCamera::SnapToTargets() {
  _snapNext = true;
  UpdateCamera(0);
}

void FollowCamera::OnLateFrame() { UpdateCamera(Owner().GetEngine().GetTimeState().deltaTime); }

void FollowCamera::UpdateCamera(float deltaTime) {
  Camera* camera = OutputCamera();
  if (!camera) return;
  // Taken only once a camera is found, so a pending snap waits until there is one to place.
  const bool snap = _snapNext;
  _snapNext = false;
  Transform& ct = camera->GetTransform();

  Transform* target = follow.Get();
  if (hasFollowOffset && target) {
    Vec3 offset = followOffset;
    // Uses yaw alone, so a target that pitches or rolls does not swing the camera.
    if (offsetSpace == OffsetSpace::TargetYaw) offset = math::AngleAxis(target->EulerAngles().y, math::UP) * offset;
    const Vec3 goal = target->Position() + offset;
    ct.SetPosition(snap ? goal : math::Lerp(ct.Position(), goal, Approach(deltaTime, damping)));
  }

  Transform* aim = lookAt.Get() ? lookAt.Get() : target;
  if (aim) {
    const Vec3 direction = aim->Position() - ct.Position();
    // Within a millionth of a unit there is no direction to look along, so the rotation stays.
    if (glm::dot(direction, direction) > 1e-12f) {
      const Quat goal = math::LookRotation(direction, math::UP);
      ct.SetRotation(snap ? goal : math::Slerp(ct.Rotation(), goal, Approach(deltaTime, lookAtDamping)));
    }
  }

  camera->fieldOfView = lens.fieldOfView;
  camera->orthographicSize = lens.orthographicSize;
  camera->nearClipPlane = lens.nearClipPlane;
  camera->farClipPlane = lens.farClipPlane;
}

}  // namespace platform
