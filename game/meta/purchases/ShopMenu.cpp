/*
 * Runs two popups, the shop and the no-ads offer, that share one life cycle. Show asks CanShow,
 * builds the content if purchases are available, opens the popup and connects it as a purchase
 * listener; Hide and OnDestroyed drop that connection. A success goes to the rewards service,
 * whose callbacks later refresh the counters or close the offer. They can outlast the menu, so
 * they hold a Ref and look it up on each call. The built flag stays false while purchases are
 * unavailable, which makes the next Show try again.
 */
#include "game/meta/purchases/ShopMenu.h"

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/core/ICoinsDisplay.h"
#include "game/meta/purchases/PurchasesRewardsService.h"
#include "game/meta/purchases/PurchasesSystem.h"
#include "game/meta/purchases/PurchasesUIModelService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// The menu's coin counter, found by its interface: the menus sit above the shop.
void UpdateMainMenuCoins() {
  // Uses no menu object, so NoAdsOfferMenu can pass this function as a reward callback that stays
  // valid after the menu has gone. Without an engine or a coins display it does nothing.
  platform::Engine* engine = platform::Engine::Current();
  if (ICoinsDisplay* menu = engine ? engine->FindObjectOfType<ICoinsDisplay>() : nullptr) menu->UpdateCoins();
}

}  // namespace

void ShopMenu::ShopSection::Describe(platform::serial::Fields<ShopSection>& f) {
  f("sectionPurchasesType", &ShopSection::sectionPurchasesType);
  f("purchaseTemplate", &ShopSection::purchaseTemplate, platform::serial::KeepWhenNull);
  f("purchasesParent", &ShopSection::purchasesParent);
}

// The strings are the keys of the authored data, so they must keep matching the content even when
// a member is renamed.
void ShopMenu::Describe(platform::serial::Fields<ShopMenu>& f) {
  f.Base<PurchasePopup>();
  f("_coinCounterLabel", &ShopMenu::_coinCounterLabel);
  f("_notInitializedContent", &ShopMenu::_notInitializedContent);
  f("_initializedContent", &ShopMenu::_initializedContent);
  f("_sections", &ShopMenu::_sections);
}

void ShopMenu::Show() {
  if (!CanShow()) return;
  if (!_isInitialized) {
    Initialize();
    // The flag is read again after Initialize, so the two contents get opposite states whether or
    // not the build succeeded.
    if (platform::SceneObject* content = _initializedContent.Get()) content->SetActive(_isInitialized);
    if (platform::SceneObject* content = _notInitializedContent.Get()) content->SetActive(!_isInitialized);
  }
  Open([this] { Hide(); });
  // Without a PurchasesSystem the shop still opens; it just hears no purchases.
  if (PurchasesSystem* purchases = PurchasesSystem::Instance())
    _purchaseEvents = purchases->AddInAppEventsListener(*this);
  // Started at every Show, not only the one that builds the widgets.
  RoutineRunner::Instance().StartRoutine(LayoutPass());
}

platform::Routine ShopMenu::LayoutPass() {
  // Handles only: the shop may go while the pass runs on the routine runner.
  std::vector<platform::Ref<platform::SceneObject>> parents;
  // Members are read only before the first co_await. Code added after one must not touch this
  // object, which may be gone by then.
  for (const ShopSection& section : _sections) parents.push_back(section.purchasesParent);
  for (const auto& parent : parents) {
    if (platform::SceneObject* object = parent.Get())
      if (auto* rect = dynamic_cast<platform::ui::RectTransform*>(&object->GetTransform()))
        platform::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    // Waits once per section, even when its parent is gone, so the rebuilds are spread over
    // frames: five sections take five waits, and the line after the loop adds a sixth.
    co_await platform::WaitEndOfFrame();
  }
  co_await platform::WaitEndOfFrame();
}

void ShopMenu::Initialize() {
  if (_isInitialized) return;
  const PurchasesSystem* purchases = PurchasesSystem::Instance();
  const PurchasesUIModelService* models = PurchasesUIModelService::Instance();
  if (!purchases || !purchases->IsAvailable() || !models) return;
  for (ShopSection& section : _sections) {
    platform::SceneObject* parent = section.purchasesParent.Get();
    // Becomes true only once a widget stands in the section. A section with three entries that all
    // lack a record counts as empty, and its parent is switched off below.
    bool any = false;
    for (const auto& model : models->GetWidgetModelsForPurchases(section.sectionPurchasesType)) {
      // An entry without a model (its record missing) gets no widget.
      if (!model || !parent || !section.purchaseTemplate) continue;
      platform::SceneObject* made = platform::Instantiate(*section.purchaseTemplate, &parent->GetTransform());
      InAppPurchaseWidget* widget = made ? made->GetComponent<InAppPurchaseWidget>() : nullptr;
      if (!widget) continue;
      widget->Initialize();
      widget->SetModel(model);
      // Comes after SetModel, so the widget refreshes with the model it was just given.
      widget->Refresh();
      any = true;
    }
    if (parent && !any) parent->SetActive(false);
  }
  // Done as part of the build, so a player who already has HasNoAds finds the NO_ADS section
  // hidden from the start.
  RefreshShopContent();
  _isInitialized = true;
}

void ShopMenu::RefreshCoinsCounter() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  // A missing label or record service skips only the shop's own counter; the main menu's is still
  // updated below.
  if (platform::ui::Text* label = _coinCounterLabel.Get(); label && records)
    label->SetText(platform::Culture::Current().FormatInteger(records->Record().Coins));
  UpdateMainMenuCoins();
}

void ShopMenu::RefreshNoAdsSection() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  // Without a record service this is false, so the section is shown.
  const bool noAds = records && records->Record().HasNoAds;
  // Only the plain NO_ADS kind is switched. NO_ADS_PACK sections stay as they are, since such a
  // pack can hold other rewards too.
  for (const ShopSection& section : _sections)
    if (section.sectionPurchasesType == ePurchaseType::NO_ADS)
      if (platform::SceneObject* parent = section.purchasesParent.Get()) parent->SetActive(!noAds);
}

void ShopMenu::RefreshShopContent() {
  RefreshCoinsCounter();
  RefreshNoAdsSection();
}

void ShopMenu::Hide() {
  // Stops listening before the popup closes, so a closed shop grants nothing.
  _purchaseEvents.Dispose();
  Close(nullptr);
}

void ShopMenu::OnPurchaseInAppSuccess(const CallInApp*, const InAppStaticModel* inAppModel) {
  PurchasesRewardsService* rewards = PurchasesRewardsService::Instance();
  if (!rewards || !inAppModel) return;
  platform::Ref<ShopMenu> self(this);
  auto refresh = [self] {
    if (ShopMenu* shop = self.Get()) shop->RefreshShopContent();
  };
  // The same callback serves both moments. It reads the current record and sets the display from
  // it, so running it several times for one purchase does no harm.
  rewards->GiveInAppRewards(*inAppModel, refresh, refresh);
}

void ShopMenu::OnDestroyed() {
  // A menu can be destroyed without Hide; the dispatcher must not keep a listener that no longer
  // exists.
  _purchaseEvents.Dispose();
  PurchasePopup::OnDestroyed();
}

bool ShopMenu::OnEvent(const std::string& name, const std::string&) {
  // Only the exact name "Show" is answered; with another name nothing changes and the result is
  // false.
  if (name != "Show") return false;
  Show();
  return true;
}

bool NoAdsOfferMenu::OnEvent(const std::string& name, const std::string&) {
  if (name != "Show") return false;
  Show();
  return true;
}

void NoAdsOfferMenu::Describe(platform::serial::Fields<NoAdsOfferMenu>& f) {
  f.Base<PurchasePopup>();
  f("_noAdsOfferWidget", &NoAdsOfferMenu::_noAdsOfferWidget);
  f("_initializedContent", &NoAdsOfferMenu::_initializedContent);
  f("_notInitializedContent", &NoAdsOfferMenu::_notInitializedContent);
  f("_noAdsOfferPurchaseId", &NoAdsOfferMenu::_noAdsOfferPurchaseId);
}

// Null when the service is missing, when no entry has the configured id, or when that entry has no
// record. Show passes the result on to the widget unchecked, so SetModel can receive null.
std::shared_ptr<IInAppPurchaseWidgetModel> NoAdsOfferMenu::GetNoAdsOfferModel() const {
  const PurchasesUIModelService* models = PurchasesUIModelService::Instance();
  return models ? models->GetPurchaseWidgetModel(_noAdsOfferPurchaseId) : nullptr;
}

// Only notes whether purchases are available; unlike in ShopMenu, the widget is built in Show.
// Show skips that step once the flag is true, so call this through Show and not ahead of it.
void NoAdsOfferMenu::Initialize() {
  const PurchasesSystem* purchases = PurchasesSystem::Instance();
  _initialized = purchases && purchases->IsAvailable();
}

void NoAdsOfferMenu::Show() {
  if (!CanShow()) return;
  if (!_initialized) {
    Initialize();
    if (_initialized)
      if (NoAdsOfferWidget* widget = _noAdsOfferWidget.Get()) {
        widget->Initialize();
        widget->SetModel(GetNoAdsOfferModel());
        widget->Refresh();
      }
  }
  // Set on every Show, not just after an attempt to build, from the flag as it stands now.
  if (platform::SceneObject* content = _initializedContent.Get()) content->SetActive(_initialized);
  if (platform::SceneObject* content = _notInitializedContent.Get()) content->SetActive(!_initialized);
  Open([this] { Hide(); });
  if (PurchasesSystem* purchases = PurchasesSystem::Instance())
    _purchaseEvents = purchases->AddInAppEventsListener(*this);
}

void NoAdsOfferMenu::Hide() {
  _purchaseEvents.Dispose();
  Close(nullptr);
}

void NoAdsOfferMenu::OnPurchaseInAppSuccess(const CallInApp*, const InAppStaticModel* inAppModel) {
  PurchasesRewardsService* rewards = PurchasesRewardsService::Instance();
  if (!rewards || !inAppModel) return;
  platform::Ref<NoAdsOfferMenu> self(this);
  // The first callback updates the main menu's coins and leaves the offer open; the second closes
  // it, if it still exists.
  rewards->GiveInAppRewards(*inAppModel, UpdateMainMenuCoins, [self] {
    if (NoAdsOfferMenu* menu = self.Get()) menu->Hide();
  });
}

void NoAdsOfferMenu::OnDestroyed() {
  // Disconnects before the base class takes the popup down, for a menu destroyed while still open.
  _purchaseEvents.Dispose();
  PurchasePopup::OnDestroyed();
}

}  // namespace game
