#pragma once
// A collider's shape placed in the world (scale applied), and the exact geometry the
// queries and the collider's own methods need: bounds, closest point, containment, ray.
#include <cstdint>

#include "platform/core/Math.h"

namespace platform::detail {

enum class ShapeKind : uint8_t { Sphere, Box, Capsule };

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0.0f};  // box
  float radius = 0;        // sphere, capsule
  float halfHeight = 0;    // capsule: half the distance between the cap centres
  uint8_t axis = 1;        // capsule: local axis

  Vec3 AxisDirection() const;
  void Segment(Vec3& a, Vec3& b) const;  // capsule cap centres
  // The smallest distance from the centre to the surface: how far the shape may move in
  // one sub-step without skipping over anything.
  float InnerRadius() const;
  bool SameGeometry(const WorldShape& o) const {
    return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius && halfHeight == o.halfHeight &&
           axis == o.axis;
  }
};

Bounds ShapeBounds(const WorldShape& s);
// The point itself when it is inside or on the surface.
Vec3 ShapeClosestPoint(const WorldShape& s, const Vec3& p);
bool ShapeContains(const WorldShape& s, const Vec3& p);
// First hit of the ray within maxDistance from outside the shape; a ray that starts
// inside misses. direction must be normalised.
bool ShapeRaycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, Vec3& normal);

}  // namespace platform::detail
