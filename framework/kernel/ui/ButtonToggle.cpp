/*
 * Plays an expand or collapse animation and a sound whenever the engine toggle on the same object
 * changes value, then raises the matching event. The toggle holds the selected state: Select and
 * Deselect only set it, and its change listener leads back to OnSelected or OnDeselected. That
 * listener exists only between SubscribeToEvents and UnSubscribeToEvents, so outside that span the
 * toggle can change without animation or event.
 */
#include "framework/kernel/ui/ButtonToggle.h"

#include "platform/engine/SceneObject.h"
#include "platform/media/AudioSource.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTweens.h"

namespace framework {

using platform::Color;
using platform::Ref;
using platform::tween::Ease;
using platform::tween::Sequence;

void ButtonToggle::Describe(platform::serial::Fields<ButtonToggle>& f) {
  f("onSelected", &ButtonToggle::onSelected)("onDeselected", &ButtonToggle::onDeselected)(
      "_element", &ButtonToggle::_element)("_label", &ButtonToggle::_label)("_icon", &ButtonToggle::_icon)(
      "_background", &ButtonToggle::_background)("_nameGroup", &ButtonToggle::_nameGroup)(
      "_normalSize", &ButtonToggle::_normalSize)("_normalBackground", &ButtonToggle::_normalBackground)(
      "_normalBackgroundColor", &ButtonToggle::_normalBackgroundColor)(
      "_normalLabelColor", &ButtonToggle::_normalLabelColor)("_expandedSize", &ButtonToggle::_expandedSize)(
      "_expandedBackground", &ButtonToggle::_expandedBackground)(
      "_expandedBackgroundColor", &ButtonToggle::_expandedBackgroundColor)(
      "_expandedLabelColor", &ButtonToggle::_expandedLabelColor)("_audioSource", &ButtonToggle::_audioSource);
}

platform::ui::Toggle* ButtonToggle::GetToggle() {
  // Looked up on first use and again whenever the cached reference has become empty.
  if (!_toggle.Get()) _toggle.Reset(GetComponent<platform::ui::Toggle>());
  return _toggle.Get();
}

void ButtonToggle::SubscribeToEvents() {
  // Initialize and OnStart both subscribe, so an earlier listener is dropped first; otherwise one
  // change would animate and notify twice.
  if (_isSubscribedToEvents) UnSubscribeToEvents();
  platform::ui::Toggle* toggle = GetToggle();
  // The flag stays false without a toggle, so a later call can try again.
  if (!toggle) return;
  // The listener is held by the toggle's event, so it goes through a Ref and does nothing once the
  // button is gone.
  Ref<ButtonToggle> self(this);
  _listener = toggle->onValueChanged.AddListener([self](bool on) {
    ButtonToggle* t = self.Get();
    if (!t) return;
    if (on) t->OnSelected();
    else t->OnDeselected();
  });
  _isSubscribedToEvents = true;
}

void ButtonToggle::UnSubscribeToEvents() {
  if (!_isSubscribedToEvents) return;
  _listener.Dispose();
  _isSubscribedToEvents = false;
}

void ButtonToggle::Select() {
  if (platform::ui::Toggle* toggle = GetToggle()) toggle->SetIsOn(true);
}

void ButtonToggle::Deselect() {
  if (platform::ui::Toggle* toggle = GetToggle()) toggle->SetIsOn(false);
}

bool ButtonToggle::IsSelected() const {
  // A const method can't fill the cache through GetToggle, so it looks the toggle up itself when
  // nothing is cached. No toggle counts as not selected.
  const platform::ui::Toggle* toggle = _toggle.Get() ? _toggle.Get() : GetComponent<platform::ui::Toggle>();
  return toggle && toggle->IsOn();
}

bool ButtonToggle::interactable() const {
  const platform::ui::Toggle* toggle = _toggle.Get() ? _toggle.Get() : GetComponent<platform::ui::Toggle>();
  return toggle && toggle->Interactable();
}

void ButtonToggle::OnSelected() {
  ShowSelectedAnimation(ANIMATION_SECONDS);
  if (platform::AudioSource* audio = _audioSource.Get()) audio->Play();
  onSelected.Invoke(true);
}

void ButtonToggle::OnDeselected() {
  ShowDeselectedAnimation(ANIMATION_SECONDS);
  if (platform::AudioSource* audio = _audioSource.Get()) audio->Play();
  // Both events pass true, so a listener learns the new state from which event was raised, not
  // from the argument.
  onDeselected.Invoke(true);
}

// The parts are inserted at absolute times and run side by side, so a missing one doesn't shift
// the others.
Sequence ButtonToggle::ShowSelectedAnimation(float d) {
  Sequence s = platform::tween::NewSequence();
  s.SetId(SEQUENCE_ID).SetLink(Owner());
  if (platform::ui::LayoutElement* element = _element.Get())
    s.Append(platform::ui::PreferredSize(*element, _expandedSize, d).SetEase(Ease::OutQuad));
  if (platform::ui::Image* background = _background.Get()) {
    Ref<platform::ui::Image> bg(background);
    // The sprite changes at the very start, so the growth already shows the expanded look. The
    // callback keeps its own copy of the sprite name and a checked Ref to the image, and needs
    // nothing from the button.
    s.InsertCallback(0, [bg, sprite = _expandedBackground] {
      if (platform::ui::Image* b = bg.Get()) b->sprite = sprite;
    });
    s.Insert(0, platform::ui::TweenColor(*background, _expandedBackgroundColor, d));
  }
  if (platform::ui::Text* label = _label.Get()) s.Insert(0, platform::ui::TweenColor(*label, _expandedLabelColor, d));
  if (platform::ui::Image* icon = _icon.Get()) s.Insert(0, platform::ui::TweenColor(*icon, _expandedLabelColor, d));
  // The name appears only in the last quarter, when the element is nearly full size: for d = 0.2
  // it fades from 0.15 to 0.2 s.
  if (platform::ui::CanvasGroup* name = _nameGroup.Get()) s.Insert(0.75f * d, platform::ui::Fade(*name, 1, 0.25f * d));
  return s;
}

Sequence ButtonToggle::ShowDeselectedAnimation(float d) {
  Sequence s = platform::tween::NewSequence();
  s.SetId(SEQUENCE_ID).SetLink(Owner());
  // The name goes first, in the opening quarter, so it is gone before the element has shrunk far:
  // for d = 0.2 within 0.05 s.
  if (platform::ui::CanvasGroup* name = _nameGroup.Get()) s.Append(platform::ui::Fade(*name, 0, 0.25f * d));
  if (platform::ui::Image* background = _background.Get()) {
    s.Insert(0, platform::ui::TweenColor(*background, _normalBackgroundColor, d));
    Ref<platform::ui::Image> bg(background);
    // The expanded sprite is kept until the element is almost back to normal size, at 0.18 s for d
    // = 0.2.
    s.InsertCallback(0.9f * d, [bg, sprite = _normalBackground] {
      if (platform::ui::Image* b = bg.Get()) b->sprite = sprite;
    });
  }
  if (platform::ui::Text* label = _label.Get()) s.Insert(0, platform::ui::TweenColor(*label, _normalLabelColor, d));
  if (platform::ui::Image* icon = _icon.Get()) s.Insert(0, platform::ui::TweenColor(*icon, _normalLabelColor, d));
  // Starts a tenth late and lasts nine tenths, so it ends together with the colours: 0.02 + 0.18 =
  // 0.2 s for d = 0.2.
  if (platform::ui::LayoutElement* element = _element.Get())
    s.Insert(0.1f * d, platform::ui::PreferredSize(*element, _normalSize, 0.9f * d).SetEase(Ease::OutQuad));
  return s;
}

Sequence ButtonToggle::ShowPressedAnimation(float) {
  Sequence s = platform::tween::NewSequence();
  s.SetId(SEQUENCE_ID);
  return s;
}

}  // namespace framework
