#pragma once
// The module's tween builders for canvas groups and rect transforms. Each returns a new
// sequence and keeps nothing: an opening callback, the tween, a closing callback, in
// that order, the whole as long as the duration. Targets are read and written only as
// the sequence plays (SlideVertical reads the anchored x when it builds), and a target
// destroyed meanwhile is left alone.
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class CanvasGroup;
class RectTransform;
}  // namespace platform::ui

namespace modules::ui {

class UIAnimations {
 public:
  UIAnimations() = delete;

  // Stands for a target shrunk to nothing; a scale of exactly zero is never used.
  static constexpr float SMALL_SCALE = 0.0001f;
  static platform::Vec3 SmallVector() { return platform::Vec3(SMALL_SCALE); }

  // alpha := 0, to 1, alpha := 1.
  static platform::tween::Sequence FadeIn(platform::ui::CanvasGroup& group, float duration);
  // From the alpha at the start to 0, alpha := 0.
  static platform::tween::Sequence FadeOut(platform::ui::CanvasGroup& group, float duration);
  // alpha := 1 and scale := SmallVector, to scale 1 with OutBack of that overshoot.
  static platform::tween::Sequence BouncyScaleIn(platform::ui::CanvasGroup& group, float duration, float bounciness);
  // scale := 1, to SmallVector with InBack of that overshoot, alpha := 0.
  static platform::tween::Sequence BouncyScaleOut(platform::ui::CanvasGroup& group, float duration, float bounciness);
  // FadeIn when show, else FadeOut.
  static platform::tween::Sequence Fade(platform::ui::CanvasGroup& group, float duration, bool show);
  // From (x, startY) to (x, finalY), x read now.
  static platform::tween::Sequence SlideVertical(platform::ui::RectTransform& rect, float startY, float finalY,
                                                 float duration);
};

}  // namespace modules::ui
