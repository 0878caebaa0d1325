/*
 * Reports which of four planes the camera's position has passed. Initialization builds the planes
 * from the four transforms, and RefreshBounds then tests the position against each and combines
 * the results as flags. The plane list has to keep the order left, right, bottom, top, because it
 * is read by the LEFT to UP indices.
 */
#include "modules/guidance/camera/CameraInsideVolume3d.h"

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace modules::guidance {

using platform::Vec3;

void CameraInsideVolume3d::Describe(platform::serial::Fields<CameraInsideVolume3d>& f) {
  f.Base<CameraBounds3d>();
  f("leftPlane", &CameraInsideVolume3d::leftPlane)("rightPlane", &CameraInsideVolume3d::rightPlane)(
      "topPlane", &CameraInsideVolume3d::topPlane)("bottomPlane", &CameraInsideVolume3d::bottomPlane);
}

void CameraInsideVolume3d::InitializeInternal() {
  SetVolumePlanesFromTransforms({leftPlane.Get(), rightPlane.Get(), bottomPlane.Get(), topPlane.Get()});
}

void CameraInsideVolume3d::SetVolumePlanesFromTransforms(const std::vector<platform::Transform*>& transforms) {
  // Cleared before the check, so a failed rebuild leaves no bounds instead of the old ones.
  _volumePlanes.clear();
  if (transforms.size() < 4 || !transforms[0] || !transforms[1] || !transforms[2] || !transforms[3]) {
    platform::Log::Warning("CameraInsideVolume3d '" + Owner().Path() + "': four plane transforms are needed; no bounds");
    return;
  }
  auto through = [](const platform::Transform& t, const Vec3& outwards) {
    platform::Plane p;
    p.normal = platform::math::Normalized(outwards);
    // Makes the signed distance 0 at the transform: for a normal of +x through x 3 this is -3, and
    // a camera at x 5 gets 2, outside.
    p.distance = -glm::dot(p.normal, t.Position());
    return p;
  };
  _volumePlanes = {through(*transforms[0], -transforms[0]->Right()), through(*transforms[1], transforms[1]->Right()),
                   through(*transforms[2], -transforms[2]->Forward()), through(*transforms[3], transforms[3]->Forward())};
}

int CameraInsideVolume3d::RefreshBounds() {
  const platform::Camera* camera = CurrentCamera();
  if (_volumePlanes.size() < 4 || !camera) return None;
  const Vec3 p = camera->GetTransform().Position();
  int sides = None;
  // A position exactly on a plane counts as inside; past a corner two flags are set.
  if (_volumePlanes[LEFT].GetDistanceToPoint(p) > 0) sides |= Left;
  if (_volumePlanes[RIGHT].GetDistanceToPoint(p) > 0) sides |= Right;
  if (_volumePlanes[DOWN].GetDistanceToPoint(p) > 0) sides |= Down;
  if (_volumePlanes[UP].GetDistanceToPoint(p) > 0) sides |= Up;
  return sides;
}

}  // namespace modules::guidance
