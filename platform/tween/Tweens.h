#pragma once
// Entry points on the current engine's tween manager.
//
//   tween::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.5f);
//   tween::Scale(icon, 1.0f, 0.5f).SetDelay(0.1f).SetEase(Ease::OutBack);
//   tween::DelayedCall(2, [&] { Hide(); });
//   tween::KillTarget(transform);
//
// Other layers add helpers for their own targets on top of To, in their own files, with
// the target set for KillTarget and as a guard:
//
//   Tween Fade(CanvasGroup& g, float alpha, float duration) {
//     return tween::To([&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha, duration)
//         .SetTarget(g);
//   }
//
// An Object target guards the getter and setter: once it is destroyed the tween is
// killed before they run again, so capturing it by reference is safe.
#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/tween/Tween.h"

namespace platform {
class Transform;
}

namespace platform::tween {

namespace detail {
Tween CreateValue(ValueTarget target, const TweenValue& end, float duration);
Tween CreateTransform(Transform& transform, TransformProperty property, const TweenValue& end, float duration);
int KillTarget(TargetKey key, bool complete);
bool IsTweening(TargetKey key);

template <class Getter>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
}  // namespace detail

// A tween of any value through a getter and a setter (float, Vec2, Vec3, Quat, Color,
// int); the value type is the getter's. The start is read when the tween starts.
template <class Getter, class Setter>
  requires std::invocable<Getter&> && TweenableValue<detail::GetterValue<Getter>> &&
           std::invocable<Setter&, const detail::GetterValue<Getter>&>
Tween To(Getter getter, Setter setter, const std::type_identity_t<detail::GetterValue<Getter>>& end, float duration) {
  using T = detail::GetterValue<Getter>;
  detail::Accessor<T> access{std::function<T()>(std::move(getter)), std::function<void(const T&)>(std::move(setter))};
  return detail::CreateValue(detail::ValueTarget(std::move(access)), ValueTraits<T>::Box(end), duration);
}

Sequence NewSequence();

// fn runs once `seconds` have passed (game time, or real time when unscaled); the call
// is a tween: it can be paused, killed (fn never runs) and given an id or target.
Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);

// ---- transforms (each tween's target is the transform) ----
Tween Move(Transform& transform, const Vec3& end, float duration);
Tween LocalMove(Transform& transform, const Vec3& end, float duration);
Tween Scale(Transform& transform, const Vec3& end, float duration);  // local scale
Tween Scale(Transform& transform, float end, float duration);
Tween Rotate(Transform& transform, const Quat& end, float duration);  // slerp, the short way
Tween Rotate(Transform& transform, const Vec3& endEulerDeg, float duration);
Tween LocalRotate(Transform& transform, const Quat& end, float duration);
Tween LocalRotate(Transform& transform, const Vec3& endEulerDeg, float duration);

// ---- many at once: root tweens and sequences (nested ones follow their sequence) ----
// Each answers how many tweens it killed; complete: jump them to their end first.
int Kill(std::string_view id, bool complete = false);
int Kill(int id, bool complete = false);
int KillAll(bool complete = false);
// The target by reference or by pointer.
template <class T>
int KillTarget(const T& target, bool complete = false) {
  return detail::KillTarget(detail::KeyOfTarget(target), complete);
}
template <class T>
bool IsTweening(const T& target) {
  return detail::IsTweening(detail::KeyOfTarget(target));
}

}  // namespace platform::tween
