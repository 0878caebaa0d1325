/*
 * Writes purchase models into labels and sprites and passes clicks on to PurchasesSystem. SetModel
 * only stores the model, narrowed to the type the widget needs; Refresh has to follow for anything
 * to be shown, and Initialize has to run for the button to work. Pack widgets also instantiate a
 * child for each booster and settle their layout whenever they are enabled.
 */
#include "game/meta/purchases/PurchaseWidgets.h"

#include <algorithm>
#include <cctype>

#include "game/gameplay/hud/GameplayUI.h"
#include "game/meta/purchases/PurchasesSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

void SetLabel(const platform::Ref<platform::ui::Text>& label, std::string text) {
  if (platform::ui::Text* l = label.Get()) l->SetText(std::move(text));
}

void SetSprite(const platform::Ref<platform::ui::Image>& image, const std::string& sprite) {
  if (platform::ui::Image* i = image.Get()) i->sprite = sprite;
}

}  // namespace

void BoosterShopWidget::Describe(platform::serial::Fields<BoosterShopWidget>& f) {
  f("_image", &BoosterShopWidget::_image);
  f("_amountLabel", &BoosterShopWidget::_amountLabel);
}

void BoosterShopWidget::SetData(const std::string& sprite, const std::string& amount) {
  SetSprite(_image, sprite);
  SetLabel(_amountLabel, amount);
}

void InAppPurchaseWidget::Describe(platform::serial::Fields<InAppPurchaseWidget>& f) {
  f("_button", &InAppPurchaseWidget::_button);
  f("_priceLabel", &InAppPurchaseWidget::_priceLabel);
}

void InAppPurchaseWidget::Initialize() {
  // The guard keeps a repeated Initialize from adding a second listener, which would ask for the
  // purchase twice on one click.
  if (platform::ui::Button* button = _button.Get(); button && !_click.Active())
    _click = button->onClick.AddListener([this] { OnPurchaseButtonClicked(); });
}

void InAppPurchaseWidget::SetModel(std::shared_ptr<IInAppPurchaseWidgetModel> model) { _model = std::move(model); }

void InAppPurchaseWidget::Refresh() {
  if (_model) SetLabel(_priceLabel, _model->PriceString());
}

void InAppPurchaseWidget::OnPurchaseButtonClicked() {
  // The click is dropped while the game-wide flag is set or when there is nothing to sell.
  if (GameplayUI::IgnoreButtonCallbaks || !_model) return;
  if (PurchasesSystem* purchases = PurchasesSystem::Instance()) purchases->PurchaseInApp(_model->InAppId());
}

// The listener captures this, so it must not outlive the widget.
void InAppPurchaseWidget::OnDestroyed() { _click.Dispose(); }

void CoinsPurchaseWidget::Describe(platform::serial::Fields<CoinsPurchaseWidget>& f) {
  f.Base<InAppPurchaseWidget>();
  f("_id", &CoinsPurchaseWidget::_id);
  f("_icon", &CoinsPurchaseWidget::_icon);
  f("_coinsAmountLabel", &CoinsPurchaseWidget::_coinsAmountLabel);
}

void CoinsPurchaseWidget::SetModel(std::shared_ptr<IInAppPurchaseWidgetModel> model) {
  _castedModel = std::dynamic_pointer_cast<CoinsPurchaseWidgetModel>(model);
  if (!_castedModel) {
    // Its record is missing or the game is logged out: nothing to sell.
    platform::Log::Error("#Purchases# No InAppStaticModel found for purchase id " + platform::Printable(_id));
    // Clears the base's model as well, so a click cannot buy the item set before.
    InAppPurchaseWidget::SetModel(nullptr);
    Owner().SetActive(false);
    return;
  }
  InAppPurchaseWidget::SetModel(std::move(model));
  // Read through _castedModel, because model was moved from on the line above.
  _id = _castedModel->InAppId();
}

void CoinsPurchaseWidget::Refresh() {
  if (!_castedModel) return;
  InAppPurchaseWidget::Refresh();
  SetSprite(_icon, _castedModel->Sprite());
  SetLabel(_coinsAmountLabel, std::to_string(_castedModel->CoinsAmount()));
}

void PackContentsWidget::Describe(platform::serial::Fields<PackContentsWidget>& f) {
  f.Base<InAppPurchaseWidget>();
  f("_coinsAmountLabel", &PackContentsWidget::_coinsAmountLabel);
  f("_boostersParent", &PackContentsWidget::_boostersParent);
  f("_boosterTemplate", &PackContentsWidget::_boosterTemplate, platform::serial::KeepWhenNull);
}

void PackContentsWidget::SetModel(std::shared_ptr<IInAppPurchaseWidgetModel> model) {
  // Unlike in CoinsPurchaseWidget, a model of another type is still kept for the price and the
  // click; only the pack contents are skipped.
  _castedModel = std::dynamic_pointer_cast<PackPurchaseWidgetModel>(model);
  InAppPurchaseWidget::SetModel(std::move(model));
}

void PackContentsWidget::Refresh() {
  InAppPurchaseWidget::Refresh();
  RefreshContents();
}

void PackContentsWidget::RefreshContents() {
  if (!_castedModel) return;
  SetLabel(_coinsAmountLabel, std::to_string(_castedModel->CoinsAmount()));
  platform::SceneObject* parent = _boostersParent.Get();
  if (parent) parent->SetActive(_castedModel->HasBoosters());
  // Does nothing without a parent or a template, and leaves the new object as authored when it has
  // no BoosterShopWidget.
  auto add = [&](const std::string& sprite, const std::string& text) {
    if (!parent || !_boosterTemplate) return;
    platform::SceneObject* made = platform::Instantiate(*_boosterTemplate, &parent->GetTransform());
    if (BoosterShopWidget* widget = made ? made->GetComponent<BoosterShopWidget>() : nullptr)
      widget->SetData(sprite, text);
  };
  // Boosters come first, in the record's order, and infinite lives last: an amount of 2 reads "x2"
  // and 24 hours read "24h".
  for (const std::string& id : _castedModel->GetAllBoostersInPack())
    add(_castedModel->GetBoosterIcon(id), "x" + std::to_string(_castedModel->GetBoosterAmount(id)));
  if (_castedModel->InfiniteLivesHours() > 0)
    add(_castedModel->infiniteLivesRewardIcon(), std::to_string(_castedModel->InfiniteLivesHours()) + "h");
}

void PackContentsWidget::OnEnabled() {
  if (_boostersParent.Get()) StartRoutine(SettleLayout());
}

// Keeps the booster row inactive until the end of the frame, then restores it and rebuilds its
// layout at once instead of waiting for a later layout pass.
platform::Routine PackContentsWidget::SettleLayout() {
  platform::SceneObject* parent = _boostersParent.Get();
  if (!parent) co_return;
  // Remembered so that a row hidden for lack of boosters is not switched on afterwards.
  const bool shown = parent->ActiveSelf();
  parent->SetActive(false);
  co_await platform::WaitEndOfFrame();
  // Fetched again because the object may have been destroyed during the wait.
  parent = _boostersParent.Get();
  if (!parent) co_return;
  parent->SetActive(shown);
  if (auto* rect = dynamic_cast<platform::ui::RectTransform*>(&parent->GetTransform()))
    platform::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void PackPurchaseWidget::Describe(platform::serial::Fields<PackPurchaseWidget>& f) {
  f.Base<PackContentsWidget>();
  f("_packIllustration", &PackPurchaseWidget::_packIllustration);
  f("_packNameLabel", &PackPurchaseWidget::_packNameLabel);
  f("_tagObject", &PackPurchaseWidget::_tagObject);
  f("_tagLabel", &PackPurchaseWidget::_tagLabel);
}

void PackPurchaseWidget::Refresh() {
  // Calls the base Refresh and not PackContentsWidget's, which would run RefreshContents as well
  // and instantiate every booster twice.
  InAppPurchaseWidget::Refresh();
  if (!_castedModel) return;
  std::string id = _castedModel->InAppId();
  // The text key uses the id in upper case, so "pack_1" looks up "UI_PACK_1". The lambda takes an
  // unsigned char because toupper is undefined for negative values.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  SetLabel(_packNameLabel, platform::Localization::Shared().GetText("UI_" + id, "UI"));
  SetSprite(_packIllustration, _castedModel->packIllustration());
  RefreshContents();
  if (platform::SceneObject* tag = _tagObject.Get()) tag->SetActive(_castedModel->HasTag());
  // Without a tag the label keeps its old text, which stays unseen if it sits under the tag object
  // switched off above.
  if (_castedModel->HasTag()) SetLabel(_tagLabel, _castedModel->TagText());
}

void NoAdsOfferWidget::Describe(platform::serial::Fields<NoAdsOfferWidget>& f) { f.Base<PackContentsWidget>(); }

}  // namespace game
