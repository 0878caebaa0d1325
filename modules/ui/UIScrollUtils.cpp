/*
 * Finds how far a scroll view must move to bring a target to the centre or an edge of its view
 * rect. TransformBoundsTo puts the target's box in the view's space, NormalizeScrollDistance turns
 * the gap into a share of the hidden length, and that share is taken from the current position and
 * clamped. ScrollToCenter writes the result at once; the other scrolls hand it to ScrollSequence,
 * which fixes start and end at the call.
 */
#include "modules/ui/UIScrollUtils.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/engine/Ref.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace modules::ui {

using platform::Bounds;
using platform::Rect;
using platform::Vec3;
using platform::ui::RectTransform;
using platform::ui::ScrollRect;
namespace tween = platform::tween;

// Scratch space that TransformBoundsTo refills for each source; its contents mean nothing between
// calls, and overlapping calls would overwrite each other's corners.
Vec3 UIScrollUtils::corners[4];

namespace {

// The values double as the axis index, 0 for x and 1 for y.
enum class ScrollAxis { Horizontal = 0, Vertical = 1 };

// A float tween from the position at the call to end, written into one axis. The ease
// sits on the tween: the library holds a sequence's eased time inside its length, so an
// overshooting ease on the sequence would stop at the end instead of swinging past it.
tween::Sequence ScrollSequence(ScrollRect& scrollView, ScrollAxis axis, float end, float duration,
                               tween::Ease ease) {
  const int a = static_cast<int>(axis);
  const float start = a == 0 ? scrollView.HorizontalNormalizedPosition() : scrollView.VerticalNormalizedPosition();
  // The sequence can outlive this call, so the setter holds a reference instead of a bare pointer
  // and skips the write once Get answers null.
  const platform::Ref<ScrollRect> view(&scrollView);
  tween::Sequence sequence = tween::NewSequence();
  sequence.Append(tween::To([start] { return start; },
                            [view, a](float v) {
                              ScrollRect* s = view.Get();
                              if (!s) return;
                              if (a == 0) s->SetHorizontalNormalizedPosition(v);
                              else s->SetVerticalNormalizedPosition(v);
                            },
                            end, duration)
                      .SetEase(ease));
  return sequence;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// The result is aligned to the target's axes, so a source rotated against the target gets the
// larger box that encloses its four corners.
Bounds UIScrollUtils::TransformBoundsTo(const RectTransform* source, const platform::Transform& target) {
  if (!source) return {};
  source->GetWorldCorners(corners);
  const platform::Mat4 toLocal = target.WorldToLocal();
  const float big = std::numeric_limits<float>::max();
  // Inverted limits, so the first corner replaces both.
  Vec3 lo(big), hi(-big);
  for (const Vec3& corner : corners) {
    // The w of 1 makes the matrix apply its translation as well as rotation and scale.
    const Vec3 p(toLocal * platform::Vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Bounds b;
  b.center = (lo + hi) * 0.5f;
  b.extents = (hi - lo) * 0.5f;
  return b;
}

float UIScrollUtils::NormalizeScrollDistance(const ScrollRect& scrollView, int axis, float distance) {
  // Checked before anything else, so a bad axis throws even when there is no view or content, and
  // the indexing below stays in range.
  if (axis < 0 || axis > 2) throw std::out_of_range("Invalid Vector3 index!");
  const RectTransform* view = scrollView.ViewRect();
  const Rect r = view ? view->rect() : Rect{};
  const Vec3 viewSize(r.width, r.height, 0);
  const Vec3 contentSize =
      scrollView.content.Get() && view ? TransformBoundsTo(scrollView.content.Get(), *view).Size() : Vec3(0);
  // Content 1000 long in a view of 300 hides 700, so a distance of 350 gives 0.5. A missing view
  // or content counts as size zero and leaves nothing hidden. The sign of the distance carries
  // through to the result.
  const float hidden = contentSize[axis] - viewSize[axis];
  // Nothing hidden, nothing to scroll: 0 rather than an infinite or reversed ratio.
  if (!(hidden > 0)) return 0;
  return distance / hidden;
}

// Example: a vertical list 1000 long in a view of 300 stands at 1, and the target's centre is 450
// below the top. That is 300 below the view's centre, so d is 300 and the answer 1 - 300/700,
// about 0.571. A view that scrolls both ways is measured horizontally.
float UIScrollUtils::GetScrollToCenterPos(const ScrollRect& scrollView, const RectTransform& target) {
  const RectTransform* view = scrollView.ViewRect();
  if (!view) return 0;
  const Rect r = view->rect();
  const Bounds b = TransformBoundsTo(&target, *view);
  if (scrollView.horizontal) {
    const float d = (r.x + r.width * 0.5f) - b.center.x;
    return Clamp01(scrollView.HorizontalNormalizedPosition() - NormalizeScrollDistance(scrollView, 0, d));
  }
  const float d = (r.y + r.height * 0.5f) - b.center.y;
  return Clamp01(scrollView.VerticalNormalizedPosition() - NormalizeScrollDistance(scrollView, 1, d));
}

void UIScrollUtils::ScrollToCenter(ScrollRect& scrollView, const RectTransform& target) {
  const float position = GetScrollToCenterPos(scrollView, target);
  if (scrollView.horizontal) scrollView.SetHorizontalNormalizedPosition(position);
  else scrollView.SetVerticalNormalizedPosition(position);
}

tween::Sequence UIScrollUtils::SmoothScrollToCenter(ScrollRect& scrollView, const RectTransform& target,
                                                    float duration) {
  // The clamp covers this end value, not the values on the way: OutBack may carry the position
  // past it before settling.
  const float end = GetScrollToCenterPos(scrollView, target);
  const ScrollAxis axis = scrollView.horizontal ? ScrollAxis::Horizontal : ScrollAxis::Vertical;
  return ScrollSequence(scrollView, axis, end, duration, tween::Ease::OutBack);
}

namespace {

// The position on the axis after moving by the distance that `gap` measures between the
// view's rect and the target's box in the view's space, clamped to [0, 1].
template <class Gap>
float EdgeEnd(const ScrollRect& scrollView, const RectTransform& target, int axis, Gap gap) {
  const float now = axis == 0 ? scrollView.HorizontalNormalizedPosition() : scrollView.VerticalNormalizedPosition();
  const RectTransform* view = scrollView.ViewRect();
  // Without a view rect the end equals the start, so the scroll holds still.
  if (!view) return now;
  const float d = gap(view->rect(), UIScrollUtils::TransformBoundsTo(&target, *view));
  return Clamp01(now - UIScrollUtils::NormalizeScrollDistance(scrollView, axis, d));
}

}  // namespace

tween::Sequence UIScrollUtils::ScrollToTop(ScrollRect& scrollView, const RectTransform& target, float duration) {
  const float end = EdgeEnd(scrollView, target, 1, [](const Rect& r, const Bounds& b) {
    return (r.y + r.height) - (b.center.y + b.extents.y);
  });
  return ScrollSequence(scrollView, ScrollAxis::Vertical, end, duration, tween::Ease::OutBack);
}

tween::Sequence UIScrollUtils::ScrollToLeft(ScrollRect& scrollView, const RectTransform& target, float duration,
                                            tween::Ease ease) {
  // With the view's right edge at 200 and the target's at 600, d is -400. With 800 hidden,
  // subtracting it moves the position up by 0.5.
  const float end = EdgeEnd(scrollView, target, 0, [](const Rect& r, const Bounds& b) {
    return (r.x + r.width) - (b.center.x + b.extents.x);
  });
  return ScrollSequence(scrollView, ScrollAxis::Horizontal, end, duration, ease);
}

tween::Sequence UIScrollUtils::ScrollToRight(ScrollRect& scrollView, const RectTransform& target, float padding,
                                             float duration) {
  // Padding widens the target on its left, leaving a gap of that size between the view's edge and
  // the target.
  const float end = EdgeEnd(scrollView, target, 0, [padding](const Rect& r, const Bounds& b) {
    return r.x - (b.center.x - b.extents.x - padding);
  });
  return ScrollSequence(scrollView, ScrollAxis::Horizontal, end, duration, tween::Ease::OutBack);
}

}  // namespace modules::ui
