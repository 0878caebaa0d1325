/*
 * Ties a graphic to its engine's canvas system while it is enabled, works out its displayed colour
 * and canvas, and asks for a layout rebuild when its size or parent changes. The system pointer
 * set on enabling is kept after disabling, and its hierarchy epoch dates the cached canvas.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Hierarchy.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

Color Graphic::DisplayedColor() const {
  Color c{color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
  c.a *= CanvasGroup::Of(Owner()).alpha;
  return c;
}

Canvas* Graphic::GetCanvas() const {
  // Before the first enabling there is no epoch to date a cache by, so the parents are searched on
  // each call.
  if (!_system) return FindEnabledInParents<Canvas>(&Owner());
  if (_canvasEpoch != _system->HierarchyEpoch()) {
    _canvas = FindEnabledInParents<Canvas>(&Owner());
    _canvasEpoch = _system->HierarchyEpoch();
  }
  return _canvas;
}

bool Graphic::Raycast(const Vec2& screenPoint, const Camera* eventCamera) const {
  bool ignoreParentGroups = false;
  for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
    bool lastObject = false;
    for (auto& c : o->Components()) {
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsActiveAndEnabled() && canvas->overrideSorting)
        lastObject = true;
      auto* filter = dynamic_cast<IRaycastFilter*>(c.get());
      if (!filter || !c->IsActiveAndEnabled()) continue;
      if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
        // Above a group that ignores its parents, further groups are skipped while other filters
        // still count. That group itself is still tested.
        if (ignoreParentGroups) continue;
        if (group->ignoreParentGroups) ignoreParentGroups = true;
      }
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
    if (lastObject) break;
  }
  return true;
}

void Graphic::SetLayoutDirty() {
  if (RectTransform* rt = GetRectTransform(); rt && IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::OnEnabled() {
  _system = &CanvasSystem::Of(Owner().GetEngine());
  _system->Add(*this);
  SetLayoutDirty();
}

void Graphic::OnDisabled() {
  if (_system) _system->Remove(*this);
  // Marked directly, because SetLayoutDirty does nothing unless the graphic is active and enabled.
  if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::OnRectTransformDimensionsChange() {
  // Size changes made by a running layout rebuild must not ask for another one.
  if (_system && !_system->IsRebuildingLayout()) SetLayoutDirty();
}

void Graphic::OnTransformParentChanged() { SetLayoutDirty(); }

}  // namespace platform::ui
