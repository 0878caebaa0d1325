#pragma once
// The page dot's change: swaps its unselected and selected graphics with a short scale
// punch. A select grows the unselected dot to _scaleTarget times the selected dot's
// size, swaps to the selected dot at _scaleTarget and shrinks it to 1; an unselect is
// the mirror image. Each half lasts _animDuration / 2. An interrupted change goes on
// from the size on screen.
#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace platform::ui {
class RectTransform;
}

namespace modules::ui {

class PageIndicatorScaleAnimation : public TweenUIAnimation {
 public:
  platform::Ref<platform::ui::RectTransform> _selected;
  platform::Ref<platform::ui::RectTransform> _unselected;
  float _animDuration = 0.1f;
  float _scaleTarget = 1.1f;
  platform::tween::Ease ease = platform::tween::Ease::InQuad;

  PageIndicatorScaleAnimation() { _handlePreviousSequence = true; }
  static void Describe(platform::serial::Fields<PageIndicatorScaleAnimation>& f);

  // The selected graphic's width over the unselected one's; 0 until measured.
  float DeltaScale() const { return _deltaScale; }

 protected:
  void InitializeInternal() override;
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;

 private:
  void TrySetDeltaScale();
  platform::tween::Sequence Punch(bool select);
  // The steps of a change: the swap to the punching graphic, the arrival at the other
  // one, both back at rest.
  void Swap(bool select);
  void Arrive(bool select);
  void Rest();

  float _deltaScale = 0;
};

}  // namespace modules::ui
