/*
 * Collects stateless geometry, angle, trajectory, timing, sorting and rating helpers, plus an
 * iterator that walks a number range outwards from its middle. The camera service uses the ray and
 * plane intersection to find ground points. Degenerate input such as zero lengths, empty polygons
 * or parallel lines is mostly caught before a division and given a fixed answer, which callers
 * have to tell from a real result.
 */
#include "modules/guidance/camera/MathExtra.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace modules::guidance {

using platform::Vec2;
using platform::Vec3;

CenterToEdgeNumbers::iterator::iterator(int64_t start, int64_t end) : _start(start), _end(end), _done(false) {
  _left = _right = (start + end) / 2;  // truncated toward zero
  _rightTurn = false;
  // Loads the first value, so the iterator can be read at once; the step count is then reset so
  // that this value counts as step 0.
  Advance();
  _step = 0;
}

void CenterToEdgeNumbers::iterator::Advance() {
  ++_step;
  if (_rightTurn) {
    _rightTurn = false;
    if (_right <= _end) {
      _value = _right++;
      return;
    }
    // Nothing remains on the right, so the same call goes on to the left cursor instead of ending
    // without a value.
    ++_right;
  }
  if (_left < _start) {
    _done = true;
    return;
  }
  _value = _left--;
  _rightTurn = true;
}

// Treats the plane as level and solves for height alone. From (0, 10, -10) along (0, -1, 1) to
// height 0, k is 10 and the answer is (0, 0, 0). The whole line counts, so a ray pointing away
// from the plane yields the point behind its origin.
std::optional<Vec3> MathExtra::GetPointInPlane(const platform::Ray& ray, const platform::Plane& plane) {
  const Vec3& o = ray.origin;
  const Vec3& d = ray.direction;
  if (d.y == 0.0f) return std::nullopt;
  // The plane satisfies normal * point + distance = 0, so an upward normal with distance -2 lies
  // at height 2.
  const float h = -plane.normal.y * plane.distance;
  const float k = o.y - h;
  return Vec3(o.x - k * d.x / d.y, o.y - k, o.z - k * d.z / d.y);
}

std::optional<Vec3> MathExtra::GetPointInPlane(const platform::Camera& camera, const Vec3& screenPoint,
                                               const platform::Plane& plane) {
  return GetPointInPlane(camera.ScreenPointToRay(Vec2(screenPoint.x, screenPoint.y)), plane);
}

float MathExtra::Angle2D(const Vec3& direction) {
  const platform::Camera* main = platform::Camera::Main();
  const Vec3 right = main ? main->GetTransform().Right() : platform::math::RIGHT;
  const float lengths = glm::length(direction) * glm::length(right);
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN; hence the clamp.
  const float angle = std::acos(std::clamp(glm::dot(direction, right) / lengths, -1.0f, 1.0f)) * platform::math::RAD2DEG;
  // The sign comes from world y: with right at (1, 0, 0), straight down gives -90 and straight up
  // 90.
  return direction.y < 0 ? -angle : angle;
}

float MathExtra::Angle2D(const Vec3& from, const Vec3& to) { return Angle2D(to - from); }

Vec3 MathExtra::_CameraPos2Camera(const platform::Camera& from, const Vec3& worldPoint, const platform::Camera& to) {
  Vec3 screen = from.WorldToScreenPoint(worldPoint);
  // The first camera's depth is discarded, so only the screen position carries over to the second.
  screen.z = 0;
  return to.ScreenToWorldPoint(screen);
}

// Adds 4 * height * t * (1 - t) to the straight line, which is zero at both ends and equals height
// at t = 0.5. With height 2 the middle rises by 4 - 2 = 2.
Vec3 MathExtra::Parabola(const Vec3& start, const Vec3& end, float height, float t) {
  Vec3 p = start + (end - start) * t;
  p.y += 4 * height * t - 4 * height * t * t;
  return p;
}

// Lacks the factor of 4, so the rise at the middle is a quarter of height: 0.5 for a height of 2.
Vec3 MathExtra::SemiParabola(const Vec3& start, const Vec3& end, float height, float t) {
  Vec3 p = start + (end - start) * t;
  p.y += height * t - height * t * t;
  return p;
}

// Gives the launch angle in degrees that reaches end at the given speed, choosing the higher of
// the two arcs. With g = 10, speed 10 and a level target 10 away, the discriminant is 0 and the
// angle is atan(100 / 100) = 45.
float MathExtra::BallisticPath(const Vec3& start, const Vec3& end, float speed) {
  // The textbook formula takes gravity as a positive pull downwards.
  platform::Engine* engine = platform::Engine::Current();
  const float g = engine ? -platform::PhysicsWorld::Of(*engine).Gravity().y : 9.81f;
  const float x = std::hypot(end.x - start.x, end.z - start.z);
  const float y = end.y - start.y;
  const float v2 = speed * speed;
  const float discriminant = v2 * v2 - g * (2 * y * v2 + g * x * x);
  // The target is out of reach at this speed; the 0 returned is the same number a level shot would
  // give.
  if (discriminant < 0) {
    platform::Log::Info("No Solution");
    return 0.0f;
  }
  // Straight up or down, and a world without gravity, have no division to make.
  if (x < 1e-6f) return y >= 0 ? 90.0f : -90.0f;
  if (std::fabs(g) < 1e-9f) return std::atan2(y, x) * platform::math::RAD2DEG;
  return std::atan((v2 + std::sqrt(discriminant)) / (g * x)) * platform::math::RAD2DEG;
}

float MathExtra::GetTimeLeftPercentage(int64_t startTicks, int64_t endTicks, int64_t currentTicks) {
  // An empty span would divide by zero, so it counts as fully left before its end and as used up
  // from then on.
  if (endTicks == startTicks) return currentTicks < endTicks ? 1.0f : 0.0f;
  // Converted to double before dividing, since integer division would drop the fraction: from 100
  // to 200, tick 175 leaves 0.25.
  const double ratio = static_cast<double>(endTicks - currentTicks) / static_cast<double>(endTicks - startTicks);
  return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

float MathExtra::GetTimeLapsedPercentage(int64_t startTicks, int64_t endTicks, int64_t currentTicks) {
  if (endTicks == startTicks) return currentTicks < endTicks ? 0.0f : 1.0f;
  const double ratio = static_cast<double>(currentTicks - startTicks) / static_cast<double>(endTicks - startTicks);
  return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

Vec3 MathExtra::PuntoCercanoEnLinea(const Vec3& a, const Vec3& b, const Vec3& p) {
  const float length = glm::length(b - a);
  const Vec3 u = length <= 0.00001f ? Vec3(0) : (b - a) / length;
  // Distance of p's projection along the segment, cut off at both ends. From (0, 0, 0) to (10, 0,
  // 0), the point (3, 4, 0) gives 3 and so (3, 0, 0). When a and b coincide it is 0 and a is
  // returned.
  const float s = glm::dot(p - a, u);
  if (s <= 0) return a;
  if (s >= length) return b;
  return a + u * s;
}

int MathExtra::getSortingOrderBase(const Vec3& position, float spriteHeight) {
  // Lower positions get higher orders. At y 2.5 with height 0.5 the result is 10000 - 200 = 9800.
  return 10000 - static_cast<int>((position.y - spriteHeight) * 100);
}

int MathExtra::getSortingOrder(float y) { return 10000 - static_cast<int>(y * 100); }

// Picks among the new angle and its copies one turn either way, so that a rotation takes the short
// way: from 350 to 10 it answers 370, a turn of 20 instead of 340.
float MathExtra::AnguloMasCercano(float currentAngle, float newAngle) {
  const float here = std::fabs(newAngle - currentAngle);
  if (std::fabs(newAngle - 360 - currentAngle) < here) return newAngle - 360;
  if (std::fabs(newAngle + 360 - currentAngle) < here) return newAngle + 360;
  return newAngle;
}

std::pair<int, int> MathExtra::EloCalculator(int localRating, int opponentRating) {
  const double expected = 1.0 / (1.0 + std::pow(10.0, (opponentRating - localRating) / 400.0));
  int first = static_cast<int>(std::floor((1 - expected) * eloEnJuego));
  int second = static_cast<int>(std::floor(expected * eloEnJuego));
  // Rounding both shares down can lose one point, which goes to the first share against a
  // lower-rated opponent and otherwise to the second. A stake of 30 with the local player 400
  // ahead splits into 2 and 27, then becomes 3 and 27.
  if (first + second < eloEnJuego) {
    if (opponentRating < localRating) ++first;
    else ++second;
  }
  return {first, second};
}

Vec2 MathExtra::GetCentroid(const std::vector<Vec2>& polygon) {
  if (polygon.empty()) return Vec2(0);
  float sumE = 0;
  Vec2 sum(0);
  Vec2 q = polygon.back();
  for (const Vec2& p : polygon) {
    // Each edge's cross product is twice a signed triangle area, positive for clockwise corners
    // with y up; the centroid is the sum weighted by these.
    const float e = q.y * p.x - q.x * p.y;
    sumE += e;
    sum += (p + q) * e;
    q = p;
  }
  // Corners in counter-clockwise order or enclosing almost no area also end here, with the origin
  // as the answer.
  if (sumE < 1e-7f) return Vec2(0);
  return sum / (3 * sumE);
}

bool MathExtra::PolyContainsPoint(const std::vector<Vec2>& polygon, const Vec2& point) {
  bool inside = false;
  const size_t n = polygon.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2& a = polygon[i];
    const Vec2& b = polygon[j];
    // Including one end and not the other counts a corner at the point's height once where the
    // outline passes through it. Level edges never qualify, so the division below cannot be by
    // zero.
    const bool between = (point.y >= a.y && point.y < b.y) || (point.y >= b.y && point.y < a.y);
    if (between && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

bool MathExtra::LineToLineIntersection(const Vec3& pointA, const Vec3& directionA, const Vec3& pointB,
                                       const Vec3& directionB, Vec3& intersection) {
  const Vec3 c = glm::cross(directionA, directionB);
  const Vec3 w = pointB - pointA;
  const float c2 = glm::dot(c, c);
  // The first test asks that the lines lie in one plane, the second that they are not parallel.
  // The directions are not normalised, so their lengths affect both thresholds.
  if (std::fabs(glm::dot(w, c)) < 0.0001f && c2 > 0.0001f) {
    // Distance from pointA in units of directionA, possibly negative, as the lines are endless.
    // From the origin along x, against a line through (2, -1, 0) along y, it is 2 and the meeting
    // point is (2, 0, 0).
    const float s = glm::dot(glm::cross(w, directionB), c) / c2;
    intersection = pointA + directionA * s;
    return true;
  }
  intersection = Vec3(0);
  return false;
}

}  // namespace modules::guidance
