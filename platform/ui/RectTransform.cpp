/*
 * Turns anchors, pivot, anchored position and size delta into a rect and a local position, and
 * keeps these in step with the underlying transform. Layout setters end in SetLayout, which stores
 * the values and calls Apply; Apply writes the local position and goes down into child rects when
 * its own rect changed. In the other direction, OnTransformChanged folds moves made through the
 * transform back into the anchored position. The _applying flag keeps the two directions apart,
 * and SetLayout only stores values until the first OnTransformChanged marks the rect as attached.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UIBehaviour.h"

namespace platform::ui {

void RectTransform::SetAnchorMin(const Vec2& v) { SetLayout(v, _anchorMax, _pivot, _anchoredPosition, _sizeDelta); }
void RectTransform::SetAnchorMax(const Vec2& v) { SetLayout(_anchorMin, v, _pivot, _anchoredPosition, _sizeDelta); }
void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  SetLayout(min, max, _pivot, _anchoredPosition, _sizeDelta);
}
void RectTransform::SetPivot(const Vec2& v) { SetLayout(_anchorMin, _anchorMax, v, _anchoredPosition, _sizeDelta); }
void RectTransform::SetAnchoredPosition(const Vec2& v) { SetLayout(_anchorMin, _anchorMax, _pivot, v, _sizeDelta); }
void RectTransform::SetSizeDelta(const Vec2& v) { SetLayout(_anchorMin, _anchorMax, _pivot, _anchoredPosition, v); }

void RectTransform::SetAnchoredPosition3D(const Vec3& v) {
  Vec3 lp = LocalPosition();
  if (lp.z != v.z) {
    // z is the transform's own; x and y follow from the anchors below.
    _applying = true;
    SetLocalPosition({lp.x, lp.y, v.z});
    _applying = false;
  }
  SetAnchoredPosition(Vec2(v));
}

void RectTransform::SetOffsetMin(const Vec2& v) {
  Vec2 offset = v - OffsetMin();
  // The upper-right corner stays put. With pivot 0.5 and sizeDelta 100, raising the minimum by 10
  // gives sizeDelta 90 and moves the position by 5, so the maximum is still 50 from the old
  // position.
  SetLayout(_anchorMin, _anchorMax, _pivot, _anchoredPosition + offset * (Vec2(1) - _pivot), _sizeDelta - offset);
}

void RectTransform::SetOffsetMax(const Vec2& v) {
  Vec2 offset = v - OffsetMax();
  // The mirror case: the position moves by the pivot's share of the growth, which holds the
  // lower-left corner.
  SetLayout(_anchorMin, _anchorMax, _pivot, _anchoredPosition + offset * _pivot, _sizeDelta + offset);
}

void RectTransform::SetLayout(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                              const Vec2& anchoredPosition, const Vec2& sizeDelta) {
  if (anchorMin == _anchorMin && anchorMax == _anchorMax && pivot == _pivot && anchoredPosition == _anchoredPosition &&
      sizeDelta == _sizeDelta)
    return;
  _anchorMin = anchorMin;
  _anchorMax = anchorMax;
  _pivot = pivot;
  _anchoredPosition = anchoredPosition;
  _sizeDelta = sizeDelta;
  // Before attachment the values just wait. The first OnTransformChanged then uses the anchors,
  // pivot and size, but derives the anchored position from the pose.
  if (_attached) Apply(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  Vec2 sd = _sizeDelta;
  // Solves the size formula for sizeDelta: in a parent 400 wide with anchors at 0.25 and 0.75 the
  // span is 200, so a size of 150 needs a sizeDelta of -50.
  sd[i] = size - ParentRectValue().Size()[i] * (_anchorMax[i] - _anchorMin[i]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  Vec2 amin = _anchorMin, amax = _anchorMax, sd = _sizeDelta, ap = _anchoredPosition;
  amin[axis] = amax[axis] = end ? 1.0f : 0.0f;
  sd[axis] = size;
  // The position is that of the pivot, measured from the edge. Inset 10, size 100 and pivot 0.5
  // give 60 from the left edge or -60 from the right one, where the rect then covers -110 to -10.
  ap[axis] = end ? -inset - size * (1 - _pivot[axis]) : inset + size * _pivot[axis];
  SetLayout(amin, amax, _pivot, ap, sd);
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  const float x0 = _rect.x, y0 = _rect.y, x1 = _rect.x + _rect.width, y1 = _rect.y + _rect.height;
  out[0] = {x0, y0, 0};
  out[1] = {x0, y1, 0};
  out[2] = {x1, y1, 0};
  out[3] = {x1, y0, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  GetLocalCorners(out);
  const Mat4& m = LocalToWorld();
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(out[i], 1.0f));
}

// The cast is made once per parent transform, and a null result for a plain parent is remembered
// as well.
RectTransform* RectTransform::ParentRectTransform() const {
  SceneObject* p = Owner().Parent();
  if (!p) return nullptr;
  Transform& t = p->GetTransform();
  // Ids are never reused, so a replaced or new parent transform is always looked at anew.
  if (t.Id() != _parentTransformId) {
    _parentTransformId = t.Id();
    _parentRect = dynamic_cast<RectTransform*>(&t);
  }
  return _parentRect;
}

Rect RectTransform::ParentRectValue() const {
  const RectTransform* p = ParentRectTransform();
  return p ? p->_rect : Rect{};
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // For a parent rect starting at -200 and 400 wide, anchors 0 and 1 with pivot 0.5 give -200 +
  // 400 * 0.5 = 0.
  return parentRect.Min() + parentRect.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
  struct Reset {
    int& mode;
    ~Reset() { mode = -1; }
  } reset{_parentMode};
  // OnTransformChanged reads this mode while the base call runs. The guard above puts it back to
  // -1 on every way out, so a later parent change through the base class is not judged by a stale
  // value.
  _parentMode = worldPositionStays ? 1 : 0;
  Transform::SetParent(parent, worldPositionStays);
}

void RectTransform::ForceUpdateRectTransforms() {
  if (_attached) Apply(true);
}

void RectTransform::Apply(bool forceChildren) {
  const Rect parent = ParentRectValue();
  const Vec2 size = parent.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
  const Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
  _anchorRef = AnchorReference(parent);
  const Vec2 local = _anchorRef + _anchoredPosition;
  // Both comparisons need the previous _rect, so they come before it is overwritten.
  const bool sizeChanged = r.width != _rect.width || r.height != _rect.height;
  const bool rectChanged = sizeChanged || r.x != _rect.x || r.y != _rect.y;
  // Stored before the recursion below, because children read this rect through ParentRectValue.
  _rect = r;
  _appliedLocal = local;
  const Vec3 lp = LocalPosition();
  if (lp.x != local.x || lp.y != local.y) {
    _applying = true;
    SetLocalPosition({local.x, local.y, lp.z});
    _applying = false;
  }
  // A mere move stops here: children lay out against the parent's rect, which is relative to its
  // pivot and does not change with its position.
  if (rectChanged || forceChildren) {
    const auto& children = Owner().Children();
    for (size_t i = 0; i < children.size(); ++i)
      if (auto* child = dynamic_cast<RectTransform*>(&children[i]->GetTransform()))
        if (child->_attached) child->Apply(forceChildren);
  }
  // Runs after the children are laid out, so hooks see the finished subtree, and a child's hooks
  // run before its parent's. A new position or pivot alone does not trigger it.
  if (sizeChanged) NotifyDimensionsChanged();
}

const RectTransform::UiComponents& RectTransform::GetUiComponents() const {
  const auto& components = Owner().Components();
  const ObjectId last = components.empty() ? ObjectId{} : components.back()->Id();
  // Components are added at the end and removed anywhere: a changed list changes its
  // length or its last entry.
  if (components.size() == _uiCount && last == _uiLast) return _ui;
  _uiCount = components.size();
  _uiLast = last;
  _ui.behaviours.clear();
  _ui.elements.clear();
  _ui.selfControllers.clear();
  _ui.controllers.clear();
  _ui.groups.clear();
  _ui.ignorers.clear();
  for (auto& owned : components) {
    Component* c = owned.get();
    if (auto* b = dynamic_cast<UIBehaviour*>(c)) _ui.behaviours.emplace_back(c, b);
    if (auto* e = dynamic_cast<ILayoutElement*>(c)) _ui.elements.emplace_back(c, e);
    if (auto* k = dynamic_cast<ILayoutController*>(c)) {
      // A component enters the list of each interface it implements, but a controller goes into
      // just one of these two.
      if (dynamic_cast<ILayoutSelfController*>(c)) _ui.selfControllers.emplace_back(c, k);
      else _ui.controllers.emplace_back(c, k);
    }
    if (auto* g = dynamic_cast<ILayoutGroup*>(c)) _ui.groups.emplace_back(c, g);
    if (auto* i = dynamic_cast<ILayoutIgnorer*>(c)) _ui.ignorers.emplace_back(c, i);
  }
  return _ui;
}

void RectTransform::NotifyDimensionsChanged() {
  const auto& list = GetUiComponents().behaviours;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].first->IsActiveAndEnabled()) list[i].second->OnRectTransformDimensionsChange();
}

void RectTransform::NotifyParentChanged(SceneObject* oldParent) {
  auto each = [](SceneObject* o, void (UIBehaviour::*hook)()) {
    auto* rt = o ? dynamic_cast<RectTransform*>(&o->GetTransform()) : nullptr;
    if (!rt) return;
    const auto& list = rt->GetUiComponents().behaviours;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].first->IsActiveAndEnabled()) (list[i].second->*hook)();
  };
  // The moved object hears of the change first, then the old parent, then the new one. A null
  // parent or one with a plain transform is skipped.
  each(&Owner(), &UIBehaviour::OnTransformParentChanged);
  each(oldParent, &UIBehaviour::OnTransformChildrenChanged);
  each(Owner().Parent(), &UIBehaviour::OnTransformChildrenChanged);
  if (CanvasSystem* system = CanvasSystem::Find(Owner().GetEngine())) system->MarkHierarchyChanged();
}

void RectTransform::OnTransformChanged() {
  // Position writes made by this class must not be read back as outside moves, which would change
  // the anchored position a second time.
  if (_applying) return;
  SceneObject* parent = Owner().Parent();
  const Vec3 lp = LocalPosition();
  if (!_attached) {
    // Just attached in place of another transform: keep its pose.
    _attached = true;
    _knownParent.Reset(parent);
    // The inverse of the sum in Apply, so the Apply that follows arrives at the local position the
    // transform already has.
    _anchoredPosition = Vec2(lp) - AnchorReference(ParentRectValue());
    Apply(true);
    // The engine does not enable a transform that replaces another on an active object;
    // a disable/enable pair makes the enable and disable hooks below run from now on.
    if (Enabled() && !IsActiveAndEnabled() && Owner().ActiveInHierarchy()) {
      SetEnabled(false);
      SetEnabled(true);
    }
    NotifyParentChanged(nullptr);
    return;
  }
  if (parent != _knownParent.Get()) {
    SceneObject* old = _knownParent.Get();
    _knownParent.Reset(parent);
    // Without an explicit mode, a local position that differs from the last applied one means the
    // engine adjusted it to hold the world pose. For example, 35 against an applied 10 recomputes
    // the anchored position, while an unchanged 10 keeps it.
    const bool keepWorld = _parentMode >= 0 ? _parentMode == 1 : (lp.x != _appliedLocal.x || lp.y != _appliedLocal.y);
    if (keepWorld) _anchoredPosition = Vec2(lp) - AnchorReference(ParentRectValue());
    Apply(false);
    NotifyParentChanged(old);
    return;
  }
  if (lp.x != _appliedLocal.x || lp.y != _appliedLocal.y) {
    // Only the difference is added: a move from 10 to 25 adds 15. The rect itself does not depend
    // on the position, so no Apply is needed.
    _anchoredPosition += Vec2(lp) - _appliedLocal;
    _appliedLocal = Vec2(lp);
  }
}

void RectTransform::OnEnabled() {
  CanvasSystem::Of(Owner().GetEngine()).MarkHierarchyChanged();
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnDisabled() {
  // Unlike OnEnabled, this looks the system up with Find and skips the layout mark too when there
  // is none.
  if (CanvasSystem* system = CanvasSystem::Find(Owner().GetEngine())) {
    system->MarkHierarchyChanged();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
}

}  // namespace platform::ui
