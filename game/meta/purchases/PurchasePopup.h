#pragma once
// What the purchase popups share: hidden -> visible -> hiding (for the length of the
// animator's "Close" state) -> hidden. Show while visible or hiding and Hide while hidden
// or hiding are ignored; a popup switched off from outside while closing can be shown
// again.
#include <functional>

#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Animator;
namespace ui {
class Button;
}
}  // namespace platform

namespace game {

class PurchasePopup : public platform::Component {
 public:
  static constexpr const char* CLOSE_STATE = "Close";

  platform::Ref<platform::ui::Button> _closeButton;
  platform::Ref<platform::Animator> _animator;

  bool IsVisible() const { return _isVisible; }
  bool IsHiding() const { return _isHiding; }

  static void Describe(platform::serial::Fields<PurchasePopup>& f);

 protected:
  bool CanShow() const { return !_isVisible && !_isHiding; }
  // Visible and active, its close button calling onClose.
  void Open(std::function<void()> onClose);
  // False unless visible; otherwise unbinds the close button and closes, then runs
  // onFinish (may be empty) once the popup is deactivated.
  bool Close(std::function<void()> onFinish);

  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  platform::Routine Closing(std::function<void()> onFinish);

  bool _isVisible = false;
  bool _isHiding = false;
  platform::Connection _closeListener;
};

}  // namespace game
