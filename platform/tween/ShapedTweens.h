#pragma once
// Tweens of a transform along a shape rather than a straight line:
//
//   tween::Jump(pickup.GetTransform(), spot, 1.0f, 1, 1.0f).SetEase(Ease::OutQuad);
//   tween::PunchScale(icon, Vec3(0.95f), 0.3f, 10, 1.0f);
//
// Both read their start when the tween starts and have the transform as their target
// (KillTarget matches it; its destruction kills them).
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace platform {
class Transform;
}

namespace platform::tween {

// A jump to the world position `end`: the ground track moves there with the tween's eased
// progress, and above it the transform rises `height` in `hops` equal arcs (at least one),
// each a parabola that is back on the track at its end. Positions are not snapped. It
// ends exactly at `end`.
Tween Jump(Transform& transform, const Vec3& end, float height, int hops, float duration);

// A punch of the local scale: it swings around the start scale by up to `strength`, with
// `vibrato` half swings (at least one) that fade out linearly over the duration, and ends
// at the start scale. elasticity (0..1) scales the swings below the start: 1 swings as far
// back as forward, 0 never goes below the start. The tween itself moves linearly.
Tween PunchScale(Transform& transform, const Vec3& strength, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace platform::tween
