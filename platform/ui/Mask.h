#pragma once
// Clipping of the subtree below a rect. Headless nothing is drawn, so what matters is
// that raycasts outside the clip area do not reach the children.
// RectMask2D: clips to its rect shrunk by padding (left, bottom, right, top).
// Mask: clips to its rect (the graphic on the mask's object gives the shape when drawn);
// showMaskGraphic says whether that graphic itself is drawn.
#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/UIBehaviour.h"

namespace platform::ui {

class RectMask2D : public UIBehaviour, public IRaycastFilter {
 public:
  Vec4 padding{0};  // left, bottom, right, top
  static void Describe(serial::Fields<RectMask2D>& f);

  // The clip area in the mask's local space.
  platform::Rect ClipRect() const;
  bool IsRaycastLocationValid(const Vec2& screenPoint, const Camera* eventCamera) const override;
};

class Mask : public UIBehaviour, public IRaycastFilter {
 public:
  bool showMaskGraphic = true;
  static void Describe(serial::Fields<Mask>& f);
  bool IsRaycastLocationValid(const Vec2& screenPoint, const Camera* eventCamera) const override;
};

}  // namespace platform::ui
