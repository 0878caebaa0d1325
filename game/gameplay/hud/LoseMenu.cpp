/*
 * Runs the lose panel from Show to the end of its hide animation. Show stores two callbacks and
 * opens either the retry view or, through OnFinish, the finish view with its count-out. OnRetry
 * and OnGoToMenu record the choice in _isRetry and fire the hide trigger; OnAnimationStateExit
 * then takes the price, closes the panel and runs one callback. The flags _shown, _hiding and
 * _finishShown turn away presses that come too early, twice or in the wrong view.
 */
#include "game/gameplay/hud/LoseMenu.h"

#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void LoseMenu::Describe(platform::serial::Fields<LoseMenu>& f) {
  f.Base<RewardCoinsPanel>();
  f("_retryButton", &LoseMenu::_retryButton);
  f("_finishButton", &LoseMenu::_finishButton);
  f("_continueButtonImage", &LoseMenu::_continueButtonImage);
  f("_continueButtonLabel", &LoseMenu::_continueButtonLabel);
  f("_continueButtonGrayscaleMaterial", &LoseMenu::_continueButtonGrayscaleMaterial);
  f("_continueTextEnabledColor", &LoseMenu::_continueTextEnabledColor);
  f("_continueTextDisabledColor", &LoseMenu::_continueTextDisabledColor);
  f("_retryCoinsText", &LoseMenu::_retryCoinsText);
  f("_retryContainer", &LoseMenu::_retryContainer);
  f("_finishContainer", &LoseMenu::_finishContainer);
}

int LoseMenu::ContinuePrice() {
  GameSystem* shell = GameSystem::Instance();
  return shell ? shell->Prices().continueLevelCoinsCost : PricesDatabase().continueLevelCoinsCost;
}

// Without a GameSystem there is no purse, so the continue counts as unaffordable.
bool LoseMenu::CanPay() {
  GameSystem* shell = GameSystem::Instance();
  return shell && shell->PlayerModel.Coins >= ContinuePrice();
}

void LoseMenu::Initialize() {
  platform::ui::Button* buttons[3] = {_goToMenuButton.Get(), _retryButton.Get(), _finishButton.Get()};
  void (LoseMenu::*actions[3])() = {&LoseMenu::OnGoToMenu, &LoseMenu::OnRetry, &LoseMenu::OnFinish};
  // A slot that already has an active listener is skipped, so a second Initialize does not make
  // one press act twice.
  for (int i = 0; i < 3; ++i)
    if (buttons[i] && !_listeners[i].Active())
      _listeners[i] = buttons[i]->onClick.AddListener([this, action = actions[i]] { (this->*action)(); });
}

// The listeners capture this, so they must not outlive the panel.
void LoseMenu::OnDestroyed() {
  for (platform::Connection& listener : _listeners) listener.Dispose();
}

namespace {
void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
  if (platform::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void LoseMenu::Show(std::function<void()> onContinue, std::function<void()> onRetry, bool showRetry) {
  _onContinue = std::move(onContinue);
  _onRetry = std::move(onRetry);
  _isRetry = false;
  _retryOffered = showRetry;
  _finishShown = false;
  Open();
  SetActive(_retryContainer, showRetry);
  SetActive(_finishContainer, !showRetry);
  GameSystem* shell = GameSystem::Instance();
  ShowLevel(shell ? shell->PlayerModel.CurrentLevel : 0);
  const std::string total = platform::Culture::Current().FormatInteger(shell ? shell->PlayerModel.Coins : 0);
  if (platform::ui::Text* label = _gameCoinsAmount.Get()) label->SetText(total);
  if (platform::ui::Text* price = _retryCoinsText.Get())
    price->SetText(platform::Culture::Current().FormatInteger(ContinuePrice()));
  UpdateContinueButtonState();
  Fire(SHOW);
  // OnFinish returns at once unless Open has set _shown, so this call has to stay after it.
  if (!showRetry) OnFinish();
}

void LoseMenu::UpdateContinueButtonState() {
  const bool canPay = CanPay();
  if (platform::ui::Button* retry = _retryButton.Get()) retry->SetInteractable(canPay);
  if (platform::ui::Image* image = _continueButtonImage.Get())
    image->material = canPay ? std::string() : _continueButtonGrayscaleMaterial;
  const platform::Color& color = canPay ? _continueTextEnabledColor : _continueTextDisabledColor;
  if (platform::ui::Text* label = _continueButtonLabel.Get()) label->color = color;
  if (platform::ui::Text* price = _retryCoinsText.Get()) price->color = color;
}

void LoseMenu::OnRetry() {
  if (!_shown || _hiding || _finishShown) return;
  // The purse may have changed since the button was last updated, so the price is checked again
  // and a refusal refreshes the button.
  if (!CanPay()) {
    UpdateContinueButtonState();
    return;
  }
  _isRetry = true;
  // Set before Fire, which without an animator ends the hide state within the call.
  _hiding = true;
  Fire(HIDE);
}

void LoseMenu::OnFinish() {
  if (!_shown || _hiding || _finishShown) return;
  _isRetry = false;
  _retryOffered = false;
  _finishShown = true;
  SetActive(_retryContainer, false);
  SetActive(_finishContainer, true);
  PrepareCountOut();
  CoinsAnimator().ResetDisplayedValues();
  CoinsAnimator().RestartAnimation();
}

void LoseMenu::OnGoToMenu() {
  if (!_shown || _hiding) return;
  _isRetry = false;
  // While coins are still being sent out, a press just completes the count-out; the next one
  // closes the panel.
  if (CoinsAnimator().TrySkipToEnd()) return;
  _hiding = true;
  Fire(HIDE);
}

void LoseMenu::OnAnimationStateExit(const std::string& state) {
  if (!_shown || state != HIDE) return;
  bool retry = _isRetry;
  // Paid as the panel closes; coins that no longer cover it close the panel instead.
  if (retry)
    if (GameSystem* shell = GameSystem::Instance()) retry = shell->RecordService().Spend(ContinuePrice(), "level continued");
  // _onRetry runs after a paid continue and _onContinue in the other case. The choice is moved out
  // and both members are cleared before the call, so an action that shows the panel again keeps
  // its new callbacks.
  std::function<void()> action = std::move(retry ? _onRetry : _onContinue);
  _onContinue = nullptr;
  _onRetry = nullptr;
  Close();
  if (action) action();
}

}  // namespace game
