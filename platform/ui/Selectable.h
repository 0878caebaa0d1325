#pragma once
// Base of the controls the pointer works (buttons, toggles, sliders): an interactable
// switch (combined with the canvas groups above), pressed and hovered state, and a
// colour-tint transition on the target graphic (the graphic on the same object unless
// set).
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBehaviour.h"

namespace platform::ui {

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    static void Describe(serial::Fields<ColorBlock>& f);
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;
  // interactable is read by the derived controls, through SetInteractable.
  static void Describe(serial::Fields<Selectable>& f);

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // The own switch and every canvas group above allow interaction.
  bool IsInteractable() const;
  bool IsPressed() const { return _pointerDown && _pointerInside; }
  bool IsPointerDown() const { return _pointerDown; }
  bool IsPointerInside() const { return _pointerInside; }
  State CurrentState() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  // Applies the transition for the current state.
  void UpdateVisualState();

 private:
  bool _interactable = true;
  bool _pointerDown = false;
  bool _pointerInside = false;
};

}  // namespace platform::ui
