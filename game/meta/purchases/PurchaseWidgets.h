#pragma once
// The buy widgets of every purchase screen. A screen uses one in this order, once:
// Initialize (binds the buy button), SetModel, Refresh. The buy button asks the purchase
// dispatcher for the model's record, except while GameplayUI::IgnoreButtonCallbaks is set
// (a purchase runs).
#include <memory>
#include <string>

#include "game/meta/purchases/PurchaseWidgetModels.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
class Template;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class BoosterShopWidget : public platform::Component {
 public:
  platform::Ref<platform::ui::Image> _image;
  platform::Ref<platform::ui::Text> _amountLabel;

  void SetData(const std::string& sprite, const std::string& amount);

  static void Describe(platform::serial::Fields<BoosterShopWidget>& f);
};

class InAppPurchaseWidget : public platform::Component {
 public:
  platform::Ref<platform::ui::Button> _button;
  platform::Ref<platform::ui::Text> _priceLabel;

  void Initialize();
  virtual void SetModel(std::shared_ptr<IInAppPurchaseWidgetModel> model);
  virtual void Refresh();
  void OnPurchaseButtonClicked();
  const std::shared_ptr<IInAppPurchaseWidgetModel>& Model() const { return _model; }

  static void Describe(platform::serial::Fields<InAppPurchaseWidget>& f);

 protected:
  void OnDestroyed() override;

  std::shared_ptr<IInAppPurchaseWidgetModel> _model;

 private:
  platform::Connection _click;
};

// A coin pack. Without a model (its record missing, or logged out) it stays hidden.
class CoinsPurchaseWidget : public InAppPurchaseWidget {
 public:
  std::string _id;
  platform::Ref<platform::ui::Image> _icon;
  platform::Ref<platform::ui::Text> _coinsAmountLabel;

  const std::string& PurchaseId() const { return _id; }
  void SetModel(std::shared_ptr<IInAppPurchaseWidgetModel> model) override;
  void Refresh() override;

  static void Describe(platform::serial::Fields<CoinsPurchaseWidget>& f);

 private:
  std::shared_ptr<CoinsPurchaseWidgetModel> _castedModel;
};

// What packs and the no-ads offer share: the coins and a small widget per booster, then
// one for the hours of infinite lives; the boosters' layout settles each time it shows.
class PackContentsWidget : public InAppPurchaseWidget {
 public:
  platform::Ref<platform::ui::Text> _coinsAmountLabel;
  platform::Ref<platform::SceneObject> _boostersParent;
  platform::AssetRef<platform::Template> _boosterTemplate;

  void SetModel(std::shared_ptr<IInAppPurchaseWidgetModel> model) override;
  void Refresh() override;

  static void Describe(platform::serial::Fields<PackContentsWidget>& f);

 protected:
  void RefreshContents();
  void OnEnabled() override;

  std::shared_ptr<PackPurchaseWidgetModel> _castedModel;

 private:
  platform::Routine SettleLayout();
};

class PackPurchaseWidget : public PackContentsWidget {
 public:
  static constexpr const char* PACK_NAME_FORMAT = "UI_{0}";
  static constexpr const char* INFINITE_LIVES_ID = "infinite_lives";

  platform::Ref<platform::ui::Image> _packIllustration;
  platform::Ref<platform::ui::Text> _packNameLabel;
  platform::Ref<platform::SceneObject> _tagObject;
  platform::Ref<platform::ui::Text> _tagLabel;

  void Refresh() override;

  static void Describe(platform::serial::Fields<PackPurchaseWidget>& f);
};

class NoAdsOfferWidget : public PackContentsWidget {
 public:
  static void Describe(platform::serial::Fields<NoAdsOfferWidget>& f);
};

}  // namespace game
