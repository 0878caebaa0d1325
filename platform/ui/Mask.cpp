/*
 * Decides whether a screen point may hit content under a mask by testing it against the object's
 * rect through RectTransformUtility; ClipRect gives RectMask2D's padded area in local space.
 */
#include "platform/ui/Mask.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace platform::ui {

platform::Rect RectMask2D::ClipRect() const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return {};
  platform::Rect r = rt->rect();
  r.x += padding.x;
  r.y += padding.y;
  r.width -= padding.x + padding.z;
  r.height -= padding.y + padding.w;
  return r;
}

bool RectMask2D::IsRaycastLocationValid(const Vec2& screenPoint, const Camera* eventCamera) const {
  const RectTransform* rt = GetRectTransform();
  // With no rect there is nothing to clip against, so the hit is let through.
  if (!rt) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera, padding);
}

bool Mask::IsRaycastLocationValid(const Vec2& screenPoint, const Camera* eventCamera) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace platform::ui
