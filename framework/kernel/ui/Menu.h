#pragma once
// The base of every framework screen and popup: a component on the root object of one
// screen, which also carries a canvas and a canvas group.
//
// Initialize once (it also applies the server's customization of the screen), then show
// and hide it tweened or at once. Show() and Hide() decide when they are called and
// change state when their sequence plays, so a caller can nest, append or wait for it:
//   hidden -> (Show plays) transitioning -> visible -> (Hide plays) transitioning -> hidden
// A show or hide that arrives during a transition, a show of a visible menu and a hide
// of a hidden one are ignored with a "#UI#" warning when their sequence plays. During a
// transition the canvas group is not interactable; a shown menu blocks raycasts, a
// hidden one lets them through. The instant forms skip the transition and leave the
// canvas group alone.
//
// Focus is separate from visibility: only a focused menu listens to its controls (its
// close button and what SubscribeToEventsInternal adds). The back button raises the
// close button's click (or the close request directly without one); the menu never
// hides itself on a close request: whoever listens to onCloseButtonClicked decides.
//
// Customization: each server variable named <menu object>.<child>[.<child>...]+<id>
// is handed to the ICustomizer bound under <id> in the injected container, with the
// object the path names.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/tween/Tween.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class Transform;
namespace di {
class Container;
}
namespace ui {
class Button;
class Canvas;
class CanvasGroup;
}  // namespace ui
}  // namespace platform

namespace framework {

class GameVariableModel;
class IGameDynamicModel;

// A server-driven restyler of one scene object.
class ICustomizer {
 public:
  virtual ~ICustomizer() = default;
  virtual void ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) = 0;
};

namespace Game::UI {

class Menu;
class UISystem;

// Raised with the menu; listeners run in the order they were added.
using MenuEvent = platform::ui::UiEvent<Menu&>;

class Menu : public platform::Component, public platform::di::IInjectable, public platform::di::IDisposable {
 public:
  MenuEvent onShow;                // a tweened show ended
  MenuEvent onHide;                // a tweened hide ended
  MenuEvent onCloseButtonClicked;  // a close request
  platform::Ref<platform::ui::Button> closeButton;

  static void Describe(platform::serial::Fields<Menu>& f);
  void Inject(platform::di::Container& container) override;

  void Initialize();
  void Dispose() override;
  void SubscribeToEvents();
  void UnSubscribeToEvents();
  void GainFocus();
  void LoseFocus();

  platform::tween::Sequence Show();
  platform::tween::Sequence Hide();
  void ShowInstantly();
  void HideInstantly();
  // Only while visible: VisibleElapsedTime, then TickInternal.
  void Tick(float deltaTime);

  virtual void OnAndroidBackButtonClicked();
  void OnCloseButtonClicked();

  // The screen's canvas takes the sorting layer and order; nested canvases and particle
  // effects below keep their offsets from it.
  void ChangeSortOrder(std::string_view layerName, int order);
  int SortingOrder() const;

  bool IsInitialized() const { return _isInitialized; }
  bool IsSubscribedToEvents() const { return _isSubscribedToEvents; }
  bool IsVisible() const { return _isVisible; }
  bool IsTransitioning() const { return _isTransitioning; }
  // A tweened show or hide was asked and has yet to start playing.
  bool HasPendingTransition() const { return _pendingTransitions > 0; }
  bool HasFocus() const { return _hasFocus; }
  float VisibleElapsedTime() const { return _visibleElapsedTime; }

  // For log lines: the object's name and the menu's type.
  std::string ToString() const;

 protected:
  virtual void InitializeInternal() = 0;
  virtual void DisposeInternal() = 0;
  virtual void SubscribeToEventsInternal() = 0;
  virtual void UnSubscribeToEventsInternal() = 0;
  // The show and hide animations; built when Show() or Hide() is called.
  virtual platform::tween::Sequence ShowInternal() = 0;
  virtual platform::tween::Sequence HideInternal() = 0;
  virtual void ShowInstantlyInternal() = 0;
  virtual void HideInstantlyInternal() = 0;
  virtual void PreShow() {}
  virtual void PostShow() {}
  virtual void PreHide() {}
  virtual void PostHide() {}
  virtual void TickInternal(float) {}
  virtual void GainFocusInternal() {}
  virtual void LoseFocusInternal() {}

  platform::ui::Canvas* GetCanvas() const;
  platform::ui::CanvasGroup* GetCanvasGroup() const;

 private:
  friend class UISystem;
  void TryCustomization();
  // A refused show or hide: the sequence only warns, with the object's name, when it plays.
  platform::tween::Sequence WarnOnPlay(platform::tween::Sequence sequence, const char* what);

  std::shared_ptr<IGameDynamicModel> _gameDynamicModel;
  platform::di::Container* _container = nullptr;
  platform::Ref<platform::ui::Canvas> _canvas;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  bool _isInitialized = false;
  bool _isSubscribedToEvents = false;
  bool _isVisible = false;
  bool _isTransitioning = false;
  bool _hasFocus = false;
  float _visibleElapsedTime = 0;
  platform::Connection _closeListener;
  int _pendingTransitions = 0;
  platform::Ref<platform::ui::Button> _subscribedButton;
};

}  // namespace Game::UI
}  // namespace framework
