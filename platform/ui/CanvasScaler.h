#pragma once
// Sets the scale factor of the root screen-space canvas on its object, so the UI keeps
// its proportions across screens:
//  - ConstantPixelSize: scaleFactor as given;
//  - ScaleWithScreenSize: the screen measured against referenceResolution; with
//    MatchWidthOrHeight the width ratio (match 0) and the height ratio (match 1) are
//    blended in log space, Expand takes the smaller ratio, Shrink the larger;
//  - ConstantPhysicalSize: screen dpi (fallbackScreenDpi when unknown) / defaultSpriteDpi.
// Read by the canvas whenever it refits, so settings changed take effect in the next
// update (or Canvas::ForceUpdateCanvases()).
#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/UIBehaviour.h"

namespace platform::ui {

class CanvasScaler : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float fallbackScreenDpi = 96.0f;
  float defaultSpriteDpi = 96.0f;
  static void Describe(serial::Fields<CanvasScaler>& f);

  // The factor for a screen (or camera view) of this size in pixels; 1 for bad settings.
  float ComputeScaleFactor(const Vec2& screenSize) const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace platform::ui
