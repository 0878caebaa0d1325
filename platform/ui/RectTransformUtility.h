#pragma once
// Conversions between screen points and rect transforms. The camera is the one the
// rect's canvas is seen through, nullptr for an overlay canvas, whose world space is the
// screen's pixel space: a screen point then stands for the line through (x, y) along +Z,
// hit in front of or behind z = 0 alike. Through a camera the ray must hit the rect's
// plane in front of the camera.
#include "platform/core/Math.h"

namespace platform {
class Camera;
}

namespace platform::ui {

class RectTransform;

class RectTransformUtility {
 public:
  static Ray ScreenPointToRay(const Camera* camera, const Vec2& screenPoint);
  // Where the screen point's ray meets the rect's plane; false when it misses the plane
  // (parallel to it, or behind the camera).
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                 const Camera* camera, Vec3& worldPoint);
  // The same point in the rect's local space (origin at the pivot); false on a miss.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                 const Camera* camera, Vec2& localPoint);
  static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint, const Camera* camera);
  // With the rect shrunk by padding (left, bottom, right, top).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint, const Camera* camera,
                                           const Vec4& padding);
  // Where the ray meets the rect's plane: distance along the ray and the point in the
  // rect's local space; false on a miss. With bothWays the ray is a line (overlays).
  static bool RaycastRectPlane(const RectTransform& rect, const Ray& ray, bool bothWays, float& distance,
                               Vec2& localPoint);
};

}  // namespace platform::ui
