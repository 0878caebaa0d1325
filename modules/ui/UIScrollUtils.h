#pragma once
// Bounds of one rect in another's space, distances in a scroll view's normalised units,
// and scrolls that bring a target rect to the centre or to an edge of the viewport, at
// once or as a returned sequence (one float tween of the given length, no id, no
// callbacks; the start is the position at the call).
//
// Content no larger than the viewport along an axis has nothing to scroll: a distance on
// that axis normalises to 0, so every scroll keeps its position.
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Transform;
}
namespace platform::ui {
class RectTransform;
class ScrollRect;
}  // namespace platform::ui

namespace modules::ui {

class UIScrollUtils {
 public:
  UIScrollUtils() = delete;

  // The source's box in the target's local space; empty bounds without a source. Not
  // reentrant: every call shares one corner array.
  static platform::Bounds TransformBoundsTo(const platform::ui::RectTransform* source,
                                            const platform::Transform& target);
  // axis 0 = x, 1 = y, 2 = z; any other throws std::out_of_range "Invalid Vector3 index!".
  static float NormalizeScrollDistance(const platform::ui::ScrollRect& scrollView, int axis, float distance);
  // The normalised position, in [0, 1], that centres the target along the scrolled axis
  // (horizontal when the view scrolls horizontally, else vertical).
  static float GetScrollToCenterPos(const platform::ui::ScrollRect& scrollView,
                                    const platform::ui::RectTransform& target);
  static void ScrollToCenter(platform::ui::ScrollRect& scrollView, const platform::ui::RectTransform& target);
  static platform::tween::Sequence SmoothScrollToCenter(platform::ui::ScrollRect& scrollView,
                                                        const platform::ui::RectTransform& target, float duration);
  // The target's top edge to the view's top edge.
  static platform::tween::Sequence ScrollToTop(platform::ui::ScrollRect& scrollView,
                                               const platform::ui::RectTransform& target, float duration);
  // The target's right edge to the view's right edge.
  static platform::tween::Sequence ScrollToLeft(platform::ui::ScrollRect& scrollView,
                                                const platform::ui::RectTransform& target, float duration,
                                                platform::tween::Ease ease);
  // The target's left edge, less padding, to the view's left edge.
  static platform::tween::Sequence ScrollToRight(platform::ui::ScrollRect& scrollView,
                                                 const platform::ui::RectTransform& target, float padding,
                                                 float duration);

 private:
  static platform::Vec3 corners[4];
};

}  // namespace modules::ui
