/*
 * Drives two timed effects, the head's eating flag and the segments' scale pulse. The head sets an
 * animator bool and a deadline, and its frame update clears the bool once the deadline has passed.
 * A segment grows and shrinks with two tweens: the end of the first calls TriggerChainAdvance on
 * the segment controller, and the end of the second goes through Stop, which restores the scale
 * and reports the end. Disabling resets either effect, so neither carries over to the next enable.
 */
#include "game/gameplay/snake/SnakeAnimations.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/media/Animator.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace tween = platform::tween;

void SnakeHeadAnimationController::Describe(platform::serial::Fields<SnakeHeadAnimationController>& f) {
  f("_eatingDuration", &SnakeHeadAnimationController::_eatingDuration);
}

void SnakeHeadAnimationController::OnCreated() { _animator.Reset(GetComponent<platform::Animator>()); }

// Each call replaces the deadline instead of adding to it: bites at 10.0 and 10.4 with a duration
// of 1 end at 11.4. A shorter override can also bring the end forward.
void SnakeHeadAnimationController::NotifyEating(float durationOverride) {
  SetEating(true);
  const float duration = durationOverride >= 0 ? durationOverride : _eatingDuration;
  _eatingUntil = platform::Time::TimeSinceStart() + std::max(duration, 0.0f);
}

void SnakeHeadAnimationController::ResetEating() {
  _isEating = false;
  _eatingUntil = 0;
  // Written even when _isEating was already false, unlike in SetEating, so the animator is brought
  // into line whatever it held.
  if (platform::Animator* animator = _animator.Get()) animator->SetBool(EatingParameter, false);
}

// Sets no deadline. Called with true on its own, it lasts only until the next frame update unless
// an earlier deadline is still ahead.
void SnakeHeadAnimationController::SetEating(bool eating) {
  if (eating == _isEating) return;
  _isEating = eating;
  if (platform::Animator* animator = _animator.Get()) animator->SetBool(EatingParameter, eating);
}

void SnakeHeadAnimationController::OnFrame() {
  if (_isEating && platform::Time::TimeSinceStart() >= _eatingUntil) SetEating(false);
}

void SnakeSegmentAnimationScale::Describe(platform::serial::Fields<SnakeSegmentAnimationScale>& f) {
  f("_scaleMultiplier", &SnakeSegmentAnimationScale::_scaleMultiplier);
  f("_duration", &SnakeSegmentAnimationScale::_duration);
}

void SnakeSegmentAnimationScale::OnCreated() { _segmentController.Reset(GetComponent<SnakeSegmentController>()); }

void SnakeSegmentAnimationScale::OnEnabled() {
  // Read again at each enable. Stop has put the scale back on disable, so a half-grown size is not
  // taken for the resting one.
  _originalScale = GetTransform().LocalScale();
  _hasOriginalScale = true;
}

void SnakeSegmentAnimationScale::Stop() {
  _grow.Kill();
  _shrink.Kill();
  if (_hasOriginalScale) GetTransform().SetLocalScale(_originalScale);
  // Reported on each Stop, also when no pulse was running, for example on a plain disable.
  if (SnakeSegmentController* s = _segmentController.Get()) s->AnimationEnded();
}

bool SnakeSegmentAnimationScale::Play() {
  if (!_hasOriginalScale) {
    _originalScale = GetTransform().LocalScale();
    _hasOriginalScale = true;
  }
  // Both tweens must end before the scale is reset, or an old one would go on writing to it.
  // Starting from the resting scale also keeps repeated pulses from growing on top of each other.
  _grow.Kill();
  _shrink.Kill();
  GetTransform().SetLocalScale(_originalScale);
  if (_scaleMultiplier <= 0 || _duration <= 0) return false;
  const float half = _duration * 0.5f;
  // Two pooled tweens and callbacks that hold one handle each: nothing is allocated.
  platform::Ref<SnakeSegmentController> segment = _segmentController;
  // With the defaults the scale doubles over the first 0.15 seconds and is back at 0.3.
  _grow = tween::Scale(GetTransform(), _originalScale * _scaleMultiplier, half).SetLink(Owner()).OnComplete([segment] {
    if (SnakeSegmentController* s = segment.Get()) s->TriggerChainAdvance();
  });
  platform::Ref<SnakeSegmentAnimationScale> self(this);
  // The delay equals the length of the growth, so shrinking begins at the peak. The callback holds
  // a reference instead of this, as the component may be gone by then.
  _shrink = tween::Scale(GetTransform(), _originalScale, half).SetDelay(half).SetLink(Owner()).OnComplete([self] {
    if (SnakeSegmentAnimationScale* s = self.Get()) s->Stop();
  });
  return true;
}

}  // namespace game
