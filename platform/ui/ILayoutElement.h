#pragma once
// The layout interfaces. A layout pass over a layout root runs, in order: every
// element's CalculateLayoutInputHorizontal (children before parents), every
// controller's SetLayoutHorizontal (parents before children, self controllers before
// the others on an object), then the same two steps for the vertical axis.
namespace platform::ui {

// Sizes an object reports to the layout group it is in. A negative value means "not
// given"; among the enabled elements of an object the highest layoutPriority that gives
// a value wins, the largest value among equal priorities.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

// Sets the rects of its object or of its children in the layout pass.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that drives its own rect (a content size fitter).
class ILayoutSelfController : public ILayoutController {};

// A controller that drives its children's rects (layout groups).
class ILayoutGroup : public ILayoutController {};

// Takes its object out of its parent group's layout when IgnoreLayout() is true.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool IgnoreLayout() const = 0;
};

}  // namespace platform::ui
