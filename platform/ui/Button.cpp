/*
 * Turns left clicks and direct calls of Press into onClick, with the enabled and interactable
 * checks in Press so both routes obey them.
 */
#include "platform/ui/Button.h"

#include "platform/ui/PointerEventData.h"

namespace platform::ui {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace platform::ui
