#include "modules/ui/FadeUIAnimation.h"

#include "modules/ui/UIAnimations.h"
#include "modules/ui/UILog.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace modules::ui {

namespace tween = platform::tween;
using platform::ui::CanvasGroup;

void FadeUIAnimation::Describe(platform::serial::Fields<FadeUIAnimation>& f) {
  f.Base<UIVisibilityAnimationBase>();
  f("_background", &FadeUIAnimation::_background)("_content", &FadeUIAnimation::_content)(
      "_duration", &FadeUIAnimation::_duration);
}

tween::Sequence FadeUIAnimation::ShowInternal() {
  tween::Sequence s = tween::NewSequence();
  CanvasGroup* content = _content.Get();
  if (!content) {
    LogMissingReference(*this, "_content");
    return s;
  }
  s.Join(UIAnimations::FadeIn(*content, _duration));
  if (CanvasGroup* background = _background.Get()) s.Join(UIAnimations::FadeIn(*background, _duration));
  return s;
}

tween::Sequence FadeUIAnimation::HideInternal() {
  tween::Sequence s = tween::NewSequence();
  CanvasGroup* content = _content.Get();
  if (!content) {
    LogMissingReference(*this, "_content");
    return s;
  }
  s.Join(UIAnimations::FadeOut(*content, _duration));
  if (CanvasGroup* background = _background.Get()) s.Join(UIAnimations::FadeOut(*background, _duration));
  return s;
}

void ShowUpUIAnimation::Describe(platform::serial::Fields<ShowUpUIAnimation>& f) {
  f.Base<UIVisibilityAnimationBase>();
  f("_background", &ShowUpUIAnimation::_background)("_content", &ShowUpUIAnimation::_content)(
      "_duration", &ShowUpUIAnimation::_duration);
}

tween::Sequence ShowUpUIAnimation::ShowInternal() {
  tween::Sequence s = tween::NewSequence();
  CanvasGroup* content = _content.Get();
  if (!content) {
    LogMissingReference(*this, "_content");
    return s;
  }
  // Both opening callbacks run at the start in this order: tiny and opaque, then
  // transparent.
  s.Append(UIAnimations::BouncyScaleIn(*content, _duration, BOUNCINESS));
  s.Join(UIAnimations::FadeIn(*content, _duration));
  if (CanvasGroup* background = _background.Get()) s.Join(UIAnimations::FadeIn(*background, _duration));
  return s;
}

tween::Sequence ShowUpUIAnimation::HideInternal() {
  tween::Sequence s = tween::NewSequence();
  CanvasGroup* content = _content.Get();
  if (!content) {
    LogMissingReference(*this, "_content");
    return s;
  }
  s.Append(UIAnimations::BouncyScaleOut(*content, _duration, BOUNCINESS));
  s.Join(UIAnimations::FadeOut(*content, _duration));
  if (CanvasGroup* background = _background.Get()) s.Join(UIAnimations::FadeOut(*background, _duration));
  return s;
}

}  // namespace modules::ui
