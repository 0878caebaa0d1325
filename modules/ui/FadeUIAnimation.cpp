/*
 * Builds a fresh sequence for each show or hide out of the shared canvas group effects. In both
 * classes the parts run side by side over the same _duration, a show and a hide differing only in
 * the flag passed to Build. The content is required and the background optional.
 */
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

tween::Sequence FadeUIAnimation::Build(bool show) {
  tween::Sequence s = tween::NewSequence();
  CanvasGroup* content = _content.Get();
  // Leaves before the background is touched, so a missing content never fades the background
  // alone.
  if (!content) {
    LogMissingReference(*this, "_content");
    return s;
  }
  s.Join(UIAnimations::Fade(*content, _duration, show));
  if (CanvasGroup* background = _background.Get()) s.Join(UIAnimations::Fade(*background, _duration, show));
  return s;
}

void ShowUpUIAnimation::Describe(platform::serial::Fields<ShowUpUIAnimation>& f) {
  f.Base<UIVisibilityAnimationBase>();
  f("_background", &ShowUpUIAnimation::_background)("_content", &ShowUpUIAnimation::_content)(
      "_duration", &ShowUpUIAnimation::_duration);
}

tween::Sequence ShowUpUIAnimation::Build(bool show) {
  tween::Sequence s = tween::NewSequence();
  CanvasGroup* content = _content.Get();
  if (!content) {
    // The empty sequence returned here has no length, so the caller gets a valid sequence that
    // shows nothing.
    LogMissingReference(*this, "_content");
    return s;
  }
  // On a show both opening callbacks run at the start in this order: tiny and opaque,
  // then transparent.
  s.Append(show ? UIAnimations::BouncyScaleIn(*content, _duration, BOUNCINESS)
                : UIAnimations::BouncyScaleOut(*content, _duration, BOUNCINESS));
  // Added after the scale on purpose: the other way round, the scale's opening callback would make
  // the content opaque again after the fade had hidden it.
  s.Join(UIAnimations::Fade(*content, _duration, show));
  if (CanvasGroup* background = _background.Get()) s.Join(UIAnimations::Fade(*background, _duration, show));
  return s;
}

}  // namespace modules::ui
