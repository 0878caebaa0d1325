/*
 * Picks the object from which a layout change has to be worked out again, and runs the layout pass
 * over its subtree. A pass is four recursive walks that share no state of their own: what elements
 * calculate on the way up is what controllers apply on the way down, first for the horizontal axis
 * and then for the vertical. The size queries at the end read an object's enabled layout elements
 * directly and settle disagreements by priority.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {

template <class L>
bool AnyEnabled(const L& list) {
  for (auto& [component, item] : list)
    if (component->IsActiveAndEnabled()) return true;
  return false;
}

bool HasEnabledGroup(const RectTransform& rt) { return AnyEnabled(rt.GetUiComponents().groups); }
bool HasEnabledController(const RectTransform& rt) {
  const auto& ui = rt.GetUiComponents();
  return AnyEnabled(ui.selfControllers) || AnyEnabled(ui.controllers);
}

// Null for an object with another kind of transform; the walks then skip that child together with
// everything below it.
RectTransform* RectOf(const SceneObject& o) { return dynamic_cast<RectTransform*>(&o.GetTransform()); }

// Children before parents; a subtree without elements needs no calculation (a group
// deeper down is a layout root of its own).
void Calculate(RectTransform& rect, void (ILayoutElement::*step)()) {
  SceneObject& o = rect.Owner();
  if (!o.ActiveInHierarchy() || !AnyEnabled(rect.GetUiComponents().elements)) return;
  const auto& children = o.Children();
  // Indexed with size() read again at each turn, so no iterator is held across a call that may add
  // objects or components.
  for (size_t i = 0; i < children.size(); ++i)
    if (RectTransform* child = RectOf(*children[i])) Calculate(*child, step);
  const auto& elements = rect.GetUiComponents().elements;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].first->IsActiveAndEnabled()) (elements[i].second->*step)();
}

// Parents before children: self controllers first, then groups; below an object without
// controllers nothing is driven by this root.
void Control(RectTransform& rect, void (ILayoutController::*step)()) {
  SceneObject& o = rect.Owner();
  if (!o.ActiveInHierarchy() || !HasEnabledController(rect)) return;
  // A controller that sizes its own rect has to finish before the others divide that size among
  // children. The children come last because they work from the size just given to them.
  const auto& self = rect.GetUiComponents().selfControllers;
  for (size_t i = 0; i < self.size(); ++i)
    if (self[i].first->IsActiveAndEnabled()) (self[i].second->*step)();
  const auto& others = rect.GetUiComponents().controllers;
  for (size_t i = 0; i < others.size(); ++i)
    if (others[i].first->IsActiveAndEnabled()) (others[i].second->*step)();
  const auto& children = o.Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (RectTransform* child = RectOf(*children[i])) Control(*child, step);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  RectTransform* root = &rect;
  while (RectTransform* parent = root->ParentRectTransform()) {
    // The first parent that is inactive or has no enabled group ends the climb, even if there is
    // another group higher up.
    if (!parent->Owner().ActiveInHierarchy() || !HasEnabledGroup(*parent)) break;
    root = parent;
  }
  // With no group above, the rect is still queued if it has a controller of its own, such as a
  // size fitter on a lone label.
  if (root == &rect && !HasEnabledController(rect)) return;
  CanvasSystem::Of(rect.Owner().GetEngine()).QueueLayoutRebuild(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
  CanvasSystem& system = CanvasSystem::Of(layoutRoot.Owner().GetEngine());
  // A count, not a flag: a nested call from a layout callback leaves it raised until the outermost
  // call returns.
  ++system._rebuildingLayout;
  Rebuild(layoutRoot);
  --system._rebuildingLayout;
}

// Widths are final before any vertical input is calculated, so a height may depend on the width,
// as with wrapped text. Swapping the axes would calculate such heights from old widths.
void LayoutRebuilder::Rebuild(RectTransform& root) {
  Calculate(root, &ILayoutElement::CalculateLayoutInputHorizontal);
  Control(root, &ILayoutController::SetLayoutHorizontal);
  Calculate(root, &ILayoutElement::CalculateLayoutInputVertical);
  Control(root, &ILayoutController::SetLayoutVertical);
}

float LayoutUtility::GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const,
                                       float defaultValue) {
  float value = defaultValue;
  // Lower than any ordinary priority, so the first element that gives a value replaces the
  // default, even with a smaller number.
  int priority = -1 << 30;
  for (auto& [component, e] : rect.GetUiComponents().elements) {
    if (!component->IsActiveAndEnabled()) continue;
    const float v = (e->*property)();
    // Negative means not given. Skipping before the priority is compared keeps a high-priority
    // element without a value from hiding a lower one: 50 and 80 at priority 1 with -1 at priority
    // 2 give 80.
    if (v < 0) continue;
    const int p = e->LayoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float min = GetMinSize(rect, axis);
  const float preferred =
      GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0);
  // A min of 60 with a preferred size of 40 gives 60.
  return min > preferred ? min : preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0);
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
  // The winner per property as in GetLayoutProperty, for all three at once.
  float value[3] = {0, 0, 0};
  // Each property has its own winner: an element at priority 2 that gives only a flexible size
  // leaves min and preferred to those below it.
  int priority[3] = {-1 << 30, -1 << 30, -1 << 30};
  for (auto& [component, e] : rect.GetUiComponents().elements) {
    if (!component->IsActiveAndEnabled()) continue;
    const float v[3] = {axis == 0 ? e->MinWidth() : e->MinHeight(), axis == 0 ? e->PreferredWidth() : e->PreferredHeight(),
                        axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight()};
    const int p = e->LayoutPriority();
    for (int k = 0; k < 3; ++k) {
      if (v[k] < 0) continue;
      if (p > priority[k]) {
        priority[k] = p;
        value[k] = v[k];
      } else if (p == priority[k] && v[k] > value[k]) {
        value[k] = v[k];
      }
    }
  }
  return {value[0], value[1] > value[0] ? value[1] : value[0], value[2]};
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (auto& [component, i] : rect.GetUiComponents().ignorers)
    if (component->IsActiveAndEnabled() && i->IgnoreLayout()) return true;
  return false;
}

}  // namespace platform::ui
