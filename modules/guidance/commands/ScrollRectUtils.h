#pragma once
// Operations on a scroll view for scripts that bring an item into sight. The view is the
// scroll view's viewport, or its own rect without one.
#include "platform/core/Math.h"

namespace platform {
class Transform;
}
namespace platform::ui {
class RectTransform;
class ScrollRect;
}  // namespace platform::ui

namespace modules::guidance {

struct ScrollRectUtils {
  // The box around the source's four world corners, each in the target's local space;
  // the empty box at the origin without a source.
  static platform::Bounds TransformBoundsTo(const platform::ui::RectTransform* source,
                                            const platform::Transform& target);
  // A distance as a share of the scrollable range on axis 0 (x) or 1 (y), of the content's
  // depth on axis 2; another axis throws std::out_of_range.
  static float NormalizeScrollDistance(const platform::ui::ScrollRect& scrollRect, int axis, float distance);
  // Scrolls vertically until the target's top edge is level with the view's, as far as
  // the content allows.
  static void ScrollToTarget(platform::ui::ScrollRect& scrollRect, const platform::ui::RectTransform& target);
};

}  // namespace modules::guidance
