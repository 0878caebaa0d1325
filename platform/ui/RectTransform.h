#pragma once
// A transform with a rectangle laid out in its parent's rectangle: anchors (fractions of
// the parent rect), a pivot (fraction of its own rect), the pivot's offset from the
// anchors (anchoredPosition) and the size beyond the anchors' span (sizeDelta):
//
//   size          = parentSize * (anchorMax - anchorMin) + sizeDelta
//   rect()        = (-pivot * size, size), local to the pivot
//   localPosition = parentMin + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//
// A rect transform under a plain transform (or a root) lays out in an empty rect at the
// parent's origin, so anchoredPosition is its local position and sizeDelta its size.
//
// Changes are applied at once to this rect and to the rects below it that depend on it
// (the engine reads a transform's pose without asking), so rect(), the local position
// and the world pose are always current. Setting the local or world position through the
// transform moves anchoredPosition with it. Attaching a rect transform keeps the pose
// of the transform it replaces.
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {

class UIBehaviour;
class ILayoutElement;
class ILayoutController;
class ILayoutGroup;
class ILayoutIgnorer;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

class RectTransform : public Transform {
 public:
  RectTransform() = default;
  static void Describe(serial::Fields<RectTransform>& f);
  // The five layout values are read together and applied once through SetLayout (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, RectTransform& c, serial::ReadContext& ctx);
  static void WriteJson(const RectTransform& c, serial::Json& out, serial::WriteContext& ctx);

  Vec2 AnchorMin() const { return _anchorMin; }
  Vec2 AnchorMax() const { return _anchorMax; }
  Vec2 Pivot() const { return _pivot; }
  Vec2 AnchoredPosition() const { return _anchoredPosition; }
  Vec3 AnchoredPosition3D() const { return {_anchoredPosition, LocalPosition().z}; }
  Vec2 SizeDelta() const { return _sizeDelta; }
  // Lower-left and upper-right corners relative to the anchors.
  Vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
  Vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vec2(1) - _pivot); }

  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  // Keeps anchoredPosition, so the rect moves around the new pivot.
  void SetPivot(const Vec2& v);
  void SetAnchoredPosition(const Vec2& v);
  void SetAnchoredPosition3D(const Vec3& v);
  void SetSizeDelta(const Vec2& v);
  void SetOffsetMin(const Vec2& v);
  void SetOffsetMax(const Vec2& v);
  // All five at once, applied once.
  void SetLayout(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
                 const Vec2& sizeDelta);

  // The rectangle in local space (origin at the pivot).
  Rect rect() const { return _rect; }
  // Sets sizeDelta so that the rect has this size along the axis with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rect to one parent edge, inset from it and of this size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vec3 out[4]) const;
  void GetWorldCorners(Vec3 out[4]) const;

  RectTransform* ParentRectTransform() const;

  // As Transform::SetParent. Keeping the world pose recomputes anchoredPosition against
  // the new parent's rect (sizeDelta stays); otherwise anchoredPosition and sizeDelta
  // stay and the rect is laid out in the new parent. Through the base class the mode is
  // told from whether the engine changed the local position.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  // Lays this subtree out again from the parent rect.
  void ForceUpdateRectTransforms();

  // The UI interfaces among the object's components (each with its component, whose
  // enabled state is checked at use). Looked up again only when the component list
  // changed, so layout passes and notifications do not search every component.
  struct UiComponents {
    template <class I>
    using List = std::vector<std::pair<Component*, I*>>;
    List<UIBehaviour> behaviours;
    List<ILayoutElement> elements;
    List<ILayoutController> selfControllers;
    List<ILayoutController> controllers;  // the others, groups among them
    List<ILayoutGroup> groups;
    List<ILayoutIgnorer> ignorers;
  };
  const UiComponents& GetUiComponents() const;

 protected:
  void OnTransformChanged() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class CanvasSystem;

  void Apply(bool forceChildren);
  Rect ParentRectValue() const;
  Vec2 AnchorReference(const Rect& parentRect) const;
  void NotifyDimensionsChanged();
  void NotifyParentChanged(SceneObject* oldParent);

  Vec2 _anchorMin{0.5f};
  Vec2 _anchorMax{0.5f};
  Vec2 _pivot{0.5f};
  Vec2 _anchoredPosition{0};
  Vec2 _sizeDelta{100};
  Rect _rect{-50, -50, 100, 100};
  Vec2 _anchorRef{0};
  Vec2 _appliedLocal{0};  // the local x, y this rect last set or saw
  Ref<SceneObject> _knownParent;
  bool _attached = false;
  bool _applying = false;
  int _parentMode = -1;  // SetParent's worldPositionStays while it runs, else -1
  bool _layoutQueued = false;
  mutable ObjectId _parentTransformId;  // the parent's transform last looked at
  mutable RectTransform* _parentRect = nullptr;
  mutable UiComponents _ui;
  mutable size_t _uiCount = 0;
  mutable ObjectId _uiLast;
};

}  // namespace platform::ui
