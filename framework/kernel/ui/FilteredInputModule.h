#pragma once
// The UI event system's input module with a click filter on top of the standard one.
// With no clickableObject every object may receive presses, releases, clicks, the start
// of a drag and drops; with one, only the object of that name and those named in
// clickableWithoutCallbackObjects. Lock() is the filter that lets nothing through (the
// screen manager locks while popups animate); tutorials name the one control the player
// may touch and learn through onTouchHandled / onTouchUnhandled whether a tap hit it.
//
// A release always reaches an object whose press went through, even when the filter
// changed while the pointer was held, so no control is left pressed; its click is
// still filtered at the release.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/InputModule.h"

namespace framework {

class FilteredInputModule : public platform::ui::PointerInputModule {
 public:
  enum class InputMode { Mouse = 0, Buttons = 1 };

  // What Lock() writes: a name no scene object carries.
  static constexpr const char* LOCKED_NAME = "#FilteredInputModule.Locked#";

  // The standard module's settings; key navigation reads them, pointers do not.
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10;
  float repeatDelay = 0.5f;
  bool forceModuleActive = false;

  // None or empty: the filter is off.
  std::optional<std::string> clickableObject;
  std::optional<std::vector<std::string>> clickableWithoutCallbackObjects;
  std::function<void()> onTouchUnhandled;
  std::function<void()> onTouchHandled;

  static void Describe(platform::serial::Fields<FilteredInputModule>& f);

  // The older name of forceModuleActive.
  bool allowActivationOnMobileDevice() const { return forceModuleActive; }
  void setAllowActivationOnMobileDevice(bool value) { forceModuleActive = value; }

  InputMode currentInputMode() const { return InputMode::Mouse; }
  bool isFilterEnabled() const { return clickableObject && !clickableObject->empty(); }

  void Lock() { clickableObject = LOCKED_NAME; }
  void Unlock() { clickableObject.reset(); }

  struct Clickability {
    bool clickable = false;
    bool isTarget = false;
  };
  // Whether the object may receive an event of a pointer pressed or released this frame.
  Clickability IsClickable(const platform::SceneObject* object, bool pressed, bool released) const;

 protected:
  GateResult GatePointer(platform::SceneObject& receiver, Gate gate,
                         const platform::ui::PointerEventData& data) override;
  void OnClickResolved(platform::SceneObject& receiver, bool delivered, bool isTarget,
                       const platform::ui::PointerEventData& data) override;

 private:
  // Per pointer id, the receiver whose press went through, so its release does too.
  struct LetThrough {
    int pointerId;
    platform::Ref<platform::SceneObject> pressed;
  };
  LetThrough& EntryFor(int pointerId);

  std::vector<LetThrough> _letThrough;
};

}  // namespace framework
