#pragma once
// A drag camera bounded by four planes around the camera's own position instead of two
// markers: each plane goes through its transform, with its normal pointing out of the
// allowed volume (left: −right of leftPlane, right: +right of rightPlane, bottom:
// −forward of bottomPlane, top: +forward of topPlane). The planes are built when the
// camera initializes.
#include <vector>

#include "modules/guidance/camera/CameraBounds3d.h"

namespace modules::guidance {

class CameraInsideVolume3d : public CameraBounds3d {
 public:
  static constexpr int LEFT = 0, RIGHT = 1, DOWN = 2, UP = 3;

  platform::Ref<platform::Transform> leftPlane;
  platform::Ref<platform::Transform> rightPlane;
  platform::Ref<platform::Transform> topPlane;
  platform::Ref<platform::Transform> bottomPlane;

  static void Describe(platform::serial::Fields<CameraInsideVolume3d>& f);

  // Left, right, bottom, top. A missing transform leaves the camera without bounds.
  void SetVolumePlanesFromTransforms(const std::vector<platform::Transform*>& transforms);
  // Indexed by LEFT, RIGHT, DOWN, UP; fewer than four planes bound nothing.
  void SetVolumePlanes(std::vector<platform::Plane> planes) { _volumePlanes = std::move(planes); }
  const std::vector<platform::Plane>& VolumePlanes() const { return _volumePlanes; }

  int RefreshBounds() override;

 protected:
  void InitializeInternal() override;

 private:
  std::vector<platform::Plane> _volumePlanes;
};

}  // namespace modules::guidance
