#pragma once
// Geometry, curve, time-ratio and rating helpers. The world camera finds ground points
// with GetPointInPlane; the rest is offered to host code. Angles are in degrees.
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Camera;
}

namespace modules::guidance {

// NumbersFromCenterToEdge(start, end): the middle value (twice), then outwards one to the
// left and one to the right, ending once the left side passes start. (0, 4) gives
// 2, 2, 1, 3, 0, 4. Lazy; each begin() enumerates again from the start.
class CenterToEdgeNumbers {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = const int*;
    using reference = int;

    iterator() = default;
    int operator*() const { return static_cast<int>(_value); }
    iterator& operator++() {
      Advance();
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      Advance();
      return old;
    }
    bool operator==(const iterator& other) const { return _done == other._done && (_done || _step == other._step); }

   private:
    friend class CenterToEdgeNumbers;
    iterator(int64_t start, int64_t end);
    void Advance();

    int64_t _start = 0, _end = 0, _left = 0, _right = 0, _value = 0;
    int64_t _step = 0;
    bool _rightTurn = false;  // the next value comes from the right side
    bool _done = true;
  };

  CenterToEdgeNumbers(int start, int end) : _start(start), _end(end) {}
  iterator begin() const { return iterator(_start, _end); }
  iterator end() const { return iterator(); }

 private:
  int _start, _end;
};

class MathExtra {
 public:
  static constexpr int eloEnJuego = 20;

  // The ray's point at the height of the plane, the plane taken as horizontal (only the
  // normal's y is used). Planes hold n·p + d = 0, so the height is −n.y × d. No point for
  // a ray parallel to the ground.
  static std::optional<platform::Vec3> GetPointInPlane(const platform::Ray& ray, const platform::Plane& plane);
  // The same on the camera's ray through a screen point (pixels; z unused).
  static std::optional<platform::Vec3> GetPointInPlane(const platform::Camera& camera, const platform::Vec3& screenPoint,
                                                       const platform::Plane& plane);

  // Angle between the direction and the main camera's right vector (world right without
  // a camera); negative when the direction points down.
  static float Angle2D(const platform::Vec3& direction);
  static float Angle2D(const platform::Vec3& from, const platform::Vec3& to);
  // The point's screen position in one camera, turned back into a world point by the
  // other at screen depth 0.
  static platform::Vec3 _CameraPos2Camera(const platform::Camera& from, const platform::Vec3& worldPoint,
                                          const platform::Camera& to);

  // start + (end − start) × t with a hump of the given height at t = 0.5 (t unclamped).
  static platform::Vec3 Parabola(const platform::Vec3& start, const platform::Vec3& end, float height, float t);
  // The same with a quarter of the hump.
  static platform::Vec3 SemiParabola(const platform::Vec3& start, const platform::Vec3& end, float height, float t);
  // The steep launch angle that reaches end from start at the speed under the physics
  // gravity; 0 with the log line "No Solution" when out of reach.
  static float BallisticPath(const platform::Vec3& start, const platform::Vec3& end, float speed);

  // Date-times as 100-nanosecond ticks. Clamped to [0, 1].
  static float GetTimeLeftPercentage(int64_t startTicks, int64_t endTicks, int64_t currentTicks);
  static float GetTimeLapsedPercentage(int64_t startTicks, int64_t endTicks, int64_t currentTicks);

  // Closest point to p on the segment a–b.
  static platform::Vec3 PuntoCercanoEnLinea(const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& p);

  static int getSortingOrderBase(const platform::Vec3& position, float spriteHeight);
  static int getSortingOrder(float y);
  // Of newAngle − 360, newAngle and newAngle + 360, the one closest to the current angle.
  static float AnguloMasCercano(float currentAngle, float newAngle);
  // Points won by the local player and by the opponent out of eloEnJuego.
  static std::pair<int, int> EloCalculator(int localRating, int opponentRating);

  // Area centroid of a polygon whose vertices run clockwise (y up); zero otherwise.
  static platform::Vec2 GetCentroid(const std::vector<platform::Vec2>& polygon);
  // Even-odd crossing test.
  static bool PolyContainsPoint(const std::vector<platform::Vec2>& polygon, const platform::Vec2& point);
  // Intersection of two coplanar, non-parallel lines; false (and zero) otherwise.
  static bool LineToLineIntersection(const platform::Vec3& pointA, const platform::Vec3& directionA,
                                     const platform::Vec3& pointB, const platform::Vec3& directionB,
                                     platform::Vec3& intersection);

  static CenterToEdgeNumbers NumbersFromCenterToEdge(int start, int end) { return {start, end}; }
};

}  // namespace modules::guidance
