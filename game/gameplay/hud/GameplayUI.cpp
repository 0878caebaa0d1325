/*
 * Prints coin balances from the shell's player record, fades the HUD, and turns the end panels'
 * answers into calls on the shell or the running level. ShowWin and ShowLose each raise a pending
 * flag that the panel's callback lowers, so a repeated answer does nothing. Purchase events hold a
 * static button flag up until the rewards have been given. Panels, services and the shell are
 * looked up at each use and may be absent, in which case the step is skipped or refused.
 */
#include "game/gameplay/hud/GameplayUI.h"

#include <algorithm>
#include <cstdio>

#include "game/core/ILevelStartRewards.h"
#include "game/core/ILives.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/BoosterBanner.h"
#include "game/gameplay/hud/LoseMenu.h"
#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "game/gameplay/hud/WinMenu.h"
#include "game/gameplay/services/AdsSystem.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/TemplateJson.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace game {

// The strings are the names content uses for these fields, so their spelling, odd or not, has to
// stay in step with the scenes.
void GameplayUI::Describe(platform::serial::Fields<GameplayUI>& f) {
  f("_coinsCounter", &GameplayUI::_coinsCounter);
  f("_coinTarget", &GameplayUI::_coinTarget);
  f("_winMenu", &GameplayUI::_winMenu);
  f("_loseMenu", &GameplayUI::_loseMenu);
  f("_inGameObjectivesContainer", &GameplayUI::_inGameObjectivesContainer);
  f("_gameeplayUICanvasGroup", &GameplayUI::_gameeplayUICanvasGroup);
  f("_addTimeBooster", &GameplayUI::_addTimeBooster, platform::serial::KeepWhenNull);
  f("_purchaseCoinsMenu", &GameplayUI::_purchaseCoinsMenu);
  f("_growUpTitle", &GameplayUI::_growUpTitle);
  f("_snakeRushTitle", &GameplayUI::_snakeRushTitle);
}

void GameplayUI::OnStart() {
  // The flag is static and outlives the scene. Clearing it here and in OnDestroyed keeps a
  // purchase cut short by a scene change from leaving the next HUD's buttons dead.
  IgnoreButtonCallbaks = false;
  if (IPurchasesEvents* purchases = IPurchasesEvents::Current()) {
    _purchaseEvents = purchases->AddInAppEventsListener(*this);
  }
}

void GameplayUI::OnDestroyed() {
  IgnoreButtonCallbaks = false;
  // The listener was registered by reference to this object, so the connection must end before the
  // object does.
  _purchaseEvents.Dispose();
}

bool GameplayUI::OnEvent(const std::string& name, const std::string&) {
  // The result says only that the event name was known: a retry refused for want of a life still
  // returns true.
  if (name == "RetryLevel") RetryLevel();
  else return false;
  return true;
}

void GameplayUI::FadeHud(float alpha) {
  platform::ui::CanvasGroup* group = _gameeplayUICanvasGroup.Get();
  if (!group) return;
  // A new fade replaces the running one; the fade dies with the group.
  platform::tween::KillTarget(*group);
  platform::ui::Fade(*group, alpha, 0.5f);
}

float GameplayUI::HudAlpha() const {
  const platform::ui::CanvasGroup* group = _gameeplayUICanvasGroup.Get();
  // Without a group nothing can be faded, so the HUD counts as fully visible.
  return group ? group->alpha : 1.0f;
}

bool GameplayUI::IsWinMenuShown() const { return _winMenu && _winMenu->IsShown(); }
bool GameplayUI::IsLoseMenuShown() const { return _loseMenu && _loseMenu->IsShown(); }
bool GameplayUI::IsRetryOffered() const { return _loseMenu && _loseMenu->IsRetryOffered(); }

// The lift adds 40 to the current position, so a second call on the same HUD would raise the
// container by 80 in all.
void GameplayUI::InitializeUI() {
  if (_winMenu) _winMenu->Initialize();
  if (_loseMenu) _loseMenu->Initialize();
  UpdatePendingCoins();
  // Lifted once per container: the level scene is loaded afresh for every level.
  if (platform::Transform* container = _inGameObjectivesContainer.Get()) {
    if (auto* rect = dynamic_cast<platform::ui::RectTransform*>(container))
      rect->SetAnchoredPosition(rect->AnchoredPosition() + platform::Vec2(0, 40));
    else
      container->SetLocalPosition(container->LocalPosition() + platform::Vec3(0, 40, 0));
  }
}

void GameplayUI::ShowCounter(int coins) {
  // In-level counters are plain integers.
  char text[16];
  // The longest int, -2147483648, takes 11 characters and the terminator, so 16 is enough.
  std::snprintf(text, sizeof text, "%d", coins);
  // The stored text starts empty, so the first value is written even when it is 0; after that an
  // unchanged value does not touch the label.
  if (_coinsCounterText == text) return;
  _coinsCounterText.assign(text);
  if (platform::ui::Text* label = _coinsCounter.Get()) label->SetText(_coinsCounterText);
}

void GameplayUI::UpdatePendingCoins() {
  if (GameSystem* shell = GameSystem::Instance()) ShowCounter(shell->PlayerModel.PendingCoins);
}

// Shares the label with UpdatePendingCoins, and the last call wins. The owned total is shown for
// the lose panel and after purchases, and ContinuePlayingLevel puts the pending count back.
void GameplayUI::UpdateCoins() {
  if (GameSystem* shell = GameSystem::Instance()) ShowCounter(shell->PlayerModel.Coins);
}

void GameplayUI::ShowGrowUp() {
  if (_growUpTitle) _growUpTitle->SetActive(true);
}

void GameplayUI::ShowSnakeRush() {
  if (_snakeRushTitle) _snakeRushTitle->SetActive(true);
}

// The banner of a booster unlocked at this level, when the HUD has the banner service.
platform::Routine GameplayUI::ShowBoosterBanner() {
  // Without the service the routine still waits one frame, so its caller awaits it in the same way
  // in both cases.
  if (BoosterBannersService* banners = BoosterBannersService::Instance())
    co_await banners->Show(GetBottomBoosters());
  else
    co_await platform::WaitNextFrame();
}

std::vector<const BoosterAsset*> GameplayUI::GetBottomBoosters() const {
  std::vector<SingleBoosterWidget*> widgets;
  Owner().GetComponentsInChildren(widgets);
  std::vector<const BoosterAsset*> boosters;
  for (const SingleBoosterWidget* widget : widgets)
    if (widget->IsActiveAndEnabled() && widget->BoosterAsset()) boosters.push_back(widget->BoosterAsset());
  return boosters;
}

void GameplayUI::ShowWin() {
  FadeHud(0);
  // Raised before Show, so that an answer given at once would still be accepted.
  _winPending = true;
  if (WinMenu* menu = _winMenu.Get()) menu->Show([this] { OnWinMenuContinue(); });
}

void GameplayUI::OnWinMenuContinue() {
  if (!_winPending) return;
  _winPending = false;
  GameSystem* shell = GameSystem::Instance();
  if (!shell) return;
  // Read before the ad and captured by value, so the choice below does not depend on what the
  // record holds when the ad ends.
  const int level = shell->PlayerModel.CurrentLevel;
  // The answer may come after this HUD is gone: it reaches only the game-wide shell.
  auto proceed = [level](bool) {
    GameSystem* s = GameSystem::Instance();
    if (!s) return;
    // With CurrentLevel at 1 the record is saved and play goes straight on; from 2 upwards the
    // player returns to the menu.
    if (level > 1) {
      s->GoToMenu();
    } else {
      s->RecordService().Save();
      s->PlayNextLevel();
    }
  };
  // The bool passed to proceed is ignored, so the game moves on whatever the ad's outcome.
  if (AdsSystem* ads = AdsSystem::Instance()) ads->TryShowInterstitial("LEVEL_COMPLETED", proceed);
  else proceed(false);
}

void GameplayUI::ShowLose(eLOSE_CAUSE cause) {
  FadeHud(0);
  UpdateCoins();
  // ContinuePlayingLevel reads the cause later to choose what the paid continue grants.
  _lastLostCause = cause;
  // One flag serves both callbacks, so whichever of close and pay comes first shuts out the other.
  _losePending = true;
  if (LoseMenu* menu = _loseMenu.Get())
    menu->Show([this] { OnCloseClicked(); }, [this] { OnPayToContinue(); }, LoseMenu::CanPay());
}

void GameplayUI::OnCloseClicked() {
  if (!_losePending) return;
  _losePending = false;
  if (GameSystem* shell = GameSystem::Instance()) shell->GoToMenu();
}

void GameplayUI::OnPayToContinue() {
  if (!_losePending) return;
  _losePending = false;
  ContinuePlayingLevel();
}

void GameplayUI::ContinuePlayingLevel() {
  FadeHud(1);
  GameplaySystem* run = GameplaySystem::Instance();
  if (run) run->ContinuePlayingLevel();
  UpdatePendingCoins();
  IPlayerController* player = run ? run->Player() : nullptr;
  // A run lost to time gets the add-time booster; another cause gets invulnerability instead. The
  // player is released in both cases, after the run has resumed.
  if (_lastLostCause == eLOSE_CAUSE::TIME_UP) {
    if (_addTimeBooster) _addTimeBooster->Controller().Use();
    if (player) player->SetStopped(false);
  } else if (player) {
    player->SetStopped(false);
    player->ActivateInvulnerability(5);
  }
}

bool GameplayUI::RetryLevel() {
  GameSystem* shell = GameSystem::Instance();
  if (!shell) return false;
  // Below this level a retry is free and the lives are not consulted. From it on, a missing lives
  // service refuses the retry just as an empty one does.
  if (shell->PlayerModel.CurrentLevel >= GameSystem::FIRST_LEVEL_WITH_LIFE_COST) {
    ILives* lives = ILives::Current();
    // Spending the life is the last test that can refuse, so nothing has changed on a refusal and
    // nothing after it fails.
    if (!lives || !lives->SpendLife()) return false;
  }
  FadeHud(1);
  if (GameplaySystem* run = GameplaySystem::Instance()) run->LoseItems();
  shell->RecordService().Change<ProgressSection>("level retried", [](ProgressSection& p) { p.CurrentWinStreak = 0; });
  shell->PlayNextLevel();
  return true;
}

std::vector<std::pair<std::string, int>> GameplayUI::GetItemsThatWillBeLost() const {
  std::vector<std::pair<std::string, int>> items;
  GameSystem* shell = GameSystem::Instance();
  if (!shell) return items;
  const PlayerModel& record = shell->PlayerModel;
  // Amounts of zero are left out: 30 pending coins, no stars and 2 railway items give COINS 30,
  // then EXPRESS_RAILWAY_ITEM 2.
  if (record.PendingCoins > 0) items.emplace_back("COINS", record.PendingCoins);
  if (GameplaySystem::LevelStarsAchieved > 0) items.emplace_back("STARS", GameplaySystem::LevelStarsAchieved);
  if (record.PendingExpressRailwayItems > 0) items.emplace_back("EXPRESS_RAILWAY_ITEM", record.PendingExpressRailwayItems);
  return items;
}

namespace {
// The id of the FixtureController on a template's root object, or empty.
std::string FixtureIdOf(const platform::Template& t) {
  return platform::ComponentSettingText(t.Json(), "FixtureController", "id");
}
}  // namespace

std::vector<std::pair<std::string, int>> GameplayUI::GetWinStreakRewardsThatWillBeLost() const {
  std::vector<std::pair<std::string, int>> items;
  ILevelStartRewards* rewards = ILevelStartRewards::Current();
  if (!rewards) return items;
  for (const std::shared_ptr<const platform::Template>& reward : rewards->GetWinStreakRewardsLostByLevelFailed()) {
    if (!reward) continue;
    std::string id = FixtureIdOf(*reward);
    if (id.empty()) continue;
    // Invariant rules: ASCII letters only, whatever the device's language.
    for (char& ch : id)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // A linear search keeps the order in which ids were first met. Ids "Bomb", "Magnet" and "bomb"
    // give BOMB 2, then MAGNET 1.
    auto at = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == id; });
    if (at == items.end()) items.emplace_back(std::move(id), 1);
    else ++at->second;
  }
  return items;
}

void GameplayUI::OnPurchaseInAppSuccess(const CallInApp*, const InAppStaticModel* inAppModel) {
  if (ICoinShop* shop = _purchaseCoinsMenu.Get(); shop && shop->IsVisible()) shop->Hide(nullptr);
  IPurchasesRewards* rewards = IPurchasesRewards::Current();
  // With nothing to give there is no reward callback to wait for, so the buttons are released at
  // once.
  if (!rewards || !inAppModel) {
    UpdateCoins();
    IgnoreButtonCallbaks = false;
    return;
  }
  // The rewards service outlives the level scene: its callbacks reach this HUD by handle.
  platform::Ref<GameplayUI> self(this);
  rewards->GiveInAppRewards(
      *inAppModel,
      [self] {
        if (GameplayUI* ui = self.Get()) ui->UpdateCoins();
      },
      [self] {
        GameplayUI* ui = self.Get();
        // If the HUD has gone, OnDestroyed has already cleared the flag, so nothing is left to
        // release.
        if (!ui) return;
        ui->UpdateCoins();
        ui->StartRoutine(ReleaseButtonsLater());
      });
}

// Static, touching only the static flag, so the suspended routine holds no pointer to the HUD.
platform::Routine GameplayUI::ReleaseButtonsLater() {
  co_await platform::WaitSeconds(1);
  IgnoreButtonCallbaks = false;
}

void DisableObjectOnEvent::Describe(platform::serial::Fields<DisableObjectOnEvent>& f) {
  f("_objectToDisable", &DisableObjectOnEvent::_objectToDisable);
}

void DisableObjectOnEvent::DoAction() {
  if (platform::SceneObject* target = _objectToDisable.Get()) target->SetActive(false);
  else Owner().SetActive(false);
}

bool DisableObjectOnEvent::OnEvent(const std::string& name, const std::string&) {
  if (name != "DoAction") return false;
  DoAction();
  return true;
}

}  // namespace game
