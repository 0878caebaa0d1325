#pragma once
// Where a UI element lies inside a viewport rect, and anchor and pivot changes that keep
// a rect where it stands on screen.
//
// An element's viewport position is its pivot's position relative to the viewport's
// reference point (the reference pivot inside the viewport's rect; every caller uses the
// centre), read through the UI camera (none for an overlay canvas). The inside tests
// compare strictly: an edge lying on a border is inside.
#include "platform/core/Math.h"

namespace platform {
class Camera;
}
namespace platform::ui {
class RectTransform;
}

namespace modules::ui {

class UIRectUtils {
 public:
  UIRectUtils() = delete;

  enum class CheckMode { FullyInside = 0, PivotInside = 1, PartiallyInside = 2 };

  struct InsideViewportHorizontalInfo {
    bool isOutsideFromLeft = false;
    bool isOutsideFromRight = false;
    float pivotDistanceFromLeftBorder = 0;
    float pivotDistanceFromRightBorder = 0;
  };
  struct InsideViewportVerticalInfo {
    bool isOutsideFromTop = false;
    bool isOutsideFromBottom = false;
    float pivotDistanceFromTopBorder = 0;
    float pivotDistanceFromBottomBorder = 0;
  };

  static platform::Vec2 GetElementPosInViewport(const platform::ui::RectTransform& element,
                                                const platform::ui::RectTransform& viewport,
                                                const platform::Camera* uiCamera, float referencePivotX,
                                                float referencePivotY);
  static platform::Vec2 GetElementPosInViewport(const platform::ui::RectTransform& element,
                                                const platform::ui::RectTransform& viewport, float referencePivotX,
                                                float referencePivotY, const platform::Camera* uiCamera);

  static float SizeLeftPivotSide(const platform::ui::RectTransform& element);
  static float SizeRightPivotSide(const platform::ui::RectTransform& element);
  static float SizeTopPivotSide(const platform::ui::RectTransform& element);
  static float SizeBottomPivotSide(const platform::ui::RectTransform& element);

  static bool IsInsideViewportHorizontally(const platform::ui::RectTransform& element,
                                           const platform::ui::RectTransform& viewport,
                                           InsideViewportHorizontalInfo& info, CheckMode mode,
                                           const platform::Camera* uiCamera);
  static bool IsInsideViewportVertically(const platform::ui::RectTransform& element,
                                         const platform::ui::RectTransform& viewport, InsideViewportVerticalInfo& info,
                                         CheckMode mode, const platform::Camera* uiCamera);
  // Moves the element horizontally so that it stands offsetFromBorder inside both
  // borders, the left one first; answers the shift (0 when none was needed).
  static float EnsureInsideViewportPositionHorizontally(platform::ui::RectTransform& element,
                                                        const platform::ui::RectTransform& viewport,
                                                        const platform::Camera* uiCamera, float offsetFromBorder);

  // New anchors; the rect keeps its size and place, its local z becomes 0.
  static void SetAnchors(platform::ui::RectTransform& element, const platform::Vec2& anchorMin,
                         const platform::Vec2& anchorMax);
  static void SetAnchorsToLeftCenter(platform::ui::RectTransform& element);
  static void SetAnchorsToRightCenter(platform::ui::RectTransform& element);
  static void SetAnchorsToCenter(platform::ui::RectTransform& element);
  static void SetAnchorsToTopCenter(platform::ui::RectTransform& element);
  static void SetAnchorsToBottomCenter(platform::ui::RectTransform& element);
  // Fills the parent exactly, at local z 0.
  static void SetAnchorsToStretchReseted(platform::ui::RectTransform& element);
  // A new pivot; the rect stays where it is.
  static void SetPivot(platform::ui::RectTransform& element, float pivotX, float pivotY);
  static void SetPivot(platform::ui::RectTransform& element, const platform::Vec2& pivot);
  // Puts the pivot on the point's pivot, the rect staying where it is.
  static void SetPivotToPoint(platform::ui::RectTransform& element, const platform::ui::RectTransform& point,
                              const platform::Camera* uiCamera);
};

}  // namespace modules::ui
