#pragma once
// Layout rebuilds and the sizes layout reads.
//
// MarkLayoutForRebuild(rect) walks up from rect through parents that carry an enabled
// layout group; the topmost is the layout root, queued once on the canvas system and
// rebuilt in its next update (or at once by ForceRebuildLayoutImmediate). A rect with no
// controller and no group above it needs no rebuild.
#include "platform/ui/ILayoutElement.h"

namespace platform::ui {

class RectTransform;

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Runs the layout pass on this rect and everything below it, now.
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);

 private:
  friend class CanvasSystem;
  static void Rebuild(RectTransform& layoutRoot);
};

class LayoutUtility {
 public:
  struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  // The three below in one pass.
  static Sizes GetSizes(const RectTransform& rect, int axis);
  // axis 0 = width, 1 = height. Min: the min size (0 when none given); preferred: the
  // larger of min and preferred; flexible: the flexible size (0 when none given).
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
  // The winning value of one property among the object's enabled layout elements
  // (highest priority that gives a value >= 0, the largest among equal priorities).
  static float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const,
                                 float defaultValue);
  // Whether an enabled ILayoutIgnorer on the object asks to be left out.
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace platform::ui
