/*
 * Math for scalars, vectors, rotations, rays, boxes and keyed curves. Degenerate input gets a
 * fixed answer: a vector too short to normalise becomes zero, a rotation without a usable axis
 * becomes the identity, an empty curve gives 0. Angles go in and out in degrees, and interpolation
 * clamps t except in LerpUnclamped. Damped motion keeps its velocity in the caller's variable,
 * which must be carried from one call to the next.
 */
#include "platform/core/Math.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Takes six or eight hex digits after '#', in either case; alpha is 255 unless given. "#FF8000"
// gives about (1, 0.502, 0, 1). On failure out is left untouched.
bool Color::TryParseHtml(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      unsigned d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

namespace math {

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value; the EPSILON floor takes over near zero, where a
  // relative one would shrink to nothing.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), EPSILON * 8);
}

bool Approximately(const Vec3& a, const Vec3& b, float tolerance) {
  return glm::length(a - b) <= tolerance;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// The floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
// rounding just outside the range. The length must not be zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
  // Folds the second half of a double period back: t = 4 with length 3 gives 3 - |4 - 3| = 2.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// The shorter way round, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
  return a + delta * Clamp01(t);
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float RoundHalfEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST rounds half to even
double RoundHalfEven(double v) { return std::nearbyint(v); }
// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(RoundHalfEven(v)); }

// A critically damped spring: the value closes in on the target over roughly smoothTime. The floor
// on smoothTime keeps omega finite.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x), so a long step still decays instead of blowing up; x = 1 gives 0.3683
  // against 0.3679.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance the spring sees limits its speed. The target is then shifted to match,
  // so the real one is kept in originalTo for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // A step that would pass the real target lands on it, and the velocity becomes zero.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  Vec3 originalTo = target;
  // Shortens the vector as a whole, so the speed limit does not bend the direction.
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  Vec3 t = current - change;
  Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  Vec3 output = t + (change + temp) * e;
  // The dot product is positive once the output lies beyond the target as seen from the start.
  if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vec3(0);
  }
  return output;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // With a negative maxDistance the first test misses a zero length, so the second guards the
  // division.
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float len2 = glm::dot(v, v);
  if (len2 > maxLength * maxLength) return v / std::sqrt(len2) * maxLength;
  return v;
}

Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  // The exact zero vector is a signal: AngleAxis, LookRotation and FromToRotation compare against
  // it and return the identity.
  return len > 1e-5f ? v / len : Vec3(0);
}

float Magnitude(const Vec3& v) { return glm::length(v); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float Distance(const Vec2& a, const Vec2& b) { return glm::length(a - b); }

float AngleDeg(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * RAD2DEG;
}

float SignedAngleDeg(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float angle = AngleDeg(from, to);
  // From +x to +y is +90 about +z and -90 about -z. Sign(0) is 1, so parallel vectors never give a
  // negative angle.
  float s = Sign(glm::dot(axis, glm::cross(from, to)));
  return angle * s;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float n2 = glm::dot(normal, normal);
  if (n2 < EPSILON) return v;
  // Dividing by the squared length lets the normal have any length.
  return v - normal * glm::dot(v, normal) / n2;
}

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

Quat Identity() { return Quat(1, 0, 0, 0); }

Quat AngleAxis(float deg, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (n == Vec3(0)) return Identity();
  return glm::angleAxis(deg * DEG2RAD, n);
}

Quat Euler(float x, float y, float z) {
  // Applied from right to left: z, then x, then y. EulerAngles undoes exactly this order, so the
  // two must change together.
  return AngleAxis(y, UP) * AngleAxis(x, RIGHT) * AngleAxis(z, FORWARD);
}
Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }

Vec3 EulerAngles(const Quat& q) {
  // Inverse of Y * X * Z.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes column first: m[2][1] is the second row of the third column, which holds -sin x
  // for this order.
  float sx = -m[2][1];
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 the y and z turns share one axis and cannot be told apart, so y takes the
    // whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle wraps to almost 360; this makes it read as 0.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
  };
  return {wrap(x * RAD2DEG), wrap(y * RAD2DEG), wrap(z * RAD2DEG)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (f == Vec3(0)) return Identity();
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // forward parallel to up: pick any perpendicular right
    r = glm::cross(std::fabs(f.y) < 0.99f ? UP : FORWARD, f);
  }
  r = glm::normalize(r);
  // Up is rebuilt because the one given need not be perpendicular to forward. Right, up, forward
  // in this order give a determinant of +1, which quat_cast needs.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  if (a == Vec3(0) || b == Vec3(0)) return Identity();
  return glm::rotation(a, b);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float AngleDeg(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. Rotations closer than about 0.16
  // degrees count as equal, and RotateTowards then returns its target.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * RAD2DEG;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = AngleDeg(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace math

// The plane holds the points where dot(p, normal) + distance is 0. From height 10 straight down
// onto y = 0, enter is -10 / -1 = 10. A plane behind the origin returns false with a negative
// enter.
bool Plane::Raycast(const Ray& ray, float& enter) const {
  float denom = glm::dot(ray.direction, normal);
  float num = -glm::dot(ray.origin, normal) - distance;
  if (std::fabs(denom) < 1e-6f) {
    enter = 0;
    return false;
  }
  enter = num / denom;
  return enter > 0;
}

bool Bounds::Contains(const Vec3& p) const {
  Vec3 lo = Min(), hi = Max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Boxes that only touch count as intersecting.
bool Bounds::Intersects(const Bounds& o) const {
  Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(const Vec3& p) {
  // Works on corners because the centre moves too: 0..2 taking in 5 becomes centre 2.5, extents
  // 2.5.
  Vec3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
  // Evaluate's binary search relies on this order.
  std::sort(_keys.begin(), _keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float tan = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, tan, tan}, {t1, v1, tan, tan}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // Finds the first key later than time; with time strictly between the end keys, a key exists on
  // both sides.
  auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                             [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& k1 = *it;
  const CurveKey& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // stepped
  float t = (time - k0.time) / dt;
  float t2 = t * t, t3 = t2 * t;
  // Cubic Hermite weights. Tangents are slopes per unit of time, so they are scaled by dt below.
  // With flat tangents from 0 to 1, t = 0.25 gives 0.15625.
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace platform
