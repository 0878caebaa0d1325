/*
 * Turns a shape name, a size and a spacing into a list of points. CreateShape is the entry by
 * name: line and square step along their sides by the spacing itself, while the other outlines
 * first turn it into a count through GetPerimeter and then hand that count to their own Create
 * method. Triangle, hexagon and star are corner lists that SamplePolygon spreads points along.
 * Apart from the random circle, which draws from the shared gameplay stream, the same input gives
 * the same points.
 */
#include "game/gameplay/levelmaker/ShapesUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Random.h"

namespace game {

using platform::Vec3;
using Points = ShapesUtil::Points;

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// A count from a float that may be huge, infinite or not a number.
int ClampedCount(float value) {
  // Written as a negated test so that NaN, which fails every comparison, lands here with the
  // values below 1. The upper limit must also come before the cast, as converting a float too
  // large for int is undefined. 12.57 gives 12.
  if (!(value >= 1)) return 1;
  if (value >= static_cast<float>(ShapesUtil::MAX_POINTS)) return ShapesUtil::MAX_POINTS;
  return static_cast<int>(std::floor(value));
}

Points Origin(const Vec3& origin) { return Points{origin}; }

Points Offsets(const Vec3& origin, std::initializer_list<std::pair<float, float>> xz) {
  Points out;
  out.reserve(xz.size());
  for (auto [x, z] : xz) out.push_back(origin + Vec3(x, 0, z));
  return out;
}

Points Triangle(const Vec3& origin, float size) {
  // Size 2 gives corners (0, 1), (-1, -1) and (1, -1): base and height both equal size, so the
  // sides are not all equal.
  return Offsets(origin, {{0, size / 2}, {-size / 2, -size / 2}, {size / 2, -size / 2}});
}

Points Hexagon(const Vec3& origin, float size) {
  Points out;
  for (int i = 0; i < 6; ++i) {
    const float a = i * 60.0f * PI / 180;
    out.push_back(origin + Vec3(std::cos(a) * size, 0, std::sin(a) * size));
  }
  return out;
}

Points Star(const Vec3& origin, float size) {
  Points out;
  for (int i = 0; i < 10; ++i) {
    const float a = i * 36.0f * PI / 180;
    // Even corners lie at size and odd ones at half of it, 36 degrees apart, which makes five
    // tips.
    const float r = i % 2 == 0 ? size : size / 2;
    out.push_back(origin + Vec3(std::cos(a) * r, 0, std::sin(a) * r));
  }
  return out;
}

Points SpiralPoints(const Vec3& origin, float size, int points) {
  Points out;
  out.reserve(static_cast<size_t>(points));
  // Dividing by points - 1 puts the last point at t = 1, the full radius after two turns. A single
  // point would divide by zero, so it uses 1 and stays at the origin. Five points have t = 0,
  // 0.25, 0.5, 0.75 and 1, half a turn apart.
  const float divisor = points < 3 ? 1.0f : static_cast<float>(points - 1);
  for (int i = 0; i < points; ++i) {
    const float t = i / divisor;
    const float a = 4 * PI * t;
    out.push_back(origin + Vec3(std::cos(a) * t * size, 0, std::sin(a) * t * size));
  }
  return out;
}
}  // namespace

std::optional<Points> ShapesUtil::CreateShape(std::string_view shape, const Vec3& origin, float size, float minDistance) {
  if (shape == POINT) return Origin(origin);
  if (shape == SQUARE) return CreateSquare(origin, size, minDistance);
  if (shape == LINE) return CreateLine(origin, size, minDistance);
  const bool known = shape == CIRCLE || shape == ARC || shape == TRIANGLE || shape == HEXAGON || shape == STAR ||
                     shape == SPIRAL || shape == RANDOM_CIRCLE;
  // Names are checked before the distance, so an unknown name gives none even when the distance is
  // 0 or less.
  if (!known) return std::nullopt;
  if (!(minDistance > 0)) return Origin(origin);
  // A circle of size 2 with spacing 1 has a perimeter of 12.57 and gets 12 points; a spacing
  // longer than the perimeter still gives one.
  const int points = ClampedCount(GetPerimeter(shape, size) / minDistance);
  if (shape == CIRCLE) return CreateCircle(origin, size, points);
  if (shape == ARC) return CreateArc(origin, size, points);
  if (shape == TRIANGLE) return CreateTriangle(origin, size, points);
  if (shape == HEXAGON) return CreateHexagon(origin, size, points);
  if (shape == STAR) return CreateStar(origin, size, points);
  if (shape == SPIRAL) return CreateSpiral(origin, size, points);
  return CreateRandomCircle(origin, size, points);
}

float ShapesUtil::GetPerimeter(std::string_view shape, float size) {
  if (shape == CIRCLE) return 2 * PI * size;
  if (shape == ARC) return PI * size;
  if (shape == SQUARE) return 4 * size;
  if (shape == TRIANGLE) return GetPolygonLength(Triangle(Vec3(0), size));
  if (shape == HEXAGON) return GetPolygonLength(Hexagon(Vec3(0), size));
  if (shape == STAR) return GetPolygonLength(Star(Vec3(0), size));
  if (shape == SPIRAL) {
    // The length is approximated by the 99 straight pieces between 100 sample points.
    const Points p = SpiralPoints(Vec3(0), size, 100);
    float length = 0;
    for (size_t i = 1; i < p.size(); ++i) length += glm::distance(p[i - 1], p[i]);
    return length;
  }
  // This is the disc's area, not its outline, since the points fill the inside: size 3 with
  // distance 1 gives 28 points, and doubling the size gives about four times as many.
  if (shape == RANDOM_CIRCLE) return PI * size * size;
  return size;
}

Points ShapesUtil::CreateCircle(const Vec3& origin, float size, int points) {
  if (points <= 0) return Origin(origin);
  points = std::min(points, MAX_POINTS);
  Points out;
  out.reserve(static_cast<size_t>(points));
  for (int i = 0; i < points; ++i) {
    // Divides by points, not points - 1, because the circle closes: four points fall at 0, 90, 180
    // and 270 degrees, and the start is not repeated.
    const float a = 2 * PI * i / points;
    out.push_back(origin + Vec3(std::cos(a) * size, 0, std::sin(a) * size));
  }
  return out;
}

Points ShapesUtil::CreateArc(const Vec3& origin, float size, int points) {
  if (points <= 0) return Origin(origin);
  points = std::min(points, MAX_POINTS);
  // The half circle is open, so both ends get a point: three points fall at 0, 90 and 180 degrees.
  // One point alone sits at angle 0.
  const float divisor = points < 3 ? 1.0f : static_cast<float>(points - 1);
  Points out;
  out.reserve(static_cast<size_t>(points));
  for (int i = 0; i < points; ++i) {
    const float a = PI * i / divisor;
    out.push_back(origin + Vec3(std::cos(a) * size, 0, std::sin(a) * size));
  }
  return out;
}

Points ShapesUtil::CreateSpiral(const Vec3& origin, float size, int points) {
  if (points <= 0) return Origin(origin);
  return SpiralPoints(origin, size, std::min(points, MAX_POINTS));
}

Points ShapesUtil::CreateRandomCircle(const Vec3& origin, float size, int points) {
  if (points <= 0) return Origin(origin);
  points = std::min(points, MAX_POINTS);
  Points out;
  out.reserve(static_cast<size_t>(points));
  platform::RandomStream& random = platform::Random::Gameplay();
  for (int i = 0; i < points; ++i) {
    // Each point draws from the shared stream, so the number of points asked for affects what
    // later users of that stream receive.
    const platform::Vec2 p = random.InsideUnitCircle() * size;
    out.push_back(origin + Vec3(p.x, 0, p.y));
  }
  return out;
}

Points ShapesUtil::CreateTriangle(const Vec3& origin, float size, int points) {
  if (points <= 0) return Origin(origin);
  return SamplePolygon(Triangle(origin, size), points);
}

Points ShapesUtil::CreateHexagon(const Vec3& origin, float size, int points) {
  if (points <= 0) return Origin(origin);
  return SamplePolygon(Hexagon(origin, size), points);
}

Points ShapesUtil::CreateStar(const Vec3& origin, float size, int points) {
  if (points <= 0) return Origin(origin);
  return SamplePolygon(Star(origin, size), points);
}

Points ShapesUtil::CreateLine(const Vec3& origin, float size, float distance) {
  if (!(distance > 0)) return Origin(origin);
  // The + 1 counts the starting point: size 6 with distance 2 gives 0, 2, 4 and 6. A negative size
  // comes out below 1 and is raised to the origin alone.
  const int count = ClampedCount(std::floor(size / distance) + 1);
  Points out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(origin + Vec3(i * distance, 0, 0));
  return out;
}

Points ShapesUtil::CreateSquare(const Vec3& origin, float size, float distance) {
  if (!(distance > 0)) return Origin(origin);
  Points out;
  // Besides limiting the size, this ends a walk whose step is too small to change the coordinate,
  // which would otherwise not finish.
  const auto full = [&] { return out.size() >= static_cast<size_t>(MAX_POINTS); };
  Vec3 p = origin;
  for (; p.x <= origin.x + size && !full(); p.x += distance) out.push_back(p);
  // Each side's loop runs one step past its last point, so p is taken back before the next side
  // starts. The origin is a corner, not the centre: size 2 with distance 1 places x 0, 1, 2, then
  // z 1, 2, then x 1, 0, then z 1.
  p.x -= distance;
  for (p.z += distance; p.z <= origin.z + size && !full(); p.z += distance) out.push_back(p);
  p.z -= distance;
  for (p.x -= distance; p.x >= origin.x && !full(); p.x -= distance) out.push_back(p);
  p.x += distance;
  // Strictly greater, unlike the sides before it, so the starting corner is not placed twice.
  for (p.z -= distance; p.z > origin.z && !full(); p.z -= distance) out.push_back(p);
  return out;
}

Points ShapesUtil::SamplePolygon(const Points& vertices, int points) {
  Points out;
  if (points <= 0 || vertices.empty()) return out;
  points = std::min(points, MAX_POINTS);
  out.reserve(static_cast<size_t>(points));
  const size_t n = vertices.size();
  for (int i = 0; i < points; ++i) {
    // The position is measured in edges: the whole part picks the edge and the fraction the place
    // on it. Each edge therefore gets an equal share whatever its length; six points on a triangle
    // are its corners and midpoints.
    const float a = static_cast<float>(i) / points * n;
    // The limit keeps k on a real vertex should rounding bring a up to n; the wrap below joins the
    // last vertex to the first.
    const size_t k = std::min(static_cast<size_t>(std::floor(a)), n - 1);
    const float f = a - std::floor(a);
    out.push_back(glm::mix(vertices[k], vertices[(k + 1) % n], f));
  }
  return out;
}

float ShapesUtil::GetPolygonLength(const Points& vertices) {
  float length = 0;
  // The wrap adds the closing edge; a single vertex measures 0 against itself.
  for (size_t i = 0; i < vertices.size(); ++i) length += glm::distance(vertices[i], vertices[(i + 1) % vertices.size()]);
  return length;
}

Points ShapesUtil::RotatePointsAroundPivot(const Points& points, const Vec3& pivot, float angle) {
  const platform::Quat turn = platform::math::Euler(0, angle, 0);
  Points out;
  out.reserve(points.size());
  for (const Vec3& p : points) out.push_back(pivot + turn * (p - pivot));
  return out;
}

}  // namespace game
