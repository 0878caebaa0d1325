/*
 * Fills and opens the coin shop, and registers the purchase components. The first Show that is let
 * through runs Initialize, which gives each pack widget its model and picks the content to
 * display; later ones go straight to Open. Opening, closing and the visible and hiding states come
 * from PurchasePopup. A close by button first checks GameplayUI's shared flag, while a Hide called
 * from code does not.
 */
#include "game/meta/purchases/PurchaseCoinsMenu.h"

#include <utility>

#include "game/gameplay/hud/GameplayUI.h"
#include "game/meta/purchases/PurchaseLivesMenu.h"
#include "game/meta/purchases/PurchaseWidgets.h"
#include "game/meta/purchases/PurchasesRewardsService.h"
#include "game/meta/purchases/PurchasesSystem.h"
#include "game/meta/purchases/PurchasesUIModelService.h"
#include "game/meta/purchases/ShopMenu.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"

namespace game {

void PurchaseCoinsMenu::Describe(platform::serial::Fields<PurchaseCoinsMenu>& f) {
  f.Base<PurchasePopup>();
  f("_purchaseWidgets", &PurchaseCoinsMenu::_purchaseWidgets);
  f("_purchasesAvailableContent", &PurchaseCoinsMenu::_purchasesAvailableContent);
  f("_purchasesNotAvailableContent", &PurchaseCoinsMenu::_purchasesNotAvailableContent);
}

// Does not test _initialized itself: Show does, so a direct call builds the widgets again.
void PurchaseCoinsMenu::Initialize() {
  const PurchasesSystem* purchases = PurchasesSystem::Instance();
  // A missing PurchasesSystem counts as unavailable, and the widgets are then left untouched.
  const bool available = purchases && purchases->IsAvailable();
  if (available) {
    const PurchasesUIModelService* models = PurchasesUIModelService::Instance();
    for (const platform::Ref<CoinsPurchaseWidget>& ref : _purchaseWidgets) {
      CoinsPurchaseWidget* widget = ref.Get();
      if (!widget) continue;
      widget->Initialize();
      // The model is looked up by the widget's own purchase id and is null without the model
      // service. It is set before Refresh so that the refresh works with the new model.
      widget->SetModel(models ? models->GetPurchaseWidgetModel(widget->PurchaseId()) : nullptr);
      widget->Refresh();
    }
  }
  if (platform::SceneObject* content = _purchasesAvailableContent.Get()) content->SetActive(available);
  if (platform::SceneObject* content = _purchasesNotAvailableContent.Get()) content->SetActive(!available);
  // Opened once while unavailable, it keeps saying so.
  _initialized = true;
}

// CanShow comes first, so an ignored call does not use up the one initialization.
void PurchaseCoinsMenu::Show() {
  if (!CanShow()) return;
  if (!_initialized) Initialize();
  Open([this] { OnCloseButtonClicked(); });
}

// Works while a purchase runs too, which lets the surrounding screen close the shop on the
// purchase's outcome.
void PurchaseCoinsMenu::Hide(std::function<void()> onFinish) { Close(std::move(onFinish)); }

void PurchaseCoinsMenu::OnCloseButtonClicked() {
  // A purchase is running: its outcome closes the popup.
  if (GameplayUI::IgnoreButtonCallbaks) return;
  // No callback: a close by the player is reported to nobody through this path.
  Hide(nullptr);
}

// Content refers to components by these strings, so a renamed class must keep its string or the
// content has to change with it.
void RegisterPurchasesComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<PurchasesSystem>("PurchasesSystem");
  ComponentRegistry::Register<PurchasesRewardsService>("PurchasesRewardsService");
  ComponentRegistry::Register<PurchaseCoinsMenu>("PurchaseCoinsMenu");
  ComponentRegistry::Register<PurchasesUIModelService>("PurchasesUIModelService");
  ComponentRegistry::Register<InAppPurchaseWidget>("InAppPurchaseWidget");
  ComponentRegistry::Register<CoinsPurchaseWidget>("CoinsPurchaseWidget");
  ComponentRegistry::Register<PackPurchaseWidget>("PackPurchaseWidget");
  ComponentRegistry::Register<NoAdsOfferWidget>("NoAdsOfferWidget");
  ComponentRegistry::Register<BoosterShopWidget>("BoosterShopWidget");
  ComponentRegistry::Register<ShopMenu>("ShopMenu");
  ComponentRegistry::Register<NoAdsOfferMenu>("NoAdsOfferMenu");
  ComponentRegistry::Register<PurchaseLivesMenu>("PurchaseLivesMenu");
}

}  // namespace game
