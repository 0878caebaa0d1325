/*
 * Ties the retry button's click to the panel and names the panel's refs for serialization.
 */
#include "game/gameplay/hud/RetryMenu.h"

#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"

namespace game {

void RetryMenu::Describe(platform::serial::Fields<RetryMenu>& f) {
  f("_booster1", &RetryMenu::_booster1);
  f("_booster2", &RetryMenu::_booster2);
  f("_retryButton", &RetryMenu::_retryButton);
}

void RetryMenu::Initialize() {
  // Dropped before the button is looked up, so a button ref that is now empty leaves no old
  // listener.
  _retryClick.Dispose();
  if (platform::ui::Button* button = _retryButton.Get())
    _retryClick = button->onClick.AddListener([this] { OnRetryButtonClicked(); });
}

}  // namespace game
