/*
 * Maps screen points onto a rect's plane, and world points to the screen. ScreenPointToRay makes
 * the ray and RaycastRectPlane intersects it with the plane; the point conversions use that pair,
 * and the containment tests compare the resulting local point with the rect. A null camera also
 * makes the ray count in both directions.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vec2& screenPoint) {
  if (camera) return camera->ScreenPointToRay(screenPoint);
  return Ray{Vec3(screenPoint, 0), math::FORWARD};
}

bool RectTransformUtility::RaycastRectPlane(const RectTransform& rect, const Ray& ray, bool bothWays, float& distance,
                                            Vec2& localPoint) {
  // The plane is spanned by the rect's local x and y axes in world space; solving in that
  // basis avoids inverting the matrix.
  const Mat4& m = rect.LocalToWorld();
  const Vec3 u(m[0]), v(m[1]), origin(m[3]);
  const Vec3 normal = glm::cross(u, v);
  const float denom = glm::dot(ray.direction, normal);
  // Scaling the tolerance by the normal's length makes this a test of the angle, not of the rect's
  // scale. A rect scaled to zero has a zero normal and also ends here, before the division.
  if (std::fabs(denom) <= 1e-6f * glm::length(normal)) return false;  // parallel, or a degenerate rect
  distance = glm::dot(origin - ray.origin, normal) / denom;
  if (!bothWays && distance <= 0) return false;
  const Vec3 d = ray.GetPoint(distance) - origin;
  const float uu = glm::dot(u, u), uv = glm::dot(u, v), vv = glm::dot(v, v);
  const float du = glm::dot(d, u), dv = glm::dot(d, v);
  const float det = uu * vv - uv * uv;
  if (det == 0) return false;
  // Solves d = x * u + y * v by Cramer's rule, which also undoes scale and skew. With u = (2, 0,
  // 0), v = (0, 2, 0) and d = (10, 6, 0), det is 16 and the result is (80 / 16, 48 / 16) = (5, 3).
  localPoint = {(vv * du - uv * dv) / det, (uu * dv - uv * du) / det};
  return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                              const Camera* camera, Vec3& worldPoint) {
  // Cleared first, so a miss leaves zero and not the caller's old value.
  worldPoint = Vec3(0);
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  float distance = 0;
  Vec2 local;
  if (!RaycastRectPlane(rect, ray, camera == nullptr, distance, local)) return false;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                              const Camera* camera, Vec2& localPoint) {
  localPoint = Vec2(0);
  float distance = 0;
  Vec2 local;
  if (!RaycastRectPlane(rect, ScreenPointToRay(camera, screenPoint), camera == nullptr, distance, local)) return false;
  localPoint = local;
  return true;
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vec3& worldPoint) {
  if (!camera) return Vec2(worldPoint);
  return Vec2(camera->WorldToScreenPoint(worldPoint));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint,
                                                        const Camera* camera) {
  return RectangleContainsScreenPoint(rect, screenPoint, camera, Vec4(0));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint,
                                                        const Camera* camera, const Vec4& padding) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect.rect();
  r.x += padding.x;
  r.y += padding.y;
  // The origin has already moved by the left padding, so the width loses both sides: -50 to 50
  // with 10 left and 20 right becomes -40 to 30. Negative padding widens the area.
  r.width -= padding.x + padding.z;
  r.height -= padding.y + padding.w;
  return r.Contains(local);
}

}  // namespace platform::ui
