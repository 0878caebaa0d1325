/*
 * Measures and places the children of rows and columns. The horizontal input step gathers the
 * children and totals their widths, and the horizontal layout step places them; the vertical steps
 * do the same for heights with the list already gathered. On each axis the totals must be stored
 * before the children are placed, since placing compares them with the group's real size. Rows and
 * columns share one implementation, told apart by a flag. Changes to settings, children or size
 * queue a rebuild instead of placing anything at once.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

// ---- LayoutGroup ----

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // These are raw pointers, so the list is built afresh for each pass and emptied on disable; the
  // later steps trust it as it stands.
  _rectChildren.clear();
  for (auto& child : Owner().Children()) {
    if (!child->ActiveInHierarchy()) continue;
    auto* rt = dynamic_cast<RectTransform*>(&child->GetTransform());
    if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
    _rectChildren.push_back(rt);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  _totalMin[axis] = totalMin;
  _totalPreferred[axis] = totalPreferred;
  _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::InnerSize(int axis) const {
  const RectTransform* rt = GetRectTransform();
  const float size = rt ? rt->rect().Size()[axis] : 0;
  // Negative when the padding is larger than the rect.
  return size - (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const RectTransform* rt = GetRectTransform();
  const float available = rt ? rt->rect().Size()[axis] : 0;
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
  // Alignment shares out the space left over. In a width of 200 with padding 10 on both sides,
  // content of 100 needs 120; alignment 0.5 starts it at 10 + 80 * 0.5 = 50. Content that is too
  // large makes the difference negative and, unless alignment is 0, starts before the padding.
  return (axis == 0 ? _padding.left : _padding.top) + (available - required) * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
  Vec2 sd = child.SizeDelta(), ap = child.AnchoredPosition();
  const Vec2 pivot = child.Pivot();
  // Both anchors are set to one point below, so the size delta is the size itself.
  sd[axis] = size;
  // Turns an edge position into a pivot position. With pos 10, size 40, pivot 0.5 and scale 1, x
  // becomes 30 and y becomes -30: y grows upward in the rect but pos counts downward.
  ap[axis] = axis == 0 ? pos + size * pivot[axis] * scale : -pos - size * (1 - pivot[axis]) * scale;
  child.SetLayout({0, 1}, {0, 1}, pivot, ap, sd);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis]);
}

void LayoutGroup::SetDirty() {
  // A change made while inactive is not lost, because OnEnabled queues a rebuild.
  if (!IsActiveAndEnabled()) return;
  if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::OnEnabled() { SetDirty(); }

void LayoutGroup::OnDisabled() {
  _rectChildren.clear();
  // Asks directly, as the active check in SetDirty could stop the request, and the space this
  // group managed must still be laid out again.
  if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::OnRectTransformDimensionsChange() {
  // Sizes set by the rebuild that is running are laid out by it.
  CanvasSystem* system = CanvasSystem::Find(Owner().GetEngine());
  if (system && system->IsRebuildingLayout()) return;
  SetDirty();
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                   bool forceExpand, float& min, float& preferred,
                                                   float& flexible) const {
  // A child that keeps its own size has min equal to preferred, so a shortage of space cannot
  // shrink its cell.
  if (!controlSize) {
    min = child.SizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    const LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(child, axis);
    min = sizes.min;
    preferred = sizes.preferred;
    flexible = sizes.flexible;
  }
  // Applies to children of fixed size too: their cell grows and they are aligned inside it. A
  // flexible size of 0 becomes 1, while 3 stays 3.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
  const bool controlSize = axis == 0 ? _controlWidth : _controlHeight;
  const bool useScale = axis == 0 ? _scaleWidth : _scaleHeight;
  const bool forceExpand = axis == 0 ? _expandWidth : _expandHeight;
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  // True when the axis runs across the arrangement: height in a row, width in a column. Across,
  // the largest child decides the totals; along, the children add up.
  const bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = RectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      const float s = child->LocalScale()[axis];
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    if (alongOtherAxis) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + _spacing;
      totalPreferred += preferred + _spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds a spacing after every child, one too many. Three children of 50 with spacing 10
  // and padding 20 give 20 + 180 - 10 = 190. Without children the total is the padding alone.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= _spacing;
    totalPreferred -= _spacing;
  }
  // Keeps preferred from falling below min, which the interpolation in SetChildrenAlongAxis relies
  // on.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* self = GetRectTransform();
  if (!self) return;
  const float size = self->rect().Size()[axis];
  const bool controlSize = axis == 0 ? _controlWidth : _controlHeight;
  const bool useScale = axis == 0 ? _scaleWidth : _scaleHeight;
  const bool forceExpand = axis == 0 ? _expandWidth : _expandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  const float innerSize = InnerSize(axis);
  const auto& children = RectChildren();

  if (alongOtherAxis) {
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float scale = useScale ? child->LocalScale()[axis] : 1.0f;
      // The inner max keeps the upper bound from falling below min, as std::clamp requires. With
      // size 200, inner size 180, min 50 and preferred 100, a child gets 100, or 180 if it is
      // flexible.
      const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
      const float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required, scale);
      } else {
        // The child keeps its size and is aligned within its cell: 60 in a cell of 100 with
        // alignment 0.5 is moved by 20.
        const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell, child->SizeDelta()[axis], scale);
      }
    }
    return;
  }

  float pos = axis == 0 ? Padding().left : Padding().top;
  float flexibleMultiplier = 0;
  // Spare space goes out by flexible size: 300 against a preferred total of 200, with flexible
  // sizes 1 and 3, gives a multiplier of 25, so the children grow by 25 and 75.
  const float surplus = size - TotalPreferredSize(axis);
  if (surplus > 0) {
    // Nothing can grow, so the children are aligned as one block. The stored total includes
    // padding and GetStartOffset adds it again, hence the subtraction.
    if (TotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, TotalPreferredSize(axis) - (axis == 0 ? Padding().Horizontal() : Padding().Vertical()));
    else if (TotalFlexibleSize(axis) > 0)
      flexibleMultiplier = surplus / TotalFlexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Equal totals would divide by zero. With totals of 100 and 200 and a size of 150 the result is
  // 0.5, so each child lies halfway between its min and preferred; below 100 it stays 0 and the
  // children overflow.
  if (TotalMinSize(axis) != TotalPreferredSize(axis))
    minMaxLerp = math::Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));

  const size_t n = children.size();
  for (size_t k = 0; k < n; ++k) {
    // Reversing changes the order of placing, not the list: with three children the indexes run 2,
    // 1, 0.
    RectTransform* child = children[_reverse ? n - 1 - k : k];
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float scale = useScale ? child->LocalScale()[axis] : 1.0f;
    float childSize = math::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell, child->SizeDelta()[axis], scale);
    }
    // The totals were scaled in the same way, so the scaled cells and spacings fill the space that
    // was shared out.
    pos += childSize * scale + _spacing;
  }
}

// ---- Horizontal / Vertical ----

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Must come first: CalcAlongAxis reads the list that the base gathers.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Gathers before measuring, as in a row. Width runs across a column, so here the widest child
  // decides, and heights add up in the vertical step.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace platform::ui
