/*
 * Runs the popup shown before a level. Show stores the caller's two callbacks, fills in the level
 * and win streak, opens the popup and starts listening for purchases; accepting or closing ends
 * the listening and runs the matching callback once. Two flags hold input back:
 * _ignoreButtonCallback covers accept and close of this menu, while the static
 * GameplayUI::IgnoreButtonCallbaks is raised for as long as an in-app purchase is under way.
 * Callbacks given to the lives shop and the rewards service hold the menu by Ref and look it up
 * again when they run, since it may be gone by then.
 */
#include "game/meta/menus/PlayMenu.h"

#include <algorithm>
#include <utility>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/MainMenu.h"
#include "game/meta/purchases/PurchaseCoinsMenu.h"
#include "game/meta/purchases/PurchaseLivesMenu.h"
#include "game/meta/winstreak/WinStreakInfoMenu.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
// Null when there is no record service, and callers then leave the screen as it is. The pointer is
// for reading; changes go through the service's Change.
const PlayerModel* Record() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records ? &records->Record() : nullptr;
}
void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
  if (platform::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// The strings are the keys the fields are serialized under. Renaming a member must leave its
// string alone, odd spelling included, or stored values no longer reach it.
void PlayMenu::Describe(platform::serial::Fields<PlayMenu>& f) {
  f("_popup", &PlayMenu::_popup);
  f("_levelNumberLabel", &PlayMenu::_levelNumberLabel);
  f("_btnAccept", &PlayMenu::_btnAccept);
  f("_btnClose", &PlayMenu::_btnClose);
  f("_booster1", &PlayMenu::_booster1);
  f("_booster2", &PlayMenu::_booster2);
  f("_winStreakUnlockedContent", &PlayMenu::_winStreakUnlockedContent);
  f("_infoButton", &PlayMenu::_infoButton);
  f("_winStreakInfoMenu", &PlayMenu::_winStreakInfoMenu);
  f("_currentWinStreakProgress", &PlayMenu::_currentWinStreakProgress);
  f("_currentWinStreakSlider", &PlayMenu::_currentWinStreakSlider);
  f("_winStreakProgressAnimationDuration", &PlayMenu::_winStreakProgressAnimationDuration);
  f("_winStreakLockedContent", &PlayMenu::_winStreakLockedContent);
  f("_winStreackLockedLabel", &PlayMenu::_winStreackLockedLabel);
  f("_renderTextureCamera", &PlayMenu::_renderTextureCamera);
  f("_purchaseLivesMenu", &PlayMenu::_purchaseLivesMenu);
  f("_purchaseCoinsMenu", &PlayMenu::_purchaseCoinsMenu);
  f("_mainMenu", &PlayMenu::_mainMenu);
}

// The buttons are wired once, with accept and close held back until Show lowers the flag. The info
// button does not look at the flag.
void PlayMenu::OnCreated() {
  _ignoreButtonCallback = true;
  if (platform::ui::Button* b = _btnAccept.Get()) _acceptClicked = b->onClick.AddListener([this] { OnContinue(); });
  if (platform::ui::Button* b = _btnClose.Get()) _closeClicked = b->onClick.AddListener([this] { OnClose(); });
  if (platform::ui::Button* b = _infoButton.Get())
    _infoClicked = b->onClick.AddListener([this] {
      if (WinStreakInfoMenu* info = _winStreakInfoMenu.Get()) info->Show();
    });
  SetActive(_popup, false);
}

// The purchase listener is this object itself, so the registration must not outlast it.
void PlayMenu::OnDestroyed() { StopListening(); }

void PlayMenu::Show(std::function<void()> onContinue, std::function<void()> onClose) {
  _ignoreButtonCallback = false;
  _callbackOnContinue = std::move(onContinue);
  _callbackOnClose = std::move(onClose);
  Refresh();
  SetActive(_popup, true);
  // Show may be called again while the menu is already listening; the check keeps it from
  // registering twice.
  if (IPurchasesEvents* purchases = IPurchasesEvents::Current(); purchases && !IsListening())
    _purchaseEvents = purchases->AddInAppEventsListener(*this);
}

void PlayMenu::Refresh() {
  const PlayerModel* record = Record();
  if (!record) return;
  if (platform::ui::Text* label = _levelNumberLabel.Get())
    label->SetText(std::to_string(std::min(record->CurrentLevel, MAX_SHOWN_LEVEL)));
  // The unlock level itself already counts as open: with the limit at 23, level 22 is locked and
  // 23 is not.
  const bool locked = record->CurrentLevel < WIN_STREAK_UNLOCK_LEVEL;
  SetActive(_winStreakLockedContent, locked);
  SetActive(_winStreakUnlockedContent, !locked);
  SetActive(_renderTextureCamera, !locked);
  if (locked) {
    if (platform::ui::Text* label = _winStreackLockedLabel.Get())
      label->SetText(platform::Localization::Format(
          platform::Localization::Shared().GetText("UI_WIN_STREAK_UNLOCKS", "UI"), WIN_STREAK_UNLOCK_LEVEL));
    return;
  }
  if (platform::ui::Text* label = _currentWinStreakProgress.Get())
    label->SetText(platform::Localization::Format("{0}/{1}", record->CurrentWinStreak, MAX_WIN_STREAK));
  if (platform::ui::Slider* slider = _currentWinStreakSlider.Get()) {
    slider->SetValueWithoutNotify(0);
    // The cast matters: in whole numbers a streak of 2 out of 3 would give 0 and not 0.67.
    const float end = static_cast<float>(record->CurrentWinStreak) / MAX_WIN_STREAK;
    // The tween reads and writes through a bare pointer, so the slider is also named as its
    // target.
    platform::tween::To([slider] { return slider->Value(); }, [slider](float v) { slider->SetValueWithoutNotify(v); },
                        end, _winStreakProgressAnimationDuration)
        .SetTarget(*slider);
  }
}

// One booster whose level has been reached is enough. Widgets without an asset are skipped, and
// without a record nothing counts as unlocked.
bool PlayMenu::AnyBoosterUnlocked() const {
  const PlayerModel* record = Record();
  if (!record) return false;
  for (const auto* widget : {&_booster1, &_booster2})
    if (const SingleBoosterWidget* w = widget->Get(); w && w->BoosterAsset() && record->CurrentLevel >= w->BoosterAsset()->UnlockLevel)
      return true;
  return false;
}

void PlayMenu::OnContinue() {
  if (!_callbackOnContinue || _ignoreButtonCallback) return;
  // Raised before anything else, so a second tap can neither open the shop twice nor start the
  // level twice.
  _ignoreButtonCallback = true;
  const LivesSystem* lives = LivesSystem::Instance();
  // Without a lives system there is nothing to spend, and the level may start.
  if (lives && !lives->HasLives()) {
    if (PurchaseLivesMenu* shop = _purchaseLivesMenu.Get()) {
      platform::Ref<PlayMenu> self(this);
      shop->Show(
          [self] {
            PlayMenu* menu = self.Get();
            if (!menu) return;
            if (MainMenu* main = menu->_mainMenu.Get()) main->UpdateCoins();
            // Lowered before OnContinue runs again, which would otherwise return at its first
            // line. The second pass checks the lives afresh and then takes the boosters.
            menu->_ignoreButtonCallback = false;
            menu->OnContinue();
          },
          [self] {
            if (PlayMenu* menu = self.Get()) menu->_ignoreButtonCallback = false;
          });
    } else {
      _ignoreButtonCallback = false;  // nowhere to buy lives: the gate stays shut, the buttons work
    }
    return;
  }
  if (PlayerRecordService* records = PlayerRecordService::Instance())
    records->Change<BoostersSection>("pre-level boosters", [this](BoostersSection& b) {
      for (const auto* widget : {&_booster1, &_booster2})
        if (const SingleBoosterWidget* w = widget->Get(); w && w->IsSelected() && w->_boosterAsset)
          b.PreGameSelectedBoosters.push_back(w->_boosterAsset.asset);
    });
  StopListening();
  // The callback runs from a local with the member already cleared, so it may call Show again, or
  // cause the menu to be destroyed, without its own work being undone. The popup is left open and
  // the buttons stay held back until the next Show.
  auto onContinue = std::move(_callbackOnContinue);
  _callbackOnContinue = nullptr;
  onContinue();
}

void PlayMenu::OnClose() {
  if (_ignoreButtonCallback) return;
  StopListening();
  SetActive(_popup, false);
  // Dropped without being run, so a later accept finds nothing to continue with.
  _callbackOnContinue = nullptr;
  auto onClose = std::move(_callbackOnClose);
  _callbackOnClose = nullptr;
  if (onClose) onClose();
}

// Every way a purchase can end has to lower this flag again. The three failures do so at once,
// success only after the rewards are dealt with.
void PlayMenu::OnPurchaseInAppStart(const InAppStaticModel&) { GameplayUI::IgnoreButtonCallbaks = true; }
void PlayMenu::OnPurchaseInAppCancel(const CallInApp*, const InAppStaticModel*) { GameplayUI::IgnoreButtonCallbaks = false; }
void PlayMenu::OnPurchaseInAppError(const CallInApp*, const InAppStaticModel*) { GameplayUI::IgnoreButtonCallbaks = false; }
void PlayMenu::OnPurchaseInAppUnknownError(const CallInApp*, const InAppStaticModel*) {
  GameplayUI::IgnoreButtonCallbaks = false;
}

void PlayMenu::OnPurchaseInAppSuccess(const CallInApp*, const InAppStaticModel* inAppModel) {
  IPurchasesRewards* rewards = IPurchasesRewards::Current();
  if (!rewards || !inAppModel) {
    GameplayUI::IgnoreButtonCallbaks = false;
    return;
  }
  // The rewards service outlives the menu scene: its callbacks reach this menu by handle.
  platform::Ref<PlayMenu> self(this);
  rewards->GiveInAppRewards(
      *inAppModel,
      [self] {
        if (PlayMenu* menu = self.Get())
          if (MainMenu* main = menu->_mainMenu.Get()) main->UpdateCoins();
      },
      [self] {
        PlayMenu* menu = self.Get();
        // The flag is static and outlives the menu, so it must be lowered even when there is no
        // menu left to update.
        if (!menu) {
          GameplayUI::IgnoreButtonCallbaks = false;
          return;
        }
        if (MainMenu* main = menu->_mainMenu.Get()) main->Refresh();
        PurchaseCoinsMenu* coins = menu->_purchaseCoinsMenu.Get();
        // With no coin shop to close, nothing else would give the buttons back.
        if (coins && coins->IsVisible()) coins->Hide([] { GameplayUI::IgnoreButtonCallbaks = false; });
        else GameplayUI::IgnoreButtonCallbaks = false;
      });
}

}  // namespace game
