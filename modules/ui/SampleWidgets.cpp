/*
 * Gives the sample's widgets their behaviour: tabs tint their background through a tween, the
 * popup writes a count into its label, and the low-coins condition reads a wallet it shares with
 * the host.
 */
#include "modules/ui/SampleWidgets.h"

#include "platform/di/Container.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTweens.h"

namespace modules::ui {

void SampleTabButton::Describe(platform::serial::Fields<SampleTabButton>& f) {
  f.Base<BaseButton>();
  f("_selectedColor", &SampleTabButton::_selectedColor)("_unselectedColor", &SampleTabButton::_unselectedColor)(
      "_switchDuration", &SampleTabButton::_switchDuration);
}

platform::tween::Sequence SampleTabButton::Tint(const platform::Color& color) {
  // Without a background the sequence is returned empty, so selecting a tab still yields something
  // to play.
  platform::tween::Sequence s = platform::tween::NewSequence();
  if (platform::ui::Image* background = _background.Get())
    s.Append(platform::ui::TweenColor(*background, color, _switchDuration));
  return s;
}

void SampleInfoPopup::Describe(platform::serial::Fields<SampleInfoPopup>& f) {
  f.Base<InfoPopupWidget<int>>();
  f("_label", &SampleInfoPopup::_label);
}

void SampleInfoPopup::SetDataInternal(const int& model) {
  if (platform::ui::Text* label = _label.Get()) label->SetText("Switched on " + std::to_string(model) + " times");
}

void SampleLowCoinsCondition::Inject(platform::di::Container& container) {
  // If no wallet is bound the condition answers false and the badge stays unlit.
  _wallet = container.TryResolve<SampleWallet>();
}

}  // namespace modules::ui
