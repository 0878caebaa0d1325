/*
 * Runs the purchase of lives from opening to payment. Show stores the two callbacks, opens the
 * popup and binds the buy button; a click then closes it, opens the coin shop or pays, depending
 * on the player record. Paying takes the coins, adds the lives, saves and hides the popup with the
 * success callback. Hide is the shared way out, and what it is given runs after the closing has
 * finished.
 */
#include "game/meta/purchases/PurchaseLivesMenu.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/purchases/PurchaseCoinsMenu.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

void PurchaseLivesMenu::Describe(platform::serial::Fields<PurchaseLivesMenu>& f) {
  f.Base<PurchasePopup>();
  f("_pricesDatabase", &PurchaseLivesMenu::_pricesDatabase, platform::serial::KeepWhenNull);
  f("_database", &PurchaseLivesMenu::_database, platform::serial::KeepWhenNull);
  f("_purchaseButton", &PurchaseLivesMenu::_purchaseButton);
  f("_purchaseLabel", &PurchaseLivesMenu::_purchaseLabel);
  f("_purchaseLivesLabel", &PurchaseLivesMenu::_purchaseLivesLabel);
  f("_purchasesLivesCamera", &PurchaseLivesMenu::_purchasesLivesCamera);
  f("_purchaseCoinsMenu", &PurchaseLivesMenu::_purchaseCoinsMenu);
}

// Without a prices asset the defaults of a newly made PricesDatabase apply; Recharged and MaxLives
// fall back in the same way.
int PurchaseLivesMenu::Cost() const {
  return _pricesDatabase ? _pricesDatabase->rechargeLivesCost : PricesDatabase().rechargeLivesCost;
}
int PurchaseLivesMenu::Recharged() const {
  return _pricesDatabase ? _pricesDatabase->totalLivesRecharged : PricesDatabase().totalLivesRecharged;
}
int PurchaseLivesMenu::MaxLives() const { return _database ? _database->MaxLives : LivesDatabase().MaxLives; }
// Without a player record this is false: the popup can still open, but a click on buy then does
// nothing.
bool PurchaseLivesMenu::AtMostLives() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records && records->Record().Lives >= MaxLives();
}

// An ignored call returns before the callbacks are stored, so those of the popup already open stay
// in force.
void PurchaseLivesMenu::Show(std::function<void()> onPurchaseSuccess, std::function<void()> onClose) {
  // The opener shows it at 0 lives; the count is left as it stands. At the most there is
  // nothing to sell.
  if (!CanShow() || AtMostLives()) return;
  // The label texts are built once, while the click reads Cost() afresh, so a price changed later
  // would be charged without being shown.
  if (!_initialized) Initialize();
  _onPurchaseSuccess = std::move(onPurchaseSuccess);
  _onClose = std::move(onClose);
  // Reads _onClose when the button is pressed and passes on a copy, so the member keeps its value.
  Open([this] { Hide(_onClose); });
  // The Active check keeps a single binding; with two, one press would run the purchase twice.
  if (platform::ui::Button* buy = _purchaseButton.Get(); buy && !_purchaseListener.Active())
    _purchaseListener = buy->onClick.AddListener([this] { OnPurchaseButtonClicked(); });
  if (platform::SceneObject* camera = _purchasesLivesCamera.Get()) camera->SetActive(true);
}

// "Show" counts as handled even when the popup refuses to open, for example at full lives.
bool PurchaseLivesMenu::OnEvent(const std::string& name, const std::string&) {
  if (name != "Show") return false;
  Show(nullptr, nullptr);
  return true;
}

void PurchaseLivesMenu::Initialize() {
  const platform::Localization& texts = platform::Localization::Shared();
  if (platform::ui::Text* label = _purchaseLabel.Get())
    label->SetText(texts.GetText("UI_BUY_CAMELCASE", "UI") + " " + std::to_string(Cost()));
  if (platform::ui::Text* label = _purchaseLivesLabel.Get()) {
    std::string text = texts.GetText("UI_PURCHASE_LIVES_DESC", "UI");
    // Only the first placeholder is filled: with 5 lives "Get {0} lives" becomes "Get 5 lives". A
    // text without one is shown unchanged.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(Recharged()));
    label->SetText(std::move(text));
  }
  _initialized = true;
}

void PurchaseLivesMenu::OnPurchaseButtonClicked() {
  if (GameplayUI::IgnoreButtonCallbaks) return;
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records) return;
  // Tested again before paying, since otherwise the clamp in RechargeLives would swallow lives the
  // player had paid for.
  if (AtMostLives()) {  // filled while the popup was open
    Hide(_onClose);
    return;
  }
  // This popup stays open beneath the shop, so the player can press buy again after getting coins.
  if (records->Record().Coins < Cost()) {
    if (PurchaseCoinsMenu* coins = _purchaseCoinsMenu.Get()) coins->Show();
    return;
  }
  // Both changes, then one save (RechargeLives saves).
  if (!records->Spend(Cost(), "lives bought")) return;
  RechargeLives(Recharged());
  Hide(_onPurchaseSuccess);
}

void PurchaseLivesMenu::RechargeLives(int amount) {
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records) return;
  // With 4 lives, an amount of 5 and a maximum of 5, the 9 is cut to 5. A negative amount stops at
  // 0.
  const int lives = std::clamp(records->Record().Lives + amount, 0, MaxLives());
  records->Change<LivesSection>("lives bought", [&](LivesSection& section) { section.Lives = lives; });
  records->Save();
  // Comes after the change, so that LivesSystem picks up the new count.
  if (LivesSystem* system = LivesSystem::Instance()) system->UpdateFromModel();
}

// While hidden or already hiding the call is dropped and onFinish never runs.
void PurchaseLivesMenu::Hide(std::function<void()> onFinish) {
  if (!IsVisible() || IsHiding()) return;
  // Unbound before the closing starts, so a second press during it cannot buy again.
  _purchaseListener.Dispose();
  // The closing ends later, when the menu may be gone, so the lambda holds a Ref and checks it.
  // onFinish is moved into the lambda and does not depend on the menu.
  platform::Ref<PurchaseLivesMenu> self(this);
  Close([self, onFinish = std::move(onFinish)] {
    if (PurchaseLivesMenu* menu = self.Get())
      if (platform::SceneObject* camera = menu->_purchasesLivesCamera.Get()) camera->SetActive(false);
    if (onFinish) onFinish();
  });
}

// The buy listener captures this and has to go with the menu; the base then does its own cleanup.
void PurchaseLivesMenu::OnDestroyed() {
  _purchaseListener.Dispose();
  PurchasePopup::OnDestroyed();
}

}  // namespace game
