#pragma once
// A button: a click on it (pressed and released over it, no drag in between) runs
// onClick's listeners in order of addition, when it is interactable.
#include "platform/serial/Fwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  static void Describe(serial::Fields<Button>& f);
  // onClick takes content-bound calls; interactable goes through its setter (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, Button& c, serial::ReadContext& ctx);
  static void WriteJson(const Button& c, serial::Json& out, serial::WriteContext& ctx);

  void OnPointerClick(PointerEventData& eventData) override;
  // What a click does, without a pointer (the back key standing for a close button).
  void Press();
};

}  // namespace platform::ui
