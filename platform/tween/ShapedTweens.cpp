#include "platform/tween/ShapedTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace platform::tween {

namespace {
// The start pose, shared by the getter (which runs when the tween starts) and the setter.
struct Start {
  Vec3 value{0};
};
}  // namespace

Tween Jump(Transform& transform, const Vec3& end, float height, int hops, float duration) {
  auto start = std::make_shared<Start>();
  const float count = static_cast<float>(std::max(1, hops));
  Tween t = To(
      [&transform, start] {
        start->value = transform.Position();
        return 0.0f;
      },
      [&transform, start, end, height, count](float p) {
        const Vec3 track = start->value * (1.0f - p) + end * p;  // exactly `end` at p = 1
        const float phase = p * count - std::floor(p * count);
        transform.SetPosition(track + math::UP * (height * 4.0f * phase * (1.0f - phase)));
      },
      1.0f, duration);
  t.SetTarget(transform);
  return t;
}

Tween PunchScale(Transform& transform, const Vec3& strength, float duration, int vibrato, float elasticity) {
  auto start = std::make_shared<Start>();
  const float swings = static_cast<float>(std::max(1, vibrato));
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  Tween t = To(
      [&transform, start] {
        start->value = transform.LocalScale();
        return 0.0f;
      },
      [&transform, start, strength, swings, back](float p) {
        float wave = std::sin(std::numbers::pi_v<float> * swings * p);
        if (wave < 0) wave *= back;
        // sin(k·pi) is not exactly 0 in floats: the last frame lands on the start itself.
        const float amount = p >= 1.0f ? 0.0f : wave * (1.0f - p);
        transform.SetLocalScale(start->value + strength * amount);
      },
      1.0f, duration);
  t.SetEase(Ease::Linear).SetTarget(transform);
  return t;
}

}  // namespace platform::tween
