/*
 * Builds the hide and show halves of the joystick's press and release animations as tween
 * sequences that scale the canvas group's object while fading the group. All four halves go
 * through one helper, and the press show alone wraps it in a reset before and an exact scale
 * after. The finished sequences are returned and not kept here, so stopping one early is up to the
 * caller.
 */
#include "game/gameplay/hud/JoystickAnimations.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace game {

namespace tween = platform::tween;
using platform::Ref;
using platform::ui::CanvasGroup;

namespace {

// Never a scale of exactly zero.
constexpr float SMALL_SCALE = 0.0001f;

// Scale and fade together, then the exact end state. Steps that find the group gone do
// nothing.
tween::Sequence ScaleAndFade(const Ref<CanvasGroup>& groupRef, float scale, float alpha, float duration,
                             tween::Ease ease, float overshoot) {
  tween::Sequence sequence = tween::NewSequence();
  CanvasGroup* group = groupRef.Get();
  // Without a group the sequence still lasts the full duration, so a step chained after it keeps
  // its timing.
  if (!group) return sequence.AppendInterval(duration);
  sequence.Append(tween::Scale(group->GetTransform(), scale, duration).SetEase(ease, overshoot));
  // Join runs the fade alongside the scale; a second Append would play it afterwards.
  sequence.Join(platform::ui::Fade(*group, alpha, duration));
  // The reference is resolved again when the callback runs, because the group may be destroyed
  // while the tween plays.
  sequence.AppendCallback([groupRef, alpha] {
    if (CanvasGroup* g = groupRef.Get()) g->alpha = alpha;
  });
  return sequence;
}

}  // namespace

// The first two fields are inherited from the base animation, so each of the two classes has to
// list them itself.
void JoystickVisibilityAnimationOnPressed::Describe(platform::serial::Fields<JoystickVisibilityAnimationOnPressed>& f) {
  f("_handlePreviousSequence", &JoystickVisibilityAnimationOnPressed::_handlePreviousSequence);
  f("_completePrevious", &JoystickVisibilityAnimationOnPressed::_completePrevious);
  f("_canvasGroup", &JoystickVisibilityAnimationOnPressed::_canvasGroup);
  f("_durationShow", &JoystickVisibilityAnimationOnPressed::_durationShow);
  f("_durationHide", &JoystickVisibilityAnimationOnPressed::_durationHide);
  f("_alphaOnPressed", &JoystickVisibilityAnimationOnPressed::_alphaOnPressed);
  f("_overshoot", &JoystickVisibilityAnimationOnPressed::_overshoot);
}

tween::Sequence JoystickVisibilityAnimationOnPressed::ShowInternal() {
  Ref<CanvasGroup> group = _canvasGroup;
  tween::Sequence sequence = tween::NewSequence();
  // Transparent and at scale 0 when the show starts, not when it is built.
  sequence.AppendCallback([group] {
    if (CanvasGroup* g = group.Get()) {
      g->alpha = 0;
      g->GetTransform().SetLocalScale(platform::Vec3(0));
    }
  });
  // The back ease carries the scale past 1 before it settles, further for a larger _overshoot.
  sequence.Append(ScaleAndFade(group, 1, _alphaOnPressed, _durationShow, tween::Ease::OutBack, _overshoot));
  sequence.AppendCallback([group] {
    if (CanvasGroup* g = group.Get()) g->GetTransform().SetLocalScale(platform::Vec3(1));
  });
  return sequence;
}

tween::Sequence JoystickVisibilityAnimationOnPressed::HideInternal() {
  // With the default _durationHide of 0 the joystick vanishes at once and the show is not held up.
  return ScaleAndFade(_canvasGroup, SMALL_SCALE, 0, _durationHide, tween::Ease::InBack, _overshoot);
}

void JoystickVisibilityAnimationOnReleased::Describe(
    platform::serial::Fields<JoystickVisibilityAnimationOnReleased>& f) {
  f("_handlePreviousSequence", &JoystickVisibilityAnimationOnReleased::_handlePreviousSequence);
  f("_completePrevious", &JoystickVisibilityAnimationOnReleased::_completePrevious);
  f("_canvasGroup", &JoystickVisibilityAnimationOnReleased::_canvasGroup);
  f("_duration", &JoystickVisibilityAnimationOnReleased::_duration);
  f("_alphaOnReleased", &JoystickVisibilityAnimationOnReleased::_alphaOnReleased);
}

tween::Sequence JoystickVisibilityAnimationOnReleased::ShowInternal() {
  // Unlike the press show there is no reset first: the group grows from the scale and alpha it
  // already has.
  return ScaleAndFade(_canvasGroup, 1, _alphaOnReleased, _duration, tween::Ease::OutBack, OVERSHOOT);
}

tween::Sequence JoystickVisibilityAnimationOnReleased::HideInternal() {
  return ScaleAndFade(_canvasGroup, SMALL_SCALE, 0, _duration, tween::Ease::InBack, OVERSHOOT);
}

}  // namespace game
