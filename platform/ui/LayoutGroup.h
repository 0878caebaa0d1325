#pragma once
// Layout groups place their layout children: the active child rects that do not ignore
// layout, in sibling order. Children are anchored at the group's top-left; positions are
// measured from the group's top-left inside the padding, y downward.
//
// A group also reports sizes to its own parent: min and preferred = the children's
// (with padding and spacing), flexible = theirs.
//
// Derived groups implement the four layout steps; CalculateLayoutInputHorizontal of the
// base gathers the children first and must be called by overrides.
#include <vector>

#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIBehaviour.h"

namespace platform::ui {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
  static void Describe(serial::Fields<RectOffset>& f);
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& Padding() const { return _padding; }
  void SetPadding(const RectOffset& padding) { Set(_padding, padding); }
  TextAnchor ChildAlignment() const { return _childAlignment; }
  void SetChildAlignment(TextAnchor alignment) { Set(_childAlignment, alignment); }

  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return _totalMin.x; }
  float PreferredWidth() const override { return _totalPreferred.x; }
  float FlexibleWidth() const override { return _totalFlexible.x; }
  float MinHeight() const override { return _totalMin.y; }
  float PreferredHeight() const override { return _totalPreferred.y; }
  float FlexibleHeight() const override { return _totalFlexible.y; }

  // Queues this group's layout for the next update.
  void SetDirty();

 protected:
  // Children gathered by the last CalculateLayoutInputHorizontal; valid during the pass.
  const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }
  float TotalMinSize(int axis) const { return _totalMin[axis]; }
  float TotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
  float TotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Where content of this size (padding excluded) starts along the axis, by alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const { return AlignmentOnAxis(_childAlignment, axis); }
  // Anchors the child at the top-left and places it pos from the padding edge, with
  // this size (the second form keeps its size); scale shrinks the space it takes.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale = 1.0f);
  void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  float InnerSize(int axis) const;

  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformChildrenChanged() override { SetDirty(); }

 private:
  RectOffset _padding;
  TextAnchor _childAlignment = TextAnchor::UpperLeft;
  Vec2 _totalMin{0}, _totalPreferred{0}, _totalFlexible{0};
  std::vector<RectTransform*> _rectChildren;
};

// A row (horizontal) or column (vertical) of children.
//  - childControlWidth/Height: the group sets the children's sizes from their min,
//    preferred and flexible sizes; otherwise it only places them at their own size.
//  - childForceExpandWidth/Height: children count as at least 1 flexible, so spare
//    space is shared out.
//  - childScaleWidth/Height: the children's local scale counts in the space they take.
// Along the axis, children get a size between min and preferred when space is short,
// then share surplus space by flexible size; with no flexibility the row is aligned by
// childAlignment. Across it, each child is sized to the inner size clamped to
// [min, flexible ? full size : preferred] and aligned.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return _spacing; }
  void SetSpacing(float v) { Set(_spacing, v); }
  bool ChildControlWidth() const { return _controlWidth; }
  void SetChildControlWidth(bool v) { Set(_controlWidth, v); }
  bool ChildControlHeight() const { return _controlHeight; }
  void SetChildControlHeight(bool v) { Set(_controlHeight, v); }
  bool ChildForceExpandWidth() const { return _expandWidth; }
  void SetChildForceExpandWidth(bool v) { Set(_expandWidth, v); }
  bool ChildForceExpandHeight() const { return _expandHeight; }
  void SetChildForceExpandHeight(bool v) { Set(_expandHeight, v); }
  bool ChildScaleWidth() const { return _scaleWidth; }
  void SetChildScaleWidth(bool v) { Set(_scaleWidth, v); }
  bool ChildScaleHeight() const { return _scaleHeight; }
  void SetChildScaleHeight(bool v) { Set(_scaleHeight, v); }
  bool ReverseArrangement() const { return _reverse; }
  void SetReverseArrangement(bool v) { Set(_reverse, v); }

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;

  float _spacing = 0;
  bool _controlWidth = true, _controlHeight = true;
  bool _expandWidth = true, _expandHeight = true;
  bool _scaleWidth = false, _scaleHeight = false;
  bool _reverse = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Describe(serial::Fields<HorizontalLayoutGroup>& f);
  // Every setting goes through its setter (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, HorizontalLayoutGroup& c, serial::ReadContext& ctx);
  static void WriteJson(const HorizontalLayoutGroup& c, serial::Json& out, serial::WriteContext& ctx);
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Describe(serial::Fields<VerticalLayoutGroup>& f);
  // Every setting goes through its setter (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, VerticalLayoutGroup& c, serial::ReadContext& ctx);
  static void WriteJson(const VerticalLayoutGroup& c, serial::Json& out, serial::WriteContext& ctx);
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace platform::ui
