#pragma once
// The values a tween can animate and how it reads and writes them. A value tween keeps
// its start and end as four floats and reaches its target either through a getter and
// setter pair or, for transforms, straight through the transform (no std::function on
// the hot path).
#include <functional>
#include <type_traits>
#include <variant>

#include "platform/core/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Transform;
}

namespace platform::tween {

enum class ValueType : uint8_t { None, Float, Vec2, Vec3, Quat, Color, Int };

const char* ToString(ValueType type);

struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
  static constexpr ValueType TYPE = ValueType::Float;
  static TweenValue Box(float x) { return {{x, 0, 0, 0}}; }
  static float Unbox(const TweenValue& b) { return b.v[0]; }
};
template <>
struct ValueTraits<Vec2> {
  static constexpr ValueType TYPE = ValueType::Vec2;
  static TweenValue Box(const Vec2& x) { return {{x.x, x.y, 0, 0}}; }
  static Vec2 Unbox(const TweenValue& b) { return {b.v[0], b.v[1]}; }
};
template <>
struct ValueTraits<Vec3> {
  static constexpr ValueType TYPE = ValueType::Vec3;
  static TweenValue Box(const Vec3& x) { return {{x.x, x.y, x.z, 0}}; }
  static Vec3 Unbox(const TweenValue& b) { return {b.v[0], b.v[1], b.v[2]}; }
};
template <>
struct ValueTraits<Quat> {
  static constexpr ValueType TYPE = ValueType::Quat;
  static TweenValue Box(const Quat& q) { return {{q.w, q.x, q.y, q.z}}; }
  static Quat Unbox(const TweenValue& b) { return {b.v[0], b.v[1], b.v[2], b.v[3]}; }
};
template <>
struct ValueTraits<Color> {
  static constexpr ValueType TYPE = ValueType::Color;
  static TweenValue Box(const Color& c) { return {{c.r, c.g, c.b, c.a}}; }
  static Color Unbox(const TweenValue& b) { return {b.v[0], b.v[1], b.v[2], b.v[3]}; }
};
template <>
struct ValueTraits<int> {
  static constexpr ValueType TYPE = ValueType::Int;
  static TweenValue Box(int x) { return {{static_cast<float>(x), 0, 0, 0}}; }
  static int Unbox(const TweenValue& b) { return math::RoundToInt(b.v[0]); }
};

template <class T>
concept TweenableValue = requires { ValueTraits<T>::TYPE; };

namespace detail {

template <class T>
struct Accessor {
  std::function<T()> get;
  std::function<void(const T&)> set;
};

enum class TransformProperty : uint8_t { Position, LocalPosition, LocalScale, Rotation, LocalRotation };

struct TransformAccess {
  Transform* transform = nullptr;
  ObjectId id;  // the transform's, checked before every read or write
  TransformProperty property = TransformProperty::Position;
};

using ValueTarget = std::variant<std::monostate, TransformAccess, Accessor<float>, Accessor<Vec2>, Accessor<Vec3>,
                                 Accessor<Quat>, Accessor<Color>, Accessor<int>>;

ValueType TypeOf(const ValueTarget& target);
// False when the transform behind the target is gone.
bool IsAlive(const ValueTarget& target);
TweenValue Read(const ValueTarget& target);
void Write(ValueTarget& target, const TweenValue& value);

// start + (end - start) * t for the vector kinds, a slerp for rotations, rounded for
// ints; t may leave [0, 1] (overshooting eases, incremental loops). t == 1 gives end
// exactly.
TweenValue Interpolate(ValueType type, const TweenValue& start, const TweenValue& end, float t);
// end + offset (rotations: offset applied after start).
TweenValue Add(ValueType type, const TweenValue& base, const TweenValue& offset);

}  // namespace detail
}  // namespace platform::tween
