#pragma once
// The framework's screen manager: one main menu shown and hidden on its own, and above it
// a stack of popups of which only the top one has the focus and may close. Each pushed
// popup is drawn above the one before; touch input is locked (through the input filter)
// from a push or pop until its animation has played; the back key closes the top popup
// (while input is not locked, or a tutorial's filter names "BackButton"). Once at start
// the header and the popup area move for screens without a notch.
//
// The stack changes when ShowMenu or HideMenu is called; the visual steps run when the
// returned sequence plays, and refusals are logged then. The host calls Initialize once
// and Tick every frame.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/kernel/tasks/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/tween/Tween.h"

namespace platform::ui {
class RectTransform;
}

namespace framework {
class FilteredInputModule;
}

namespace framework::Game::UI {

class Menu;

class UISystem : public platform::Component, public platform::di::IInjectable {
 public:
  int32_t _menusInitialSortOrder = 100;
  platform::Ref<platform::ui::RectTransform> _uiContainer;
  platform::Ref<platform::ui::RectTransform> _menusContainer;
  platform::Ref<platform::ui::RectTransform> _topBarRect;
  platform::Ref<Menu> _mainMenu;
  // Injected; without a binding, the current event system's module when it is one.
  platform::Ref<FilteredInputModule> InputModule;

  static void Describe(platform::serial::Fields<UISystem>& f);
  void Inject(platform::di::Container& container) override;
  void InjectDependencies(FilteredInputModule* inputModule);

  void Initialize();
  void Dispose();
  void Tick(float deltaTime);

  void ShowMainMenu(std::function<void()> onFinished = {});
  void HideMainMenu(std::function<void()> onFinished = {});
  platform::tween::Sequence ShowMenu(Menu& menu);
  platform::tween::Sequence HideMenu(Menu& menu);
  void HideTopMostMenu();
  void OnMenuCloseButtonClicked(Menu& menu);

  Menu* TopMostMenu() const { return _topMostMenu.Get(); }
  size_t StackSize() const { return _menusStack.size(); }

  static bool HasNotch() { return IsEditorIphoneXResolution() || HasLargeSafeAreaAtTop(); }
  // More than 5 % of the screen's height is outside the safe area.
  static bool HasLargeSafeAreaAtTop();
  // In the editor only: a screen at least as tall as 1 / 0.4621 of its width.
  static bool IsEditorIphoneXResolution();
  static bool IsIphoneXResolution() { return IsEditorIphoneXResolution(); }
  static bool IsScreenIphoneXResolution();
  static float CalculateSafeResolutionVerticalDelta();
  static float CalculateSafeResolutionHorizontalDelta();

 protected:
  virtual void AdjustForNotch();
  virtual void InitializeInternal() {}
  virtual void DisposeInternal() {}
  virtual void TickInternal(float) {}
  virtual void OnMenuShowStarted(Menu&) {}
  virtual void OnMenuShowFinished(Menu&) {}
  virtual void OnMenuHideStarted(Menu&) {}
  virtual void OnMenuHideFinished(Menu&) {}

 private:
  struct Entry {
    platform::Ref<Menu> menu;
    platform::Connection closeListener;
  };
  bool OnStack(const Menu& menu) const;
  Entry* EntryOf(const Menu& menu);
  void Lock();
  void ClearFilter();
  // A push or pop has ended, played or not: its lock goes, and so do destroyed menus.
  void EndTransition();
  void DropDestroyedMenus();

  std::vector<Entry> _menusStack;  // top last
  platform::Ref<Menu> _topMostMenu;
};

// Initializes the UI system, then completes.
class TaskInitializeUi : public Task {
 public:
  platform::Ref<UISystem> _uiSystem;
  static void Describe(platform::serial::Fields<TaskInitializeUi>& f);

 protected:
  void DoStart() override;
};

// Binds the UI system from its field, and the four server-driven customizers by id
// ("ImageColor", "ImageSprite", "TMPText", "TMPColor"), each one shared instance.
class DIUIInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<UISystem> uiSystem;
  static void Describe(platform::serial::Fields<DIUIInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework::Game::UI
