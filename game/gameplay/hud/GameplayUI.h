#pragma once
// The level's heads-up display controller: the coin counter, the titles, and the hinge
// between the level run and what follows a level. After a win the win panel leads to an
// interstitial offer and the menu; after a loss the lose panel offers a paid continue
// that resumes the level, or leads back to the menu.
#include <string>
#include <utility>
#include <vector>

#include "game/core/ILevelHud.h"
#include "game/core/IPurchases.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
class Transform;
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class WinMenu;
class LoseMenu;

class GameplayUI : public platform::Component, public ILevelHud, public IPurchasesInAppEventsListener {
 public:
  using eLOSE_CAUSE = game::eLOSE_CAUSE;

  // True while a store purchase is in progress; purchase buttons ignore clicks then.
  static inline bool IgnoreButtonCallbaks = false;

  platform::Ref<platform::ui::Text> _coinsCounter;
  platform::Ref<platform::Transform> _coinTarget;
  platform::Ref<WinMenu> _winMenu;
  platform::Ref<LoseMenu> _loseMenu;
  platform::Ref<platform::Transform> _inGameObjectivesContainer;
  platform::Ref<platform::ui::CanvasGroup> _gameeplayUICanvasGroup;
  platform::AssetRef<BoosterAsset> _addTimeBooster;
  platform::Ref<ICoinShop> _purchaseCoinsMenu;
  platform::Ref<platform::SceneObject> _growUpTitle;
  platform::Ref<platform::SceneObject> _snakeRushTitle;

  void InitializeUI() override;
  void UpdatePendingCoins() override;
  void UpdateCoins();
  void UpdateExpressRailwayCounter() override {}
  void ShowGrowUp() override;
  void ShowSnakeRush();
  platform::Routine ShowBoosterBanner() override;
  platform::Transform* TargetForCoins() const override { return _coinTarget.Get(); }
  void ShowWin() override;
  void ShowLose(eLOSE_CAUSE cause) override;
  // Restarts the level at the cost of a life; refused (false, nothing changed) when a
  // life is due and the scene's lives (LivesSystem.SpendLife) answer false.
  bool RetryLevel();
  std::vector<std::pair<std::string, int>> GetItemsThatWillBeLost() const;
  // The streak's rewards a loss forfeits, counted by their fixture id in upper case, in
  // the order first met; a reward that is no fixture is left out.
  std::vector<std::pair<std::string, int>> GetWinStreakRewardsThatWillBeLost() const;
  // The boosters of the HUD's active booster buttons, in hierarchy order.
  std::vector<const BoosterAsset*> GetBottomBoosters() const;

  // The panels' actions, run once a panel has hidden; each runs once per shown panel.
  void OnWinMenuContinue();
  void OnCloseClicked();
  void OnPayToContinue();

  // What the player sees.
  const std::string& CoinsCounterText() const { return _coinsCounterText; }
  float HudAlpha() const;
  bool IsWinMenuShown() const;
  bool IsLoseMenuShown() const;
  bool IsRetryOffered() const;
  eLOSE_CAUSE LastLostCause() const { return _lastLostCause; }

  void OnPurchaseInAppStart(const InAppStaticModel&) override { IgnoreButtonCallbaks = true; }
  void OnPurchaseInAppCancel(const CallInApp*, const InAppStaticModel*) override { IgnoreButtonCallbaks = false; }
  void OnPurchaseInAppError(const CallInApp*, const InAppStaticModel*) override { IgnoreButtonCallbaks = false; }
  void OnPurchaseInAppUnknownError(const CallInApp*, const InAppStaticModel*) override {
    IgnoreButtonCallbaks = false;
  }
  void OnPurchaseInAppSuccess(const CallInApp* callInApp, const InAppStaticModel* inAppModel) override;

  static void Describe(platform::serial::Fields<GameplayUI>& f);

 protected:
  void OnStart() override;
  void OnDestroyed() override;
  bool OnEvent(const std::string& name, const std::string& argument) override;

 private:
  void ContinuePlayingLevel();
  void FadeHud(float alpha);
  void ShowCounter(int coins);
  static platform::Routine ReleaseButtonsLater();

  eLOSE_CAUSE _lastLostCause = eLOSE_CAUSE::TIME_UP;
  std::string _coinsCounterText;
  bool _winPending = false;
  bool _losePending = false;
  platform::Connection _purchaseEvents;
};

// Switches an object off from an animation event or a button ("DoAction"): the given
// one, or its own object when none is set.
class DisableObjectOnEvent : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> _objectToDisable;
  void DoAction();
  static void Describe(platform::serial::Fields<DisableObjectOnEvent>& f);

 protected:
  bool OnEvent(const std::string& name, const std::string& argument) override;
};

}  // namespace game
