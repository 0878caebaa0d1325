/*
 * Two flags carry the popup's state: _isVisible and _isHiding are never both true. Show and Hide
 * test them first, so a repeated call changes nothing. The button's listener lives from Show to
 * Hide, and a routine then waits out the closing and clears the state.
 */
#include "game/meta/winstreak/WinStreakInfoMenu.h"

#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"

namespace game {

void WinStreakInfoMenu::Describe(platform::serial::Fields<WinStreakInfoMenu>& f) {
  f("_closeButton", &WinStreakInfoMenu::_closeButton);
  f("_animator", &WinStreakInfoMenu::_animator);
  f("_closeClip", &WinStreakInfoMenu::_closeClip);
  f("_renderCamera", &WinStreakInfoMenu::_renderCamera);
}

void WinStreakInfoMenu::Initialize() { _initialized = true; }

void WinStreakInfoMenu::Show() {
  if (_isHiding || _isVisible) return;
  _initialized = true;
  _isVisible = true;
  Owner().SetActive(true);
  if (platform::SceneObject* camera = _renderCamera.Get()) camera->SetActive(true);
  if (platform::ui::Button* button = _closeButton.Get())
    _closeClicked = button->onClick.AddListener([this] { OnCloseButtonClicked(); });
}

void WinStreakInfoMenu::Hide(std::function<void()> onFinish) {
  if (_isHiding || !_isVisible) return;
  _isVisible = false;
  _isHiding = true;
  // Each Show adds a listener, so this one has to go, or after the next Show a single click would
  // call the handler twice.
  _closeClicked.Dispose();
  if (platform::Animator* animator = _animator.Get()) animator->Play("Close");
  _closing = StartRoutine(Close(std::move(onFinish)));
}

void WinStreakInfoMenu::OnCloseButtonClicked() { Hide(); }

platform::Routine WinStreakInfoMenu::Close(std::function<void()> onFinish) {
  // The wait goes by the clip's length, not by the animator, so the popup still switches off when
  // no animator is set.
  co_await platform::WaitSeconds(_closeClip.length);
  _closing = {};
  // Both flags are false after this, so onFinish may call Show and have it accepted.
  SwitchOff();
  if (onFinish) onFinish();
}

void WinStreakInfoMenu::SwitchOff() {
  // Cleared before the object is deactivated, so that OnDisabled finds no close in progress and
  // leaves at once.
  _isHiding = false;
  if (platform::SceneObject* camera = _renderCamera.Get()) camera->SetActive(false);
  Owner().SetActive(false);
}

// Switched off from outside while closing, the routine stops with the object: the close
// ends here so a later Show is not ignored for ever.
void WinStreakInfoMenu::OnDisabled() {
  if (!_isHiding) return;
  _isHiding = false;
  if (platform::SceneObject* camera = _renderCamera.Get()) camera->SetActive(false);
}

}  // namespace game
