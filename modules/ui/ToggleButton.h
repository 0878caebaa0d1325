#pragma once
// An on/off switch on the module's button: a valid click flips it (an inert button does
// not), showing one of two contents and two backgrounds; the shown background is the one
// the press feedback tints.
#include "modules/ui/BaseButton.h"
#include "platform/core/Connection.h"

namespace modules::ui {

class ToggleButton : public BaseButton {
 public:
  platform::Ref<platform::SceneObject> _onContent;
  platform::Ref<platform::ui::Image> _onBackgroundImage;
  platform::Ref<platform::SceneObject> _offContent;
  platform::Ref<platform::ui::Image> _offBackgroundImage;
  platform::ui::UiEvent<bool> OnValueChanged;

  static void Describe(platform::serial::Fields<ToggleButton>& f);

  bool IsOn() const { return _isOn; }
  // Sets and shows the state without raising OnValueChanged.
  void UpdateSwitch(bool isOn);
  void Refresh() { UpdateSwitch(_isOn); }
  // Flips, shows, then raises OnValueChanged with the new state.
  void Toggle();
  // The click listener: flips when interactable.
  void OnPointerClick();

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;

  bool _isOn = false;

 private:
  platform::Connection _clickListener;
};

}  // namespace modules::ui
