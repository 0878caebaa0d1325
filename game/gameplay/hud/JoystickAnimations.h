#pragma once
// The joystick's press and release animations on the widget module's tweened visibility
// animation: the press pops the joystick in under the finger, the release shrinks it out
// and grows it back at its resting place. Both scale the canvas group's object and fade
// the group.
#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class CanvasGroup;
}

namespace game {

class JoystickVisibilityAnimationOnPressed : public modules::ui::TweenUIAnimation {
 public:
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  float _durationShow = 0.5f;
  float _durationHide = 0;
  float _alphaOnPressed = 1;
  float _overshoot = 3;

  static void Describe(platform::serial::Fields<JoystickVisibilityAnimationOnPressed>& f);

 protected:
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
};

class JoystickVisibilityAnimationOnReleased : public modules::ui::TweenUIAnimation {
 public:
  // The back ease's overshoot of both halves.
  static constexpr float OVERSHOOT = 1.7f;

  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  float _duration = 0.3f;
  float _alphaOnReleased = 0.5f;

  static void Describe(platform::serial::Fields<JoystickVisibilityAnimationOnReleased>& f);

 protected:
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
};

}  // namespace game
