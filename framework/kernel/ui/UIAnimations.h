#pragma once
// Tween builders for screen elements. Each takes the element's canvas group (the element
// is the object that carries it) and returns a sequence that has not started, for the
// caller to append, join or nest. Builders that make an element appear activate it in
// their first callback; those that make it disappear deactivate it at their end.
// Start values are captured when the builder is called and set when the sequence plays.
// Positions are anchored positions and sizes size deltas, in canvas units; where no ease
// is named the tween library's default applies.
#include "platform/tween/Tween.h"

namespace platform::ui {
class CanvasGroup;
}

namespace framework::Game::UI {

class UIAnimations {
 public:
  UIAnimations() = delete;
  using CanvasGroup = platform::ui::CanvasGroup;
  using Sequence = platform::tween::Sequence;

  // Activates, then alpha from its current value to 1.
  static Sequence FadeIn(CanvasGroup& canvasGroup, float duration);
  // Alpha to 0, then deactivates.
  static Sequence FadeOut(CanvasGroup& canvasGroup, float duration);
  // Activates at scale 0, then to 1 with an out-back overshoot of `bounciness`.
  static Sequence BouncyScaleIn(CanvasGroup& canvasGroup, float bounciness, float duration);
  // From scale 1 to 0 with an in-back overshoot, then deactivates.
  static Sequence BouncyScaleOut(CanvasGroup& canvasGroup, float bounciness, float duration);
  // Activates at alpha 0 and (current x, startY), then fades in while moving to (current x, finalY).
  static Sequence AppearVertical(CanvasGroup& canvasGroup, float startY, float finalY, float duration);
  static Sequence AppearHorizontal(CanvasGroup& canvasGroup, float startX, float finalX, float duration);
  // From alpha 1 at the current position + (0, startY), fades out while moving to the
  // current position + (0, finalY), then deactivates.
  static Sequence DisappearVertical(CanvasGroup& canvasGroup, float startY, float finalY, float duration);
  static Sequence DisappearHorizontal(CanvasGroup& canvasGroup, float startX, float finalX, float duration);
  // The rect's size delta along one axis; no activation, no fade.
  static Sequence ResizeHorizontal(CanvasGroup& canvasGroup, float startWidth, float finalWidth, float duration);
  static Sequence ResizeVertical(CanvasGroup& canvasGroup, float startHeight, float finalHeight, float duration);
  // The same on the element's layout element (its preferred size).
  static Sequence ResizeHorizontalLayout(CanvasGroup& canvasGroup, float startWidth, float finalWidth, float duration);
  static Sequence ResizeVerticalLayout(CanvasGroup& canvasGroup, float startHeight, float finalHeight, float duration);
  static Sequence AppearResizingHorizontal(CanvasGroup& canvasGroup, float startWidth, float finalWidth, float duration);
  static Sequence DisappearResizingHorizontal(CanvasGroup& canvasGroup, float startWidth, float finalWidth,
                                              float duration);
};

}  // namespace framework::Game::UI
