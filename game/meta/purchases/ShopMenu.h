#pragma once
// The shop popup of the main menu: the game's real-money products in sections (coin
// packs, starter pack, packs, the no-ads pack, the plain removal of ads), each filled with
// one widget per entry of its kind. Built once, at the first show while purchases are
// available; until then it shows its not-initialized content and tries again at the next
// show. A purchase listener exactly while visible: a success is granted with the coin
// counter and the no-ads section refreshed as the icons land.
#include <string>
#include <vector>

#include "game/core/IPurchases.h"
#include "game/meta/purchases/PurchaseWidgets.h"
#include "game/meta/purchases/PurchasePopup.h"

namespace platform {
class SceneObject;
class Template;
namespace ui {
class Text;
}
}  // namespace platform

namespace game {

class ShopMenu : public PurchasePopup, public IPurchasesInAppEventsListener {
 public:
  struct ShopSection {
    ePurchaseType sectionPurchasesType = ePurchaseType::IN_APP_COINS;
    platform::AssetRef<platform::Template> purchaseTemplate;
    platform::Ref<platform::SceneObject> purchasesParent;
    static void Describe(platform::serial::Fields<ShopSection>& f);
  };

  platform::Ref<platform::ui::Text> _coinCounterLabel;
  platform::Ref<platform::SceneObject> _notInitializedContent;
  platform::Ref<platform::SceneObject> _initializedContent;
  std::vector<ShopSection> _sections;

  void Show();
  void Hide();
  bool IsInitialized() const { return _isInitialized; }
  void Initialize();
  void RefreshCoinsCounter();
  void RefreshNoAdsSection();
  void RefreshShopContent();

  void OnPurchaseInAppStart(const InAppStaticModel&) override {}
  void OnPurchaseInAppCancel(const CallInApp*, const InAppStaticModel*) override {}
  void OnPurchaseInAppError(const CallInApp*, const InAppStaticModel*) override {}
  void OnPurchaseInAppUnknownError(const CallInApp*, const InAppStaticModel*) override {}
  void OnPurchaseInAppSuccess(const CallInApp* callInApp, const InAppStaticModel* inAppModel) override;
  // Content's buttons open it: "Show".
  bool OnEvent(const std::string& name, const std::string& argument) override;

  static void Describe(platform::serial::Fields<ShopMenu>& f);

 protected:
  void OnDestroyed() override;

 private:
  platform::Routine LayoutPass();

  bool _isInitialized = false;
  platform::Connection _purchaseEvents;
};

// The no-ads offer of the main menu: one pack that removes ads, built once purchases are
// available; a purchase listener while visible, closing when the first reward sequence of
// a bought pack ends.
class NoAdsOfferMenu : public PurchasePopup, public IPurchasesInAppEventsListener {
 public:
  platform::Ref<NoAdsOfferWidget> _noAdsOfferWidget;
  platform::Ref<platform::SceneObject> _initializedContent;
  platform::Ref<platform::SceneObject> _notInitializedContent;
  std::string _noAdsOfferPurchaseId;

  void Show();
  void Hide();
  void Initialize();
  std::shared_ptr<IInAppPurchaseWidgetModel> GetNoAdsOfferModel() const;

  void OnPurchaseInAppStart(const InAppStaticModel&) override {}
  void OnPurchaseInAppCancel(const CallInApp*, const InAppStaticModel*) override {}
  void OnPurchaseInAppError(const CallInApp*, const InAppStaticModel*) override {}
  void OnPurchaseInAppUnknownError(const CallInApp*, const InAppStaticModel*) override {}
  void OnPurchaseInAppSuccess(const CallInApp* callInApp, const InAppStaticModel* inAppModel) override;
  // Content's buttons open it: "Show".
  bool OnEvent(const std::string& name, const std::string& argument) override;

  static void Describe(platform::serial::Fields<NoAdsOfferMenu>& f);

 protected:
  void OnDestroyed() override;

 private:
  bool _initialized = false;
  platform::Connection _purchaseEvents;
};

}  // namespace game
