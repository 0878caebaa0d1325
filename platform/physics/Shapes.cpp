/*
 * Computes bounds, closest points, containment and ray hits for spheres, boxes and capsules
 * already placed in the world. A capsule is treated as the segment from WorldShape::Segment
 * thickened by its radius, so its point queries rest on ClosestOnSegment, while point and ray
 * queries on a box first turn their input into the box's own frame. ShapeRaycast asks
 * ShapeContains first, and its later steps count on the origin being outside. No state is kept
 * between calls.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::detail {
namespace {

// Projects p onto the line and clamps to the ends: from (0,0,0) to (0,4,0), p = (1,1,0) gives t =
// 4/16 = 0.25 and the point (0,1,0). A segment of no length returns a, which avoids dividing by
// zero.
Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Ray against a sphere from outside; false when the origin is inside or it misses.
bool RaySphere(const Vec3& c, float r, const Ray& ray, float& t) {
  // Solves t*t + 2*b*t + cc = 0, where a unit direction makes the leading coefficient 1. The
  // smaller root is the entry: radius 1 at the origin, seen from (-3,0,0) along +x, gives b = -3,
  // cc = 8, disc = 1 and t = 2.
  Vec3 oc = ray.origin - c;
  float b = glm::dot(oc, ray.direction);
  float cc = glm::dot(oc, oc) - r * r;
  if (cc <= 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

}  // namespace

Vec3 WorldShape::AxisDirection() const {
  Vec3 unit(0.0f);
  // axis indexes a Vec3, so it must be 0, 1 or 2.
  unit[axis] = 1.0f;
  return rotation * unit;
}

void WorldShape::Segment(Vec3& a, Vec3& b) const {
  Vec3 offset = AxisDirection() * halfHeight;
  a = center - offset;
  b = center + offset;
}

float WorldShape::InnerRadius() const {
  switch (kind) {
    case ShapeKind::Box:
      return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
      break;
  }
  return radius;
}

Bounds ShapeBounds(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return {s.center, Vec3(s.radius)};
    case ShapeKind::Box: {
      glm::mat3 m = glm::mat3_cast(s.rotation);
      // The columns of m are the box axes in world space, and their absolute parts add up to the
      // farthest reach. Half extents of 1 turned 45 degrees about y reach 0.707 + 0.707 = 1.414 in
      // x and still 1 in y.
      Vec3 e = glm::abs(m[0]) * s.halfExtents.x + glm::abs(m[1]) * s.halfExtents.y + glm::abs(m[2]) * s.halfExtents.z;
      return {s.center, e};
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      Vec3 lo = glm::min(a, b) - Vec3(s.radius);
      Vec3 hi = glm::max(a, b) + Vec3(s.radius);
      return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
  }
  return {};
}

Vec3 ShapeClosestPoint(const WorldShape& s, const Vec3& p) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      Vec3 v = p - s.center;
      float len = glm::length(v);
      // Also catches p at the centre, where len is 0 and cannot be divided by.
      if (len <= s.radius) return p;
      return s.center + v * (s.radius / len);
    }
    case ShapeKind::Box: {
      Vec3 local = glm::inverse(s.rotation) * (p - s.center);
      Vec3 clamped = glm::clamp(local, -s.halfExtents, s.halfExtents);
      // Returning p itself spares an inside point the rounding of two rotations.
      if (clamped == local) return p;
      return s.center + s.rotation * clamped;
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      Vec3 q = ClosestOnSegment(a, b, p);
      Vec3 v = p - q;
      float len = glm::length(v);
      if (len <= s.radius) return p;
      return q + v * (s.radius / len);
    }
  }
  return p;
}

bool ShapeContains(const WorldShape& s, const Vec3& p) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      Vec3 v = p - s.center;
      return glm::dot(v, v) <= s.radius * s.radius;
    }
    case ShapeKind::Box: {
      Vec3 local = glm::abs(glm::inverse(s.rotation) * (p - s.center));
      return local.x <= s.halfExtents.x && local.y <= s.halfExtents.y && local.z <= s.halfExtents.z;
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      Vec3 v = p - ClosestOnSegment(a, b, p);
      return glm::dot(v, v) <= s.radius * s.radius;
    }
  }
  return false;
}

bool ShapeRaycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, Vec3& normal) {
  if (ShapeContains(s, ray.origin)) return false;
  float t = 0;
  switch (s.kind) {
    case ShapeKind::Sphere:
      if (!RaySphere(s.center, s.radius, ray, t) || t > maxDistance) return false;
      normal = glm::normalize(ray.GetPoint(t) - s.center);
      break;
    case ShapeKind::Box: {
      Quat inv = glm::inverse(s.rotation);
      Vec3 o = inv * (ray.origin - s.center);
      Vec3 d = inv * ray.direction;
      float tmin = -std::numeric_limits<float>::infinity();
      float tmax = std::numeric_limits<float>::infinity();
      int hitAxis = 0;
      float hitSign = 1;
      // Narrows [tmin, tmax] to the stretch of the ray between each pair of faces in turn; the
      // pair entered last gives the normal. With half extents of 1, origin (-3,0,0) and direction
      // +x, the x faces give 2 to 4 and the parallel y and z pairs are skipped, so the hit is at 2
      // with local normal (-1,0,0).
      for (int i = 0; i < 3; ++i) {
        float h = s.halfExtents[i];
        if (std::abs(d[i]) < 1e-12f) {
          if (o[i] < -h || o[i] > h) return false;
          continue;
        }
        float t1 = (-h - o[i]) / d[i];
        float t2 = (h - o[i]) / d[i];
        float sign = -1;  // entering through the negative face
        if (t1 > t2) {
          std::swap(t1, t2);
          sign = 1;
        }
        if (t1 > tmin) {
          tmin = t1;
          hitAxis = i;
          hitSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
      }
      // The origin is outside, so a negative tmin means the box lies behind it.
      if (tmin < 0 || tmin > maxDistance) return false;
      t = tmin;
      Vec3 n(0.0f);
      n[hitAxis] = hitSign;
      normal = s.rotation * n;
      break;
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      Vec3 ba = b - a;
      Vec3 oa = ray.origin - a;
      float baba = glm::dot(ba, ba);
      float bard = glm::dot(ba, ray.direction);
      float baoa = glm::dot(ba, oa);
      float rdoa = glm::dot(ray.direction, oa);
      float oaoa = glm::dot(oa, oa);
      // Quadratic for the endless cylinder around the segment, scaled by baba to avoid a square
      // root. qa falls to 0 when the ray runs along the axis or the segment has no length, and
      // then the caps decide.
      float qa = baba - bard * bard;
      float qb = baba * rdoa - baoa * bard;
      float qc = baba * oaoa - baoa * baoa - s.radius * s.radius * baba;
      float h = qb * qb - qa * qc;
      bool found = false;
      // The side of the cylinder between the caps.
      if (qa > 1e-12f && h >= 0) {
        float tc = (-qb - std::sqrt(h)) / qa;
        // Position along the axis, scaled so that 0 is at a and baba is at b; a hit beyond either
        // end belongs to a cap.
        float y = baoa + tc * bard;
        if (tc >= 0 && y > 0 && y < baba) {
          t = tc;
          found = true;
        }
      }
      // Else the nearer cap.
      if (!found) {
        float ta = 0, tb = 0;
        bool hitA = RaySphere(a, s.radius, ray, ta);
        bool hitB = RaySphere(b, s.radius, ray, tb);
        if (!hitA && !hitB) return false;
        t = hitA && (!hitB || ta <= tb) ? ta : tb;
      }
      if (t > maxDistance) return false;
      Vec3 p = ray.GetPoint(t);
      normal = glm::normalize(p - ClosestOnSegment(a, b, p));
      break;
    }
  }
  // Reached only on a hit, so a miss leaves distance and normal untouched.
  distance = t;
  return true;
}

}  // namespace platform::detail
