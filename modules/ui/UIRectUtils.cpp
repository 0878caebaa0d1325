/*
 * Measures where an element lies in a viewport, and moves, re-anchors or re-pivots elements.
 * Positions go from world to screen to the viewport's local space; the inside tests, the clamping
 * and SetPivotToPoint all use that measurement with the viewport's centre as origin. The anchor
 * and pivot setters note size and position first and write them back afterwards, since changing
 * anchors or pivot would otherwise move or resize the element.
 */
#include "modules/ui/UIRectUtils.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace modules::ui {

using platform::Camera;
using platform::Rect;
using platform::Vec2;
using platform::Vec3;
using platform::ui::Axis;
using platform::ui::RectTransform;
using platform::ui::RectTransformUtility;

Vec2 UIRectUtils::GetElementPosInViewport(const RectTransform& element, const RectTransform& viewport,
                                          const Camera* uiCamera, float referencePivotX, float referencePivotY) {
  return GetElementPosInViewport(element, viewport, referencePivotX, referencePivotY, uiCamera);
}

Vec2 UIRectUtils::GetElementPosInViewport(const RectTransform& element, const RectTransform& viewport,
                                          float referencePivotX, float referencePivotY, const Camera* uiCamera) {
  // Measured from the reference point of the viewport's rect instead of moving the
  // viewport's pivot there and back: the same answer for what lies inside the viewport,
  // without relaying out the viewport and everything below it twice.
  const Vec2 screen = RectTransformUtility::WorldToScreenPoint(uiCamera, element.Position());
  Vec2 local(0);
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport, screen, uiCamera, local);
  const Rect r = viewport.rect();
  // In a 400 x 300 viewport with a centred pivot the minimum is (-200, -150). A local point (50,
  // 0) then gives (250, 150) from reference (0, 0), and (50, 0) from reference (0.5, 0.5).
  return local - (r.Min() + Vec2(referencePivotX, referencePivotY) * r.Size());
}

// The four sizes are distances from the pivot to the edges of the rect, without the element's
// scale. A width of 200 with pivot x 0.25 gives 50 on the left and 150 on the right.
float UIRectUtils::SizeLeftPivotSide(const RectTransform& element) { return element.rect().width * element.Pivot().x; }
float UIRectUtils::SizeRightPivotSide(const RectTransform& element) {
  return element.rect().width * (1 - element.Pivot().x);
}
float UIRectUtils::SizeTopPivotSide(const RectTransform& element) {
  return element.rect().height * (1 - element.Pivot().y);
}
float UIRectUtils::SizeBottomPivotSide(const RectTransform& element) {
  return element.rect().height * element.Pivot().y;
}

bool UIRectUtils::IsInsideViewportHorizontally(const RectTransform& element, const RectTransform& viewport,
                                               InsideViewportHorizontalInfo& info, CheckMode mode,
                                               const Camera* uiCamera) {
  info = {};
  const float p = GetElementPosInViewport(element, viewport, uiCamera, 0.5f, 0.5f).x;
  const float half = viewport.rect().width * 0.5f;
  const float l = SizeLeftPivotSide(element);
  const float r = SizeRightPivotSide(element);
  // p is measured from the viewport's centre, so the borders lie at -half and half. In a mode
  // other than the two below, the pivot alone decides.
  float leftEdge = p, rightEdge = p;
  if (mode == CheckMode::FullyInside) {
    leftEdge = p - l;
    rightEdge = p + r;
  } else if (mode == CheckMode::PartiallyInside) {
    // The edges swap roles: the element is out on the left only once its right edge is past the
    // left border. With half 200, p -230 and 50 on both sides, the right edge at -180 counts as
    // inside, while FullyInside tests -280 and fails.
    leftEdge = p + r;
    rightEdge = p - l;
  }
  // Strict comparisons, so an element that just touches a border is still inside.
  info.isOutsideFromLeft = leftEdge < -half;
  info.isOutsideFromRight = rightEdge > half;
  // The distances belong to the pivot, whatever the mode, and turn negative once it lies beyond
  // that border.
  info.pivotDistanceFromLeftBorder = p + half;
  info.pivotDistanceFromRightBorder = half - p;
  return !info.isOutsideFromLeft && !info.isOutsideFromRight;
}

bool UIRectUtils::IsInsideViewportVertically(const RectTransform& element, const RectTransform& viewport,
                                             InsideViewportVerticalInfo& info, CheckMode mode,
                                             const Camera* uiCamera) {
  info = {};
  const float q = GetElementPosInViewport(element, viewport, uiCamera, 0.5f, 0.5f).y;
  const float half = viewport.rect().height * 0.5f;
  const float t = SizeTopPivotSide(element);
  const float b = SizeBottomPivotSide(element);
  float topEdge = q, bottomEdge = q;
  if (mode == CheckMode::FullyInside) {
    // y grows upwards, so the top edge is added and the bottom one subtracted.
    topEdge = q + t;
    bottomEdge = q - b;
  } else if (mode == CheckMode::PartiallyInside) {
    topEdge = q - b;
    bottomEdge = q + t;
  }
  info.isOutsideFromTop = topEdge > half;
  info.isOutsideFromBottom = bottomEdge < -half;
  info.pivotDistanceFromTopBorder = half - q;
  info.pivotDistanceFromBottomBorder = q + half;
  return !info.isOutsideFromTop && !info.isOutsideFromBottom;
}

float UIRectUtils::EnsureInsideViewportPositionHorizontally(RectTransform& element, const RectTransform& viewport,
                                                            const Camera* uiCamera, float offsetFromBorder) {
  InsideViewportHorizontalInfo info;
  // Called for the pivot distances; the result is not needed, as the edges are tested again below
  // with the offset.
  IsInsideViewportHorizontally(element, viewport, info, CheckMode::FullyInside, uiCamera);
  const float half = viewport.rect().width * 0.5f;
  const float p = info.pivotDistanceFromLeftBorder - half;
  const float l = SizeLeftPivotSide(element);
  const float r = SizeRightPivotSide(element);
  float shift = 0;
  // With half 200, p -180, 50 on both sides and offset 10, the left edge at -230 is below -190.
  // The shift is 50 - 20 + 10 = 40, which puts that edge at -190. The left border is tested first,
  // so it wins when the element is too wide for both.
  if (p - l < offsetFromBorder - half) shift = l - info.pivotDistanceFromLeftBorder + offsetFromBorder;
  else if (p + r > half - offsetFromBorder) shift = info.pivotDistanceFromRightBorder - r - offsetFromBorder;
  if (shift != 0) {
    Vec2 anchored = element.AnchoredPosition();
    anchored.x += shift;
    element.SetAnchoredPosition(anchored);
  }
  return shift;
}

void UIRectUtils::SetAnchors(RectTransform& element, const Vec2& anchorMin, const Vec2& anchorMax) {
  // Noted before the anchors move, because the size delta and anchored position are relative to
  // them.
  const Rect r = element.rect();
  const Vec3 local = element.LocalPosition();
  element.SetAnchors(anchorMin, anchorMax);
  element.SetSizeWithCurrentAnchors(Axis::Horizontal, r.width);
  element.SetSizeWithCurrentAnchors(Axis::Vertical, r.height);
  // Restores x and y after the resizing; z is set to 0, not kept.
  element.SetLocalPosition({local.x, local.y, 0});
}

void UIRectUtils::SetAnchorsToLeftCenter(RectTransform& element) { SetAnchors(element, {0, 0.5f}, {0, 0.5f}); }
void UIRectUtils::SetAnchorsToRightCenter(RectTransform& element) { SetAnchors(element, {1, 0.5f}, {1, 0.5f}); }
void UIRectUtils::SetAnchorsToCenter(RectTransform& element) { SetAnchors(element, Vec2(0.5f), Vec2(0.5f)); }
void UIRectUtils::SetAnchorsToTopCenter(RectTransform& element) { SetAnchors(element, {0.5f, 1}, {0.5f, 1}); }
void UIRectUtils::SetAnchorsToBottomCenter(RectTransform& element) { SetAnchors(element, {0.5f, 0}, {0.5f, 0}); }

void UIRectUtils::SetAnchorsToStretchReseted(RectTransform& element) {
  // The anchored position, not the local one, goes to zero: a local position of zero
  // would put the pivot on the parent's pivot, off the parent wherever the two differ.
  element.SetAnchors(Vec2(0), Vec2(1));
  // With the anchors on the parent's corners, a size delta of zero makes the element exactly as
  // large as the parent.
  element.SetSizeDelta(Vec2(0));
  element.SetAnchoredPosition3D(Vec3(0));
}

void UIRectUtils::SetPivot(RectTransform& element, float pivotX, float pivotY) {
  const Vec2 sizeDelta = element.SizeDelta();
  const Vec2 anchorMin = element.AnchorMin();
  const Vec2 anchorMax = element.AnchorMax();
  const Vec3 local = element.LocalPosition();
  // With both anchors on one point the size no longer depends on the parent's, so it stays fixed
  // while the pivot changes.
  SetAnchors(element, Vec2(0.5f), Vec2(0.5f));
  const float left0 = SizeLeftPivotSide(element);
  const float top0 = SizeTopPivotSide(element);
  element.SetPivot({pivotX, pivotY});
  // Width 200 and pivot x from 0 to 0.5 give dx 100: the pivot moves 100 to the right and the rect
  // stays where it was. A larger top side means a lower pivot, which is why dy is subtracted.
  const float dx = SizeLeftPivotSide(element) - left0;
  const float dy = SizeTopPivotSide(element) - top0;
  const Vec2 anchored = element.AnchoredPosition();
  element.SetAnchoredPosition({anchored.x + dx, anchored.y - dy});
  element.SetAnchors(anchorMin, anchorMax);
  element.SetSizeDelta(sizeDelta);
  // Comes last because restoring the anchors and size delta can move the element again. z becomes
  // 0 here too.
  element.SetLocalPosition({local.x + dx, local.y - dy, 0});
}

void UIRectUtils::SetPivot(RectTransform& element, const Vec2& pivot) { SetPivot(element, pivot.x, pivot.y); }

void UIRectUtils::SetPivotToPoint(RectTransform& element, const RectTransform& point, const Camera* uiCamera) {
  // The element plays the viewport here, and the point is what gets measured in it.
  const Vec2 v = GetElementPosInViewport(point, element, uiCamera, 0.5f, 0.5f);
  const Rect r = element.rect();
  // A point 50 to the right of the centre of a 200 wide element gives 50 / 200 + 0.5 = 0.75. Width
  // and height must not be zero. A point outside the element gives a pivot outside 0 to 1.
  SetPivot(element, v.x / r.width + 0.5f, v.y / r.height + 0.5f);
}

}  // namespace modules::ui
