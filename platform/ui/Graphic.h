#pragma once
// Base of everything drawn on a canvas: a colour, an optional material name, whether
// raycasts hit it, and the canvas that draws it. Headless nothing is drawn; the state is
// what the rest of the system reads. A Selectable's colour transition is kept apart from
// `color` as a tint, so code that tweens `color` reads its own value back.
#include <string>

#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {
class Camera;
}

namespace platform::ui {

class Canvas;
class CanvasSystem;

class Graphic : public UIBehaviour, public ILayoutElement {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  std::string material;  // empty: the default UI material
  static void Describe(serial::Fields<Graphic>& f);

  Color Tint() const { return _tint; }
  void SetTint(const Color& tint) { _tint = tint; }
  // color × tint, alpha also × the effective canvas group alpha.
  Color DisplayedColor() const;

  // The nearest enabled canvas at or above the object; nullptr outside any canvas.
  Canvas* GetCanvas() const;

  // Whether a hit at this screen point passes the raycast filters at and above the
  // object (canvas groups, masks) up to a canvas that overrides sorting.
  virtual bool Raycast(const Vec2& screenPoint, const Camera* eventCamera) const;

  // Asks the layout this graphic is part of to rebuild.
  void SetLayoutDirty();

  // ILayoutElement: a graphic gives no sizes unless a derived one does.
  float MinWidth() const override { return 0; }
  float MinHeight() const override { return 0; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformParentChanged() override;

 private:
  friend class CanvasSystem;
  CanvasSystem* _system = nullptr;
  int _registryIndex = -1;
  Color _tint = Color::White();
  mutable uint64_t _canvasEpoch = 0;
  mutable Canvas* _canvas = nullptr;
};

}  // namespace platform::ui
