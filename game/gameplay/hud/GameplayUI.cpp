#include "game/gameplay/hud/GameplayUI.h"

#include <algorithm>

#include "game/gameplay/shell/AdsSystem.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/IPlayerController.h"
#include "game/meta/lives/LivesSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

void GameplayUI::Describe(platform::serial::Fields<GameplayUI>& f) {
  f("_coinTarget", &GameplayUI::_coinTarget);
  f("_inGameObjectivesContainer", &GameplayUI::_inGameObjectivesContainer);
  f("_addTimeBooster", &GameplayUI::_addTimeBooster, platform::serial::KeepWhenNull);
  f("_growUpTitle", &GameplayUI::_growUpTitle);
  f("_snakeRushTitle", &GameplayUI::_snakeRushTitle);
}

void GameplayUI::OnCreated() {
  _winCoins = std::make_unique<MenuRewardCoinsAnimator>(*this, _coinTarget.Get());
  _loseCoins = std::make_unique<MenuRewardCoinsAnimator>(*this, _coinTarget.Get());
}

void GameplayUI::OnStart() {
  IgnoreButtonCallbaks = false;
  if (PurchasesSystem* purchases = PurchasesSystem::Instance()) {
    purchases->AddInAppEventsListener(*this);
    _registered = true;
  }
}

void GameplayUI::OnDestroyed() {
  IgnoreButtonCallbaks = false;
  if (_registered)
    if (PurchasesSystem* purchases = PurchasesSystem::Instance()) purchases->RemoveInAppEventsListener(*this);
}

bool GameplayUI::OnEvent(const std::string& name, const std::string& argument) {
  if (name == "OnAnimationStateExit") OnAnimationStateExit(argument);
  else if (name == "OnWinContinueButton") OnWinContinueButton();
  else if (name == "OnLoseRetryButton") OnLoseRetryButton();
  else if (name == "OnLoseFinishButton") OnLoseFinishButton();
  else if (name == "OnLoseGoToMenuButton") OnLoseGoToMenuButton();
  else if (name == "OnWinMenuContinue") OnWinMenuContinue();
  else if (name == "OnCloseClicked") OnCloseClicked();
  else if (name == "OnPayToContinue") OnPayToContinue();
  else if (name == "RetryLevel") RetryLevel();
  else return false;
  return true;
}

void GameplayUI::FadeHud(float alpha) {
  // The HUD is the fade's target: a new fade replaces the running one, and the fade dies
  // with the HUD.
  platform::tween::KillTarget(*this);
  platform::tween::To([this] { return _hudAlpha; }, [this](float a) { _hudAlpha = a; }, alpha, 0.5f)
      .SetEase(platform::tween::Ease::Linear)
      .SetTarget(*this);
}

void GameplayUI::InitializeUI() {
  UpdatePendingCoins();
  // Lifted once per container: the level scene is loaded afresh for every level.
  if (platform::Transform* container = _inGameObjectivesContainer.Get())
    container->SetLocalPosition(container->LocalPosition() + platform::Vec3(0, 40, 0));
}

void GameplayUI::UpdatePendingCoins() {
  if (GameSystem* shell = GameSystem::Instance()) _coinsCounterText = std::to_string(shell->PlayerModel.PendingCoins);
}

void GameplayUI::UpdateCoins() {
  if (GameSystem* shell = GameSystem::Instance()) _coinsCounterText = std::to_string(shell->PlayerModel.Coins);
}

void GameplayUI::ShowGrowUp() {
  if (_growUpTitle) _growUpTitle->SetActive(true);
}

void GameplayUI::ShowSnakeRush() {
  if (_snakeRushTitle) _snakeRushTitle->SetActive(true);
}

platform::Routine GameplayUI::ShowBoosterBanner() { co_await platform::WaitNextFrame(); }

int GameplayUI::MovePendingCoinsToPurse() {
  GameSystem* shell = GameSystem::Instance();
  if (!shell) return 0;
  const int moved = shell->PlayerModel.PendingCoins;
  shell->PlayerModel.Coins += moved;
  shell->PlayerModel.PendingCoins = 0;
  UpdateCoins();
  return moved;
}

int GameplayUI::SnakeLevel() const {
  GameplaySystem* run = GameplaySystem::Instance();
  IPlayerController* player = run ? run->Player() : nullptr;
  return player ? std::max(0, player->CurrentLevel()) : 0;
}

int GameplayUI::ContinuePrice() const {
  GameSystem* shell = GameSystem::Instance();
  return shell ? shell->Prices().continueLevelCoinsCost : PricesDatabase().continueLevelCoinsCost;
}

bool GameplayUI::CanPayToContinue() const {
  GameSystem* shell = GameSystem::Instance();
  return shell && shell->PlayerModel.Coins >= ContinuePrice();
}

void GameplayUI::ShowWin() {
  FadeHud(0);
  _winMenuShown = true;
  const int moved = MovePendingCoinsToPurse();
  GameSystem* shell = GameSystem::Instance();
  _winCoins->Configure(SnakeLevel(), moved, shell ? shell->PlayerModel.Coins : 0);
}

void GameplayUI::OnAnimationStateExit(const std::string& state) {
  if (state == "show" && _winMenuShown) _winCoins->PlayFromStart();
}

void GameplayUI::OnWinContinueButton() {
  if (!_winMenuShown || _winCoins->TrySkipToEnd()) return;
  OnWinMenuContinue();
}

void GameplayUI::OnWinMenuContinue() {
  if (!_winMenuShown) return;
  _winMenuShown = false;
  GameSystem* shell = GameSystem::Instance();
  if (!shell) return;
  const int level = shell->PlayerModel.CurrentLevel;
  // The answer may come after this HUD is gone: it reaches only the game-wide shell.
  auto proceed = [level](bool) {
    GameSystem* s = GameSystem::Instance();
    if (!s) return;
    if (level > 1) {
      s->GoToMenu();
    } else {
      s->PlayerModel.Save();
      s->PlayNextLevel();
    }
  };
  if (AdsSystem* ads = AdsSystem::Instance()) ads->TryShowInterstitial("LEVEL_COMPLETED", proceed);
  else proceed(false);
}

void GameplayUI::ShowLose(eLOSE_CAUSE cause) {
  FadeHud(0);
  UpdateCoins();
  _lastLostCause = cause;
  _loseMenuShown = true;
  _loseFinishShown = false;
  _retryOffered = CanPayToContinue();
  if (!_retryOffered) OnLoseFinishButton();
}

void GameplayUI::OnLoseRetryButton() {
  if (!_loseMenuShown || _loseFinishShown || !CanPayToContinue()) return;
  GameSystem::Instance()->PlayerModel.Coins -= ContinuePrice();
  OnPayToContinue();
}

void GameplayUI::OnLoseFinishButton() {
  if (!_loseMenuShown || _loseFinishShown) return;
  _loseFinishShown = true;
  const int moved = MovePendingCoinsToPurse();
  GameSystem* shell = GameSystem::Instance();
  _loseCoins->Configure(SnakeLevel(), moved, shell ? shell->PlayerModel.Coins : 0);
  _loseCoins->PlayFromStart();
}

void GameplayUI::OnLoseGoToMenuButton() {
  if (!_loseMenuShown || _loseCoins->TrySkipToEnd()) return;
  OnCloseClicked();
}

void GameplayUI::OnCloseClicked() {
  if (!_loseMenuShown) return;
  _loseMenuShown = false;
  if (GameSystem* shell = GameSystem::Instance()) shell->GoToMenu();
}

void GameplayUI::OnPayToContinue() {
  if (!_loseMenuShown) return;
  _loseMenuShown = false;
  ContinuePlayingLevel();
}

void GameplayUI::ContinuePlayingLevel() {
  FadeHud(1);
  GameplaySystem* run = GameplaySystem::Instance();
  if (run) run->ContinuePlayingLevel();
  UpdatePendingCoins();
  IPlayerController* player = run ? run->Player() : nullptr;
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
  if (shell->PlayerModel.CurrentLevel >= GameSystem::FIRST_LEVEL_WITH_LIFE_COST) {
    LivesSystem* lives = LivesSystem::Instance();
    if (!lives || !lives->SpendLife()) return false;
  }
  FadeHud(1);
  if (GameplaySystem* run = GameplaySystem::Instance()) run->LoseItems();
  shell->PlayerModel.CurrentWinStreak = 0;
  shell->PlayNextLevel();
  return true;
}

std::vector<std::pair<std::string, int>> GameplayUI::GetItemsThatWillBeLost() const {
  std::vector<std::pair<std::string, int>> items;
  GameSystem* shell = GameSystem::Instance();
  if (!shell) return items;
  const PlayerModel& record = shell->PlayerModel;
  if (record.PendingCoins > 0) items.emplace_back("COINS", record.PendingCoins);
  if (GameplaySystem::LevelStarsAchieved > 0) items.emplace_back("STARS", GameplaySystem::LevelStarsAchieved);
  if (record.PendingExpressRailwayItems > 0) items.emplace_back("EXPRESS_RAILWAY_ITEM", record.PendingExpressRailwayItems);
  return items;
}

void GameplayUI::OnPurchaseInAppSuccess(const InAppStaticModel&) {
  // The rewards of a purchase come with the purchase rewards service.
  UpdateCoins();
  IgnoreButtonCallbaks = false;
}

}  // namespace game
