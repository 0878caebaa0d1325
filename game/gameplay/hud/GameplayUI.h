#pragma once
// The level's heads-up display controller: the coin counter, the titles, and the hinge
// between the level run and what follows a level (the win and lose panels). Until the
// panels exist their state is kept here: which panel is up and what it offers; the panel
// buttons call OnWinMenuContinue, OnCloseClicked and OnPayToContinue.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/hud/MenuRewardCoinsAnimator.h"
#include "game/meta/purchases/PurchasesSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class GameplayUI : public platform::Component, public IPurchasesInAppEventsListener {
 public:
  enum class eLOSE_CAUSE : int { TIME_UP = 0, EXPLOSION = 1, COLLISION_WAGON = 2 };

  // True while a store purchase is in progress; purchase buttons ignore clicks then.
  static inline bool IgnoreButtonCallbaks = false;

  platform::Ref<platform::Transform> _coinTarget;
  platform::Ref<platform::Transform> _inGameObjectivesContainer;
  platform::AssetRef<BoosterAsset> _addTimeBooster;
  platform::Ref<platform::SceneObject> _growUpTitle;
  platform::Ref<platform::SceneObject> _snakeRushTitle;

  void InitializeUI();
  void UpdatePendingCoins();
  void UpdateCoins();
  void UpdateExpressRailwayCounter() {}
  void ShowGrowUp();
  void ShowSnakeRush();
  platform::Routine ShowBoosterBanner();
  platform::Transform* TargetForCoins() const { return _coinTarget.Get(); }
  void ShowWin();
  void ShowLose(eLOSE_CAUSE cause);
  // Restarts the level at the cost of a life; refused (false, nothing changed) when a
  // life is due and LivesSystem.SpendLife answers false.
  bool RetryLevel();
  std::vector<std::pair<std::string, int>> GetItemsThatWillBeLost() const;

  // The panels' actions: what runs once a panel has hidden.
  void OnWinMenuContinue();
  void OnCloseClicked();
  void OnPayToContinue();

  // The panels' own controls. The win panel's count-out starts when its "show" state
  // ends; continue first skips a running count-out, then leaves.
  void OnAnimationStateExit(const std::string& state);
  void OnWinContinueButton();
  // The lose panel: pay and continue (refused when the purse is short), decline (the
  // finish view and its count-out), and the way back (skips a running count-out first).
  void OnLoseRetryButton();
  void OnLoseFinishButton();
  void OnLoseGoToMenuButton();
  bool IsLoseFinishShown() const { return _loseFinishShown; }
  bool CanPayToContinue() const;
  int ContinuePrice() const;
  const MenuRewardCoinsAnimator& WinCoins() const { return *_winCoins; }
  const MenuRewardCoinsAnimator& LoseCoins() const { return *_loseCoins; }

  // What the player would see.
  const std::string& CoinsCounterText() const { return _coinsCounterText; }
  float HudAlpha() const { return _hudAlpha; }
  bool IsWinMenuShown() const { return _winMenuShown; }
  bool IsLoseMenuShown() const { return _loseMenuShown; }
  bool IsRetryOffered() const { return _retryOffered; }
  eLOSE_CAUSE LastLostCause() const { return _lastLostCause; }

  void OnPurchaseInAppStart(const InAppStaticModel&) override { IgnoreButtonCallbaks = true; }
  void OnPurchaseInAppCancel(const InAppStaticModel&) override { IgnoreButtonCallbaks = false; }
  void OnPurchaseInAppError(const InAppStaticModel&) override { IgnoreButtonCallbaks = false; }
  void OnPurchaseInAppUnknownError(const InAppStaticModel&) override { IgnoreButtonCallbaks = false; }
  void OnPurchaseInAppSuccess(const InAppStaticModel&) override;

  static void Describe(platform::serial::Fields<GameplayUI>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;
  bool OnEvent(const std::string& name, const std::string& argument) override;

 private:
  void ContinuePlayingLevel();
  void FadeHud(float alpha);
  int MovePendingCoinsToPurse();
  int SnakeLevel() const;

  eLOSE_CAUSE _lastLostCause = eLOSE_CAUSE::TIME_UP;
  std::string _coinsCounterText;
  float _hudAlpha = 1;
  bool _winMenuShown = false;
  bool _loseMenuShown = false;
  bool _retryOffered = false;
  bool _loseFinishShown = false;
  std::unique_ptr<MenuRewardCoinsAnimator> _winCoins;
  std::unique_ptr<MenuRewardCoinsAnimator> _loseCoins;
  bool _registered = false;
  platform::RoutineHandle _fade;
};

}  // namespace game
