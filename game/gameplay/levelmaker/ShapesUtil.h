#pragma once
// Point layouts on the horizontal plane through an origin (X and Z vary, Y stays the
// origin's), for placing collectables in shapes. A distance or a count of 0 or less gives
// the origin alone, and no layout has more than MAX_POINTS points.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace game {

class ShapesUtil {
 public:
  static constexpr std::string_view POINT = "point";
  static constexpr std::string_view SQUARE = "square";
  static constexpr std::string_view CIRCLE = "circle";
  static constexpr std::string_view ARC = "arc";
  static constexpr std::string_view TRIANGLE = "triangle";
  static constexpr std::string_view LINE = "line";
  static constexpr std::string_view HEXAGON = "hexagon";
  static constexpr std::string_view STAR = "star";
  static constexpr std::string_view SPIRAL = "spiral";
  static constexpr std::string_view RANDOM_CIRCLE = "random_circle";
  static constexpr int MAX_POINTS = 100'000;

  using Points = std::vector<platform::Vec3>;

  // None for a name outside the list.
  static std::optional<Points> CreateShape(std::string_view shape, const platform::Vec3& origin, float size,
                                           float minDistance);
  static float GetPerimeter(std::string_view shape, float size);
  static Points CreateCircle(const platform::Vec3& origin, float size, int points);
  static Points CreateArc(const platform::Vec3& origin, float size, int points);
  static Points CreateSpiral(const platform::Vec3& origin, float size, int points);
  // Drawn from the level's gameplay stream.
  static Points CreateRandomCircle(const platform::Vec3& origin, float size, int points);
  static Points CreateTriangle(const platform::Vec3& origin, float size, int points);
  static Points CreateHexagon(const platform::Vec3& origin, float size, int points);
  static Points CreateStar(const platform::Vec3& origin, float size, int points);
  static Points CreateLine(const platform::Vec3& origin, float size, float distance);
  static Points CreateSquare(const platform::Vec3& origin, float size, float distance);
  // Points along the closed outline; none for points <= 0.
  static Points SamplePolygon(const Points& vertices, int points);
  static float GetPolygonLength(const Points& vertices);
  // Turned by angle degrees about the vertical axis through pivot.
  static Points RotatePointsAroundPivot(const Points& points, const platform::Vec3& pivot, float angle);
};

}  // namespace game
