#pragma once
// Maths conventions in one place: forward +Z, up +Y, right +X; Euler angles in degrees
// applied Z, then X, then Y, so Euler(0, 90, 0) turns forward into +X.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(const Color& a, const Color& b, float t);
  // "#RRGGBB" or "#RRGGBBAA"; false on anything else.
  static bool TryParseHtml(const char* text, Color& out);
};

namespace math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
inline constexpr float EPSILON = 1.17549435e-38f;

inline const Vec3 FORWARD{0, 0, 1};
inline const Vec3 UP{0, 1, 0};
inline const Vec3 RIGHT{1, 0, 0};

// Relative comparison with a floor, so values near zero compare sensibly.
bool Approximately(float a, float b);
bool Approximately(const Vec3& a, const Vec3& b, float tolerance = 1e-5f);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float currentDeg, float targetDeg);
float LerpAngle(float aDeg, float bDeg, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
float Sign(float v);  // 1 for zero, like the engine the code was written against
// Halfway values go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfEven(float v);
double RoundHalfEven(double v);
int RoundToInt(float v);
// Critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 Normalized(const Vec3& v);  // zero for tiny vectors instead of NaN
float Magnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
float AngleDeg(const Vec3& from, const Vec3& to);
float SignedAngleDeg(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 Flat(const Vec3& v);  // y dropped
float Distance(const Vec2& a, const Vec2& b);

Quat Euler(float xDeg, float yDeg, float zDeg);
Quat Euler(const Vec3& deg);
Vec3 EulerAngles(const Quat& q);  // degrees in [0, 360)
Quat AngleAxis(float deg, const Vec3& axis);
// Rotation that looks along forward with the given up; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = UP);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float AngleDeg(const Quat& a, const Quat& b);
Quat Identity();

}  // namespace math

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // normalised
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;  // plane: dot(normal, p) + distance = 0
  Plane() = default;
  Plane(const Vec3& n, const Vec3& point) : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}
  float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }
  // Distance along the ray to the plane; false when parallel or behind.
  bool Raycast(const Ray& ray, float& enter) const;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 Size() const { return {width, height}; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
  bool Intersects(const Bounds& o) const;
  void Encapsulate(const Vec3& p);
};

// Keys with tangents evaluated as cubic Hermite segments; clamped outside the keys.
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  const std::vector<CurveKey>& Keys() const { return _keys; }
  std::vector<CurveKey>& Keys() { return _keys; }
  bool Empty() const { return _keys.empty(); }

 private:
  std::vector<CurveKey> _keys;
};

}  // namespace platform
