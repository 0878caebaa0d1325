#pragma once
// The coin shop popup. It is not a purchase listener itself: the screen around it grants
// the rewards and closes it. Hidden -> visible -> hiding (for the length of the animator's
// "Close" state) -> hidden; Show while visible or hiding and Hide while hidden or hiding
// are ignored. Its coin packs are built once, at the first show: when purchases are not
// available then, it shows its not-available content for good.
#include <functional>
#include <vector>

#include "game/core/IPurchases.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Animator;
class SceneObject;
namespace ui {
class Button;
}
}  // namespace platform

namespace game {

class CoinsPurchaseWidget;

class PurchaseCoinsMenu : public platform::Component, public ICoinShop {
 public:
  static constexpr const char* CLOSE_STATE = "Close";

  platform::Ref<platform::ui::Button> _closeButton;
  platform::Ref<platform::Animator> _animator;
  std::vector<platform::Ref<CoinsPurchaseWidget>> _purchaseWidgets;
  platform::Ref<platform::SceneObject> _purchasesAvailableContent;
  platform::Ref<platform::SceneObject> _purchasesNotAvailableContent;

  bool IsVisible() const override { return _isVisible; }
  bool IsHiding() const { return _isHiding; }

  void Show();
  // onFinish (may be empty) runs once the popup has been deactivated.
  void Hide(std::function<void()> onFinish) override;
  void Initialize();

  static void Describe(platform::serial::Fields<PurchaseCoinsMenu>& f);

 protected:
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void OnCloseButtonClicked();
  void UnbindCloseButton();
  platform::Routine Close(std::function<void()> onFinish);

  bool _initialized = false;
  bool _isVisible = false;
  bool _isHiding = false;
  platform::Connection _closeListener;
};

// Registers the purchase components for content.
void RegisterPurchasesComponents();

}  // namespace game
