#pragma once
// Alpha and input switches for a subtree. The effective values at an object combine
// every enabled group at or above it up to (and including) the first one with
// ignoreParentGroups: alphas multiply, the switches must all be on.
// blocksRaycasts off makes the subtree invisible to raycasts (what lies below is hit);
// interactable off keeps it hit (so it still blocks what lies below) but its selectables
// (buttons, toggles, sliders, scroll views) ignore the pointer.
#include "platform/serial/Fwd.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/UIBehaviour.h"

namespace platform::ui {

class CanvasGroup : public UIBehaviour, public IRaycastFilter {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  static void Describe(serial::Fields<CanvasGroup>& f);

  struct Effective {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effective Of(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object) { return Of(object).interactable; }

  bool IsRaycastLocationValid(const Vec2& screenPoint, const Camera* eventCamera) const override;

 protected:
  bool NeedsRectTransform() const override { return false; }
};

}  // namespace platform::ui
