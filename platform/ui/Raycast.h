#pragma once
// What a raycast into the UI reports, the order results are sorted in, and the filter
// interface components use to refuse a hit under them.
#include <climits>

#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace platform {
class Camera;
}

namespace platform::ui {

class BaseRaycaster;

struct RaycastResult {
  Ref<SceneObject> object;  // the hit graphic's object
  Ref<BaseRaycaster> module;
  float distance = 0;  // along the camera ray; 0 for overlays
  int index = 0;       // order the raycasters reported it in
  int depth = 0;       // draw rank among the raycaster's hits, higher on top
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vec3 worldPosition{0};
  Vec3 worldNormal{0, 0, -1};
  Vec2 screenPosition{0};

  // Sort keys of the canvas the hit came from.
  bool overlay = true;
  float cameraDepth = 0;   // 0 for overlays
  float rootDistance = 0;  // camera to root canvas; 0 for overlays

  SceneObject* Object() const { return object.Get(); }
  bool IsValid() const { return object.Get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

// Results nearest to the eye first:
//  1. overlay canvases before camera and world canvases;
//  2. a camera of higher depth first;
//  3. higher sorting layer, then higher sorting order;
//  4. the nearer root canvas (camera and world canvases);
//  5. later in draw order (later siblings and children on top);
//  6. the order raycasters reported them.
bool RaycastBefore(const RaycastResult& a, const RaycastResult& b);

// A component that can refuse hits on its object and below it (canvas groups, masks).
class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vec2& screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace platform::ui
