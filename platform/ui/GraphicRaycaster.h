#pragma once
// Raycasters find what lies under a screen point for the event system.
//
// GraphicRaycaster, on a canvas: hits the graphics drawn by that canvas and by nested
// canvases without a raycaster of their own, when they are active, enabled and a
// raycastTarget, contain the point, face the eye (with ignoreReversedGraphics), and
// every raycast filter at and above them agrees (canvas groups that block raycasts,
// masks and rect masks clipping the point). Results are appended in the order of
// RaycastBefore, nearest first.
#include <vector>

#include "platform/serial/Fwd.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {
class Camera;
}

namespace platform::ui {

class Canvas;
class CanvasSystem;
class PointerEventData;

class BaseRaycaster : public UIBehaviour {
 public:
  // Appends the hits at eventData.position, nearest first.
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  virtual Camera* EventCamera() const = 0;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  CanvasSystem* _system = nullptr;
};

class GraphicRaycaster : public BaseRaycaster {
 public:
  bool ignoreReversedGraphics = true;
  static void Describe(serial::Fields<GraphicRaycaster>& f);

  Canvas* GetCanvas() const;
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  void Raycast(const Vec2& screenPoint, std::vector<RaycastResult>& results);
  Camera* EventCamera() const override;
};

}  // namespace platform::ui
