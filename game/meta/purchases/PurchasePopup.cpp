/*
 * Moves a popup between shown and hidden with two flags and one close-button listener. Open binds
 * the listener; Close releases it and starts a routine that waits out the closing animation,
 * deactivates the object and only then reports the finish. Disabling the object from outside
 * clears the hiding flag.
 */
#include "game/meta/purchases/PurchasePopup.h"

#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"

namespace game {

void PurchasePopup::Describe(platform::serial::Fields<PurchasePopup>& f) {
  f("_closeButton", &PurchasePopup::_closeButton);
  f("_animator", &PurchasePopup::_animator);
}

void PurchasePopup::Open(std::function<void()> onClose) {
  _isVisible = true;
  Owner().SetActive(true);
  // An active listener is kept, so a repeated Open neither doubles the click nor takes the new
  // onClose.
  if (platform::ui::Button* close = _closeButton.Get(); close && !_closeListener.Active())
    _closeListener = close->onClick.AddListener(std::move(onClose));
}

bool PurchasePopup::Close(std::function<void()> onFinish) {
  if (!_isVisible || _isHiding) return false;
  _isVisible = false;
  _isHiding = true;
  _closeListener.Dispose();
  StartRoutine(Closing(std::move(onFinish)));
  return true;
}

platform::Routine PurchasePopup::Closing(std::function<void()> onFinish) {
  float length = 0;
  if (platform::Animator* animator = _animator.Get(); animator && animator->Play(CLOSE_STATE)) {
    // Avoids dividing by zero or a negative wait; a 0.5 s state at speed 2 waits 0.25 s.
    const float speed = animator->speed > 0 ? animator->speed : 1.0f;
    length = animator->CurrentStateInfo().length / speed;
  }
  co_await platform::WaitSeconds(length);
  Owner().SetActive(false);
  // Cleared before onFinish, so the callback may show this popup again.
  _isHiding = false;
  if (onFinish) onFinish();
}

void PurchasePopup::OnDisabled() {
  // Deactivated from outside while closing: the closing routine ended with it, and a
  // popup left "hiding" could never be shown again.
  _isHiding = false;
}

void PurchasePopup::OnDestroyed() { _closeListener.Dispose(); }

}  // namespace game
