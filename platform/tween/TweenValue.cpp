/*
 * Moves a tween's value between its target and the four floats of a TweenValue, and does the
 * arithmetic on those floats. Read boxes the target's current value, Interpolate and Add work on
 * boxes without seeing the target, and Write unboxes a result back into it. The numbered switches
 * depend on the order of the alternatives in ValueTarget. Read and Write follow a transform
 * pointer unchecked, so IsAlive has to be asked first.
 */
#include "platform/tween/TweenValue.h"

#include "platform/engine/Transform.h"

namespace platform::tween {

const char* ToString(ValueType type) {
  switch (type) {
    case ValueType::None: return "none";
    case ValueType::Float: return "float";
    case ValueType::Vec2: return "Vec2";
    case ValueType::Vec3: return "Vec3";
    case ValueType::Quat: return "Quat";
    case ValueType::Color: return "Color";
    case ValueType::Int: return "int";
  }
  return "?";
}

namespace detail {
namespace {

// These are the properties Read boxes as Quat. A rotation left out here would be typed Vec3 by
// TypeOf and blended component by component instead of by slerp.
bool IsRotation(TransformProperty p) { return p == TransformProperty::Rotation || p == TransformProperty::LocalRotation; }

}  // namespace

// Case numbers are positions in the ValueTarget variant: reordering its alternatives means
// renumbering here, in Read and in Write. An empty target has index 0 and falls to None.
ValueType TypeOf(const ValueTarget& target) {
  switch (target.index()) {
    case 1: return IsRotation(std::get<TransformAccess>(target).property) ? ValueType::Quat : ValueType::Vec3;
    case 2: return ValueType::Float;
    case 3: return ValueType::Vec2;
    case 4: return ValueType::Vec3;
    case 5: return ValueType::Quat;
    case 6: return ValueType::Color;
    case 7: return ValueType::Int;
    default: return ValueType::None;
  }
}

// Looks the id up in the object table and leaves the transform pointer alone, which may already
// dangle. Getter and setter targets carry no id, so they count as alive.
bool IsAlive(const ValueTarget& target) {
  if (const auto* t = std::get_if<TransformAccess>(&target)) return ObjectTable::IsAlive(t->id);
  return true;
}

TweenValue Read(const ValueTarget& target) {
  switch (target.index()) {
    case 1: {
      const auto& a = *std::get_if<TransformAccess>(&target);
      const Transform& t = *a.transform;
      switch (a.property) {
        case TransformProperty::Position: return ValueTraits<Vec3>::Box(t.Position());
        case TransformProperty::LocalPosition: return ValueTraits<Vec3>::Box(t.LocalPosition());
        case TransformProperty::LocalScale: return ValueTraits<Vec3>::Box(t.LocalScale());
        case TransformProperty::Rotation: return ValueTraits<Quat>::Box(t.Rotation());
        case TransformProperty::LocalRotation: return ValueTraits<Quat>::Box(t.LocalRotation());
      }
      return {};
    }
    case 2: return ValueTraits<float>::Box(std::get_if<Accessor<float>>(&target)->get());
    case 3: return ValueTraits<Vec2>::Box(std::get_if<Accessor<Vec2>>(&target)->get());
    case 4: return ValueTraits<Vec3>::Box(std::get_if<Accessor<Vec3>>(&target)->get());
    case 5: return ValueTraits<Quat>::Box(std::get_if<Accessor<Quat>>(&target)->get());
    case 6: return ValueTraits<Color>::Box(std::get_if<Accessor<Color>>(&target)->get());
    case 7: return ValueTraits<int>::Box(std::get_if<Accessor<int>>(&target)->get());
    default: return {};
  }
}

void Write(ValueTarget& target, const TweenValue& value) {
  switch (target.index()) {
    case 1: {
      auto& a = *std::get_if<TransformAccess>(&target);
      Transform& t = *a.transform;
      switch (a.property) {
        case TransformProperty::Position: t.SetPosition(ValueTraits<Vec3>::Unbox(value)); break;
        case TransformProperty::LocalPosition: t.SetLocalPosition(ValueTraits<Vec3>::Unbox(value)); break;
        case TransformProperty::LocalScale: t.SetLocalScale(ValueTraits<Vec3>::Unbox(value)); break;
        case TransformProperty::Rotation: t.SetRotation(ValueTraits<Quat>::Unbox(value)); break;
        case TransformProperty::LocalRotation: t.SetLocalRotation(ValueTraits<Quat>::Unbox(value)); break;
      }
      break;
    }
    case 2: std::get_if<Accessor<float>>(&target)->set(ValueTraits<float>::Unbox(value)); break;
    case 3: std::get_if<Accessor<Vec2>>(&target)->set(ValueTraits<Vec2>::Unbox(value)); break;
    case 4: std::get_if<Accessor<Vec3>>(&target)->set(ValueTraits<Vec3>::Unbox(value)); break;
    case 5: std::get_if<Accessor<Quat>>(&target)->set(ValueTraits<Quat>::Unbox(value)); break;
    case 6: std::get_if<Accessor<Color>>(&target)->set(ValueTraits<Color>::Unbox(value)); break;
    case 7: std::get_if<Accessor<int>>(&target)->set(ValueTraits<int>::Unbox(value)); break;
    default: break;
  }
}

TweenValue Interpolate(ValueType type, const TweenValue& start, const TweenValue& end, float t) {
  // The formula below can miss the end through rounding: from 1e8 to 1, the float difference is
  // -1e8 and the sum comes out as 0, not 1.
  if (t == 1) return end;
  if (type == ValueType::Quat) {
    // glm's slerp follows the great circle for t outside [0, 1] as well, so overshooting
    // eases and incremental loops keep turning the same way.
    return ValueTraits<Quat>::Box(glm::slerp(ValueTraits<Quat>::Unbox(start), ValueTraits<Quat>::Unbox(end), t));
  }
  TweenValue out;
  // Components a kind doesn't use are boxed as 0 and stay 0. Ints keep their fraction here, 0 to
  // 10 at 0.25 giving 2.5; Unbox rounds it when the value is written.
  for (int i = 0; i < 4; ++i) out.v[i] = start.v[i] + (end.v[i] - start.v[i]) * t;
  return out;
}

TweenValue Add(ValueType type, const TweenValue& base, const TweenValue& offset) {
  if (type == ValueType::Quat) {
    // Quaternion products don't commute: with base on the left, the offset turns about base's own
    // axes, not its parent's.
    return ValueTraits<Quat>::Box(ValueTraits<Quat>::Unbox(base) * ValueTraits<Quat>::Unbox(offset));
  }
  TweenValue out;
  for (int i = 0; i < 4; ++i) out.v[i] = base.v[i] + offset.v[i];
  return out;
}

}  // namespace detail
}  // namespace platform::tween
