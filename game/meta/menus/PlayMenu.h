#pragma once
// The pre-level popup: the level number, the win-streak progress (locked below level 23),
// two booster choices for the next level and a lives gate that opens the buy-lives popup
// when the player has none. It keeps its callbacks and listens to purchases from Show
// until accept or close. Nothing in the game opens it: the main menu starts levels itself.
#include <functional>

#include "game/core/IPurchases.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class MainMenu;
class PurchaseCoinsMenu;
class PurchaseLivesMenu;
class SingleBoosterWidget;
class WinStreakInfoMenu;

class PlayMenu : public platform::Component, public IPurchasesInAppEventsListener {
 public:
  static constexpr int MAX_WIN_STREAK = 3;
  static constexpr int WIN_STREAK_UNLOCK_LEVEL = 23;
  static constexpr int MAX_SHOWN_LEVEL = 9;

  platform::Ref<platform::SceneObject> _popup;
  platform::Ref<platform::ui::Text> _levelNumberLabel;
  platform::Ref<platform::ui::Button> _btnAccept;
  platform::Ref<platform::ui::Button> _btnClose;
  platform::Ref<SingleBoosterWidget> _booster1;
  platform::Ref<SingleBoosterWidget> _booster2;
  platform::Ref<platform::SceneObject> _winStreakUnlockedContent;
  platform::Ref<platform::ui::Button> _infoButton;
  platform::Ref<WinStreakInfoMenu> _winStreakInfoMenu;
  platform::Ref<platform::ui::Text> _currentWinStreakProgress;
  platform::Ref<platform::ui::Slider> _currentWinStreakSlider;
  float _winStreakProgressAnimationDuration = 0.2f;
  platform::Ref<platform::SceneObject> _winStreakLockedContent;
  platform::Ref<platform::ui::Text> _winStreackLockedLabel;
  platform::Ref<platform::SceneObject> _renderTextureCamera;
  platform::Ref<PurchaseLivesMenu> _purchaseLivesMenu;
  platform::Ref<PurchaseCoinsMenu> _purchaseCoinsMenu;
  platform::Ref<MainMenu> _mainMenu;

  // Either callback may be empty; without onContinue accept does nothing.
  void Show(std::function<void()> onContinue, std::function<void()> onClose);
  void Refresh();
  bool AnyBoosterUnlocked() const;
  void Hide() {}
  void OnContinue();
  void OnClose();
  bool IgnoresButtons() const { return _ignoreButtonCallback; }
  bool IsListening() const { return _purchaseEvents.Active(); }

  void OnPurchaseInAppStart(const InAppStaticModel& inAppModel) override;
  void OnPurchaseInAppCancel(const CallInApp* callInApp, const InAppStaticModel* inAppModel) override;
  void OnPurchaseInAppError(const CallInApp* callInApp, const InAppStaticModel* inAppModel) override;
  void OnPurchaseInAppUnknownError(const CallInApp* call, const InAppStaticModel* inAppModel) override;
  void OnPurchaseInAppSuccess(const CallInApp* callInApp, const InAppStaticModel* inAppModel) override;

  static void Describe(platform::serial::Fields<PlayMenu>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void StopListening() { _purchaseEvents.Dispose(); }

  bool _ignoreButtonCallback = true;
  std::function<void()> _callbackOnContinue;
  std::function<void()> _callbackOnClose;
  platform::Connection _purchaseEvents;
  platform::Connection _acceptClicked, _closeClicked, _infoClicked;
};

}  // namespace game
