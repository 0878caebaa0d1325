/*
 * Keeps the pointer flags of a control and turns them into a tint on its target graphic. The
 * pointer handlers and SetInteractable change a flag and then call UpdateVisualState, which
 * derives the state afresh, so no state is stored that could go stale.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEventData.h"

namespace platform::ui {

void Selectable::SetInteractable(bool interactable) {
  if (interactable == _interactable) return;
  _interactable = interactable;
  UpdateVisualState();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(Owner()); }

// The order is the priority: disabled hides a press, and a press hides hovering.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (IsPressed()) return State::Pressed;
  if (_pointerInside) return State::Highlighted;
  return State::Normal;
}

void Selectable::UpdateVisualState() {
  Graphic* g = targetGraphic.Get();
  if (!g || transition != Transition::ColorTint) return;
  Color c = colors.normalColor;
  switch (CurrentState()) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  // The multiplier scales alpha as well: 0.5 turns the disabled alpha of 0.5 into 0.25.
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  _pointerDown = true;
  UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  _pointerDown = false;
  UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
  UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  // _pointerDown stays set, so sliding back in with the button held shows the pressed state again.
  _pointerInside = false;
  UpdateVisualState();
}

void Selectable::OnEnabled() {
  if (!targetGraphic.IsSet()) targetGraphic.Reset(GetComponent<Graphic>());
  UpdateVisualState();
}

void Selectable::OnDisabled() {
  // Cleared here so that a control enabled again does not start out pressed or hovered.
  _pointerDown = false;
  _pointerInside = false;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
}

}  // namespace platform::ui
