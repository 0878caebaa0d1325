/*
 * Three small button components of the interface. SnakeUpgradeWidget only displays: its owner
 * calls Refresh with a level and a cost, the player's coins are read from GameSystem, and every
 * part is then set to match whether they cover the cost. SoundButton and HelpButton handle their
 * own clicks, adding a listener in OnStart and dropping it in OnDestroyed. SoundButton keeps no
 * mute state and asks AudioSystem again after each click.
 */
#include "game/meta/menus/SnakeUpgradeWidget.h"

#include <cmath>

#include "framework/services/help/IHelpSystem.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void SnakeUpgradeWidget::Describe(platform::serial::Fields<SnakeUpgradeWidget>& f) {
  f("_images", &SnakeUpgradeWidget::_images);
  f("_disableMat", &SnakeUpgradeWidget::_disableMat);
  f("_level", &SnakeUpgradeWidget::_level);
  f("_cost", &SnakeUpgradeWidget::_cost);
  f("_costAffordableColor", &SnakeUpgradeWidget::_costAffordableColor);
  f("_costUnaffordableColor", &SnakeUpgradeWidget::_costUnaffordableColor);
  f("_button", &SnakeUpgradeWidget::_button);
}

// Level 7 gives "+7%" as Percent and "Lvl+7" as PlusInteger; a format value outside the enum falls
// through to the plain "7".
std::string SnakeUpgradeWidget::GetFormattedValue(int level, eFormat format) {
  switch (format) {
    case eFormat::Percent: return "+" + std::to_string(level) + "%";
    case eFormat::PlusInteger: return "Lvl+" + std::to_string(level);
  }
  return std::to_string(level);
}

void SnakeUpgradeWidget::Refresh(int level, double cost, eFormat format) {
  if (platform::ui::Text* label = _level.Get()) label->SetText(GetFormattedValue(level, format));
  GameSystem* shell = GameSystem::Instance();
  // Without a GameSystem the player counts as having 0 coins, so any cost above 0 shows as
  // unaffordable.
  const int coins = shell ? shell->PlayerModel.Coins : 0;
  // The coins are compared as a double and the cost is not rounded: 100 coins do not cover 100.4.
  const bool affordable = coins >= cost;
  if (platform::ui::Text* label = _cost.Get()) {
    label->SetText(platform::Culture::Current().FormatNumber(cost, 0));
    label->color = affordable ? _costAffordableColor : _costUnaffordableColor;
  }
  // Both outcomes are written on each refresh, so images greyed earlier recover once the coins
  // suffice.
  for (const auto& ref : _images)
    if (platform::ui::Image* image = ref.Get()) image->material = affordable ? std::string() : _disableMat;
  if (platform::ui::Button* button = _button.Get()) button->SetInteractable(affordable);
}

void SoundButton::Describe(platform::serial::Fields<SoundButton>& f) {
  f("_button", &SoundButton::_button);
  f("_enableView", &SoundButton::_enableView);
  f("_disableView", &SoundButton::_disableView);
}

void SoundButton::OnStart() {
  // Drawn before the first click, so a mute already in force shows from the start.
  UpdateView();
  if (platform::ui::Button* button = _button.Get()) _listener = button->onClick.AddListener([this] { OnClick(); });
}

void SoundButton::OnDestroyed() {
  _listener.Dispose();
}

void SoundButton::OnClick() {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->Toogle();
  UpdateView();
}

void SoundButton::UpdateView() {
  AudioSystem* audio = AudioSystem::Instance();
  // Muted needs both services present and both muted. If only the music is muted, or there is no
  // AudioSystem, the enabled view shows.
  const bool muted = audio && audio->SoundService() && audio->MusicService() && audio->SoundService()->IsMuted() &&
                     audio->MusicService()->IsMuted();
  if (platform::SceneObject* view = _enableView.Get()) view->SetActive(!muted);
  if (platform::SceneObject* view = _disableView.Get()) view->SetActive(muted);
}

void HelpButton::Describe(platform::serial::Fields<HelpButton>& f) { f("_button", &HelpButton::_button); }

void HelpButton::OnStart() {
  if (platform::ui::Button* button = _button.Get())
    _listener = button->onClick.AddListener([] {
      // Resolved at each click and not in OnStart, so a help system that becomes available later
      // is still found.
      if (auto help = CoreService::Instance().Resolve<framework::IHelpSystem>()) help->ShowFAQS();
    });
}

void HelpButton::OnDestroyed() {
  _listener.Dispose();
}

}  // namespace game
