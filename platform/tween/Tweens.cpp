/*
 * Thin layer between the public tween helpers and the engine's TweenManager. The transform helpers
 * box their end value, name the property to drive and go through CreateTransform into CreateValue,
 * the same road the To template takes. Calls that create something reach the manager with Get,
 * while killing and querying use Find and cope with a null answer.
 */
#include "platform/tween/Tweens.h"

#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"

namespace platform::tween {

namespace detail {

Tween CreateValue(ValueTarget target, const TweenValue& end, float duration) {
  return Tween(TweenManager::Get().CreateValue(std::move(target), end, duration));
}

Tween CreateTransform(Transform& transform, TransformProperty property, const TweenValue& end, float duration) {
  // The access holds the transform by address, with its id beside it; nothing here owns the
  // transform or keeps it alive.
  Tween t = CreateValue(ValueTarget(TransformAccess{&transform, transform.Id(), property}), end, duration);
  // Setting the target is what lets KillTarget and IsTweening find this tween by its transform.
  t.SetTarget(transform);
  return t;
}

int KillTarget(TargetKey key, bool complete) {
  TweenManager* m = TweenManager::Find();
  // With no manager there is nothing to kill, so the count is 0.
  return m ? m->KillTarget(key, complete) : 0;
}

bool IsTweening(TargetKey key) {
  TweenManager* m = TweenManager::Find();
  return m && m->IsTweening(key);
}

}  // namespace detail

using detail::CreateTransform;
using detail::TransformProperty;

Sequence NewSequence() { return Sequence(TweenManager::Get().CreateSequence()); }

Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
  return Tween(TweenManager::Get().CreateDelayedCall(seconds, std::move(fn), unscaled));
}

Tween Move(Transform& transform, const Vec3& end, float duration) {
  return CreateTransform(transform, TransformProperty::Position, ValueTraits<Vec3>::Box(end), duration);
}

Tween LocalMove(Transform& transform, const Vec3& end, float duration) {
  return CreateTransform(transform, TransformProperty::LocalPosition, ValueTraits<Vec3>::Box(end), duration);
}

Tween Scale(Transform& transform, const Vec3& end, float duration) {
  return CreateTransform(transform, TransformProperty::LocalScale, ValueTraits<Vec3>::Box(end), duration);
}

Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, Vec3(end), duration); }

Tween Rotate(Transform& transform, const Quat& end, float duration) {
  return CreateTransform(transform, TransformProperty::Rotation, ValueTraits<Quat>::Box(end), duration);
}

Tween Rotate(Transform& transform, const Vec3& endEulerDeg, float duration) {
  // The angles become one orientation before the tween exists, so turns are not counted: an end of
  // 360 degrees about an axis equals 0 and gives no full spin, and going from 0 to 270 turns 90
  // degrees the other way.
  return Rotate(transform, math::Euler(endEulerDeg), duration);
}

Tween LocalRotate(Transform& transform, const Quat& end, float duration) {
  return CreateTransform(transform, TransformProperty::LocalRotation, ValueTraits<Quat>::Box(end), duration);
}

Tween LocalRotate(Transform& transform, const Vec3& endEulerDeg, float duration) {
  return LocalRotate(transform, math::Euler(endEulerDeg), duration);
}

int Kill(std::string_view id, bool complete) {
  TweenManager* m = TweenManager::Find();
  return m ? m->Kill(id, complete) : 0;
}

int Kill(int id, bool complete) {
  TweenManager* m = TweenManager::Find();
  return m ? m->Kill(id, complete) : 0;
}

int KillAll(bool complete) {
  TweenManager* m = TweenManager::Find();
  return m ? m->KillAll(complete) : 0;
}

}  // namespace platform::tween
