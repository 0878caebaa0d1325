#pragma once
// Fades the content (and the optional background) in and out over _duration.
#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/engine/Ref.h"

namespace platform::ui {
class CanvasGroup;
}

namespace modules::ui {

class FadeUIAnimation : public TweenUIAnimation {
 public:
  platform::Ref<platform::ui::CanvasGroup> _background;
  platform::Ref<platform::ui::CanvasGroup> _content;
  float _duration = 0.2f;

  static void Describe(platform::serial::Fields<FadeUIAnimation>& f);

 protected:
  platform::tween::Sequence ShowInternal() override { return Build(true); }
  platform::tween::Sequence HideInternal() override { return Build(false); }

 private:
  platform::tween::Sequence Build(bool show);
};

// Pops the content in from nothing with a bounce while fading it (and the background).
class ShowUpUIAnimation : public TweenUIAnimation {
 public:
  // Fixed, not the tween library's usual back overshoot.
  static constexpr float BOUNCINESS = 1.7f;

  platform::Ref<platform::ui::CanvasGroup> _background;
  platform::Ref<platform::ui::CanvasGroup> _content;
  float _duration = 0.2f;

  static void Describe(platform::serial::Fields<ShowUpUIAnimation>& f);

 protected:
  platform::tween::Sequence ShowInternal() override { return Build(true); }
  platform::tween::Sequence HideInternal() override { return Build(false); }

 private:
  platform::tween::Sequence Build(bool show);
};

}  // namespace modules::ui
