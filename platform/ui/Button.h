#pragma once
// A button: a click on it (pressed and released over it, no drag in between) runs
// onClick's listeners in order of addition, when it is interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // What a click does, without a pointer (the back key standing for a close button).
  void Press();
};

}  // namespace platform::ui
