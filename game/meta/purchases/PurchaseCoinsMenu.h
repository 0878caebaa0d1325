#pragma once
// The coin shop popup. It is not a purchase listener itself: the screen around it grants
// the rewards and closes it. Hidden -> visible -> hiding (for the length of the animator's
// "Close" state) -> hidden; Show while visible or hiding and Hide while hidden or hiding
// are ignored. Its coin packs are built once, at the first show: when purchases are not
// available then, it shows its not-available content for good.
#include <functional>
#include <vector>

#include "game/core/IPurchases.h"
#include "game/meta/purchases/PurchasePopup.h"

namespace platform {
class SceneObject;
}

namespace game {

class CoinsPurchaseWidget;

class PurchaseCoinsMenu : public PurchasePopup, public ICoinShop {
 public:
  std::vector<platform::Ref<CoinsPurchaseWidget>> _purchaseWidgets;
  platform::Ref<platform::SceneObject> _purchasesAvailableContent;
  platform::Ref<platform::SceneObject> _purchasesNotAvailableContent;

  bool IsVisible() const override { return PurchasePopup::IsVisible(); }

  void Show();
  // onFinish (may be empty) runs once the popup has been deactivated.
  void Hide(std::function<void()> onFinish) override;
  void Initialize();

  static void Describe(platform::serial::Fields<PurchaseCoinsMenu>& f);

 private:
  void OnCloseButtonClicked();

  bool _initialized = false;
};

// Registers the purchase components for content.
void RegisterPurchasesComponents();

}  // namespace game
