/*
 * Turns changed fit settings, enabling and outside size changes into rebuild requests, and leaves
 * the sizing for later. The layout pass calls the SetLayout overrides, horizontal as axis 0 and
 * vertical as axis 1, which lead into Fit. The size found there goes to the rect with its anchors
 * left as they are.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/CanvasSystem.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  if (mode == _horizontal) return;
  _horizontal = mode;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (mode == _vertical) return;
  _vertical = mode;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (!IsActiveAndEnabled()) return;
  if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::OnDisabled() {
  // Skips SetDirty, whose enabled check could swallow this last request.
  if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
  CanvasSystem* system = CanvasSystem::Find(Owner().GetEngine());
  // Sizes written during the pass would otherwise request another rebuild.
  if (system && system->IsRebuildingLayout()) return;
  SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
  RectTransform* rt = GetRectTransform();
  const FitMode mode = axis == 0 ? _horizontal : _vertical;
  if (!rt || mode == FitMode::Unconstrained) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? Axis::Horizontal : Axis::Vertical, size);
}

}  // namespace platform::ui
