/*
 * Keeps an on/off flag and the objects that show it in step. Initialising subscribes to the
 * button's own click event; a click then passes through OnPointerClick, which checks
 * _interactable, to Toggle, which updates the visuals before it notifies listeners. Disposing ends
 * the subscription.
 */
#include "modules/ui/ToggleButton.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiComponents.h"

namespace modules::ui {

void ToggleButton::Describe(platform::serial::Fields<ToggleButton>& f) {
  f.Base<BaseButton>();
  f("_onContent", &ToggleButton::_onContent)("_onBackgroundImage", &ToggleButton::_onBackgroundImage)(
      "_offContent", &ToggleButton::_offContent)("_offBackgroundImage", &ToggleButton::_offBackgroundImage)(
      "_isOn", &ToggleButton::_isOn)("OnValueChanged", &ToggleButton::OnValueChanged);
}

void ToggleButton::InitializeInternal() {
  BaseButton::InitializeInternal();
  // An earlier listener goes first: two of them would flip the switch twice per click and so
  // cancel out.
  _clickListener.Dispose();
  // The listener holds a Ref instead of a raw this, so a click after the toggle is destroyed does
  // nothing.
  const platform::Ref<ToggleButton> self(this);
  _clickListener = onClick.AddListener([self] {
    if (ToggleButton* t = self.Get()) t->OnPointerClick();
  });
}

void ToggleButton::DisposeInternal() {
  BaseButton::DisposeInternal();
  _clickListener.Dispose();
}

void ToggleButton::UpdateSwitch(bool isOn) {
  _isOn = isOn;
  if (platform::SceneObject* on = _onContent.Get()) on->SetActive(isOn);
  if (platform::SceneObject* off = _offContent.Get()) off->SetActive(!isOn);
  if (platform::ui::Image* on = _onBackgroundImage.Get()) on->Owner().SetActive(isOn);
  if (platform::ui::Image* off = _offBackgroundImage.Get()) off->Owner().SetActive(!isOn);
  // Follows the state even if the chosen reference is empty, in which case _background becomes
  // empty too.
  _background = isOn ? _onBackgroundImage : _offBackgroundImage;
}

void ToggleButton::Toggle() {
  UpdateSwitch(!_isOn);
  if (OnValueChanged.ListenerCount() > 0 || !OnValueChanged.binding.Empty()) OnValueChanged.Invoke(_isOn);
}

void ToggleButton::OnPointerClick() {
  if (_interactable) Toggle();
}

}  // namespace modules::ui
