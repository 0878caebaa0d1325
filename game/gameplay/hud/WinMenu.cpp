/*
 * Drives the panel by its animation states: Show fires the show state, its exit starts the coin
 * count-out, continue fires the hide state, and its exit closes the panel and runs the stored
 * action.
 */
#include "game/gameplay/hud/WinMenu.h"

#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"

namespace game {

void WinMenu::Describe(platform::serial::Fields<WinMenu>& f) { f.Base<RewardCoinsPanel>(); }

void WinMenu::Initialize() {
  if (GameSystem* shell = GameSystem::Instance()) _playedLevel = shell->PlayerModel.CurrentLevel;
  // The check on the listener keeps a second call from binding the button twice, which would
  // handle one press two times.
  if (platform::ui::Button* button = _goToMenuButton.Get(); button && !_continueListener.Active())
    _continueListener = button->onClick.AddListener([this] { OnContinue(); });
}

void WinMenu::OnDestroyed() {
  _continueListener.Dispose();
}

void WinMenu::Show(std::function<void()> onContinue) {
  _onContinue = std::move(onContinue);
  _showEnded = false;
  Open();
  ShowLevel(_playedLevel);
  PrepareCountOut();
  Fire(SHOW);
}

void WinMenu::OnContinue() {
  if (!_shown || _hiding) return;
  // A press that finishes a running count-out is used up by it; the next one hides the panel.
  if (CoinsAnimator().TrySkipToEnd()) return;
  _hiding = true;
  Fire(HIDE);
}

void WinMenu::OnAnimationStateExit(const std::string& state) {
  if (!_shown) return;
  if (state == SHOW) {
    _showEnded = true;
    CoinsAnimator().ResetDisplayedValues();
    CoinsAnimator().RestartAnimation();
    // Left before the count-out began: the snake's level is still credited, at once.
    if (_hiding) CoinsAnimator().TrySkipToEnd();
  } else if (state == HIDE) {
    Close();
    // The action is taken out of the member before it runs, so it can call Show again without its
    // new action being cleared.
    std::function<void()> action = std::move(_onContinue);
    _onContinue = nullptr;
    if (action) action();
  }
}

}  // namespace game
