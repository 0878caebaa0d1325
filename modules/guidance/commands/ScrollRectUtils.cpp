/*
 * Measures a scroll view's content and a target in the view's local space and turns the gap
 * between their top edges into a normalized scroll position. ScrollToTarget takes the gap from
 * TransformBoundsTo, NormalizeScrollDistance turns it into a share of the hidden height, and the
 * clamped result goes back to the scroll view. Nothing is kept between calls.
 */
#include "modules/guidance/commands/ScrollRectUtils.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace modules::guidance {
namespace {

const platform::ui::RectTransform& ViewOf(const platform::ui::ScrollRect& scrollRect) {
  if (const platform::ui::RectTransform* viewport = scrollRect.viewport.Get()) return *viewport;
  return static_cast<const platform::ui::RectTransform&>(scrollRect.GetTransform());
}

}  // namespace

platform::Bounds ScrollRectUtils::TransformBoundsTo(const platform::ui::RectTransform* source,
                                                    const platform::Transform& target) {
  if (!source) return {};
  platform::Vec3 corners[4];
  source->GetWorldCorners(corners);
  const platform::Vec3 first = target.InverseTransformPoint(corners[0]);
  // The box starts as a point at the first corner, not at the origin, which would otherwise be
  // counted as part of the source.
  platform::Bounds box{first, platform::Vec3(0)};
  for (int i = 1; i < 4; ++i) box.Encapsulate(target.InverseTransformPoint(corners[i]));
  return box;
}

float ScrollRectUtils::NormalizeScrollDistance(const platform::ui::ScrollRect& scrollRect, int axis, float distance) {
  if (axis < 0 || axis > 2) throw std::out_of_range("NormalizeScrollDistance: axis " + std::to_string(axis));
  const platform::ui::RectTransform& view = ViewOf(scrollRect);
  const platform::Vec3 content = TransformBoundsTo(scrollRect.content.Get(), view).Size();
  if (axis == 2) return distance / content.z;
  const platform::Vec2 viewSize = view.rect().Size();
  return distance / (content[axis] - viewSize[axis]);
}

void ScrollRectUtils::ScrollToTarget(platform::ui::ScrollRect& scrollRect, const platform::ui::RectTransform& target) {
  const platform::ui::RectTransform& view = ViewOf(scrollRect);
  // With a view 200 high, content 1000 high and the target 400 below the view's top, the share is
  // 400 / (1000 - 200) = 0.5, so position 1 becomes 0.5.
  const float distance = view.rect().Max().y - TransformBoundsTo(&target, view).Max().y;
  const float position = scrollRect.VerticalNormalizedPosition() - NormalizeScrollDistance(scrollRect, 1, distance);
  scrollRect.SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

}  // namespace modules::guidance
