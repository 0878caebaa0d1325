#pragma once
// A menu's view: owns the menu's canvas (whose sorting it controls), its canvas group
// (the input and alpha switch) and its show and hide animation, or a 0.2 s fade of the
// group without one. Its object carries a canvas, a canvas group and a graphic
// raycaster; the ones content leaves out are added with the view.
//
// States: hidden, showing (transitioning, not yet visible), visible, hiding
// (transitioning, still visible). Show and Hide choose what their sequence does from
// the state at the call and change the state as it plays; a refused one only logs, when
// its sequence plays. Handlers are attached exactly while the view has focus.
#include <string>
#include <type_traits>

#include "modules/ui/MenuInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Canvas;
class CanvasGroup;
}  // namespace platform::ui

namespace modules::ui {

class UIVisibilityAnimationBase;

// What every view does, whatever its model and listener.
class MenuViewBase : public platform::Component, public IMenuView {
 public:
  static constexpr float DEFAULT_FADE_DURATION = 0.2f;

  platform::Ref<UIVisibilityAnimationBase> _visibilityAnimation;

  static void Describe(platform::serial::Fields<MenuViewBase>& f);

  int SortingOrder() const final;
  bool IsVisible() const final { return _isVisible; }
  bool IsTransitioning() const final { return _isTransitioning; }
  bool IsShowing() const final { return _isTransitioning && !_isVisible; }
  bool IsHiding() const final { return _isTransitioning && _isVisible; }
  bool IsInitialized() const { return _isInitialized; }
  bool IsSubscribedToEvents() const { return _isSubscribedToEvents; }
  bool HasFocus() const { return _hasFocus; }

  void Initialize() final;
  void Dispose() final;
  platform::tween::Sequence Show() final;
  platform::tween::Sequence Hide() final;
  void HideInstantly() final;
  void Tick(float deltaTime) final;
  void SetActive(bool value) final;
  // Sorts the canvas on that layer at that order; nested canvases and particle
  // renderers below keep their offsets from it.
  void ChangeSortOrder(std::string_view uiSortOrderLayer, int sortOrder) final;

  virtual void Refresh() {}

  void SubscribeToEvents();
  void UnSubscribeToEvents();
  void ShowInstantly();
  void GainFocus();
  void LoseFocus();

 protected:
  void OnCreated() override;

  float VisibleElapsedTime() const { return _visibleElapsedTime; }

  virtual void InitializeInternal() {}
  virtual void DisposeInternal() {}
  virtual void SubscribeToEventsInternal() {}
  virtual void UnSubscribeToEventsInternal() {}
  virtual void ShowInstantlyInternal();
  virtual void HideInstantlyInternal();
  virtual platform::tween::Sequence ShowInternal();
  virtual platform::tween::Sequence HideInternal();
  virtual void PreShow() {}
  virtual void PostShow() {}
  virtual void PreHide() {}
  virtual void PostHide() {}
  virtual void TickInternal(float /*deltaTime*/) {}
  virtual void GainFocusInternal() {}
  virtual void LoseFocusInternal() {}

  platform::Ref<platform::ui::Canvas> _canvas;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;

 private:
  void AddRequiredComponents();
  platform::tween::Sequence Transition(bool show);
  void BeginShow();
  void EndShow();
  void BeginHide();
  void EndHide();

  bool _isInitialized = false;
  bool _isSubscribedToEvents = false;
  bool _isVisible = false;
  bool _isTransitioning = false;
  bool _hasFocus = false;
  float _visibleElapsedTime = 0;
};

// LISTENER: the listener interface, an IMenuViewEventsListener; the view holds it by a
// handle, so a listener that dies reads as none. MODEL is stored by value.
template <class MODEL, class LISTENER>
class MenuView : public MenuViewBase {
  static_assert(std::is_base_of_v<IMenuViewEventsListener, LISTENER>,
                "a menu view's listener implements IMenuViewEventsListener");

 public:
  void SetListener(LISTENER* listener) {
    _listener.Reset(listener);
    SetListenerInternal(listener);
  }
  // Only when it is the stored listener.
  void RemoveListener(LISTENER* listener) {
    if (_listener.Get() == listener) _listener.Reset();
  }
  void SetModel(MODEL model) {
    _model = std::move(model);
    SetModelInternal(_model);
  }

 protected:
  virtual void SetModelInternal(const MODEL& /*model*/) {}
  virtual void SetListenerInternal(LISTENER* /*listener*/) {}

  platform::Ref<LISTENER> _listener;
  MODEL _model{};
};

}  // namespace modules::ui
