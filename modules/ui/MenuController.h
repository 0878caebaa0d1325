#pragma once
// A menu's controller: gives the menu its id and back-key permission, owns its view,
// makes the view's model anew at every show and hands the view its listener (read from
// Listener at every use; the controller may hand itself).
//
// VIEW is a MenuView<MODEL, VIEW_LISTENER>; a host derives its concrete menus from this.
#include <string>
#include <type_traits>

#include "modules/ui/MenuInterfaces.h"
#include "modules/ui/MenuView.h"
#include "modules/ui/UILog.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace modules::ui {

template <class VIEW, class MODEL, class VIEW_LISTENER>
class MenuController : public platform::Component, public IMenuController, public IMenuViewEventsListener {
  static_assert(std::is_base_of_v<MenuView<MODEL, VIEW_LISTENER>, VIEW>,
                "a menu controller's view is a MenuView<MODEL, VIEW_LISTENER>");

 public:
  std::string _identifier;
  platform::Ref<VIEW> _view;
  bool _allowCloseByBackButton = false;

  static void Describe(platform::serial::Fields<MenuController>& f) {
    f("_identifier", &MenuController::_identifier)("_view", &MenuController::_view)(
        "_allowCloseByBackButton", &MenuController::_allowCloseByBackButton);
  }

  const std::string& Id() const final { return _identifier; }
  IMenuView* View() const final { return _view.Get(); }
  VIEW* CastedView() const { return _view.Get(); }
  bool AllowCloseByBackButton() const final { return _allowCloseByBackButton; }

  void Initialize() final {
    if (VIEW* view = _view.Get()) view->Initialize();
    else LogMissingReference(*this, "_view");
    InitializeInternal();
  }

  void Dispose() final {
    DisposeInternal();
    if (VIEW* view = _view.Get()) {
      view->RemoveListener(Listener());
      view->Dispose();
    }
  }

  platform::tween::Sequence ShowMenu() final { return Wrapped(true); }
  // Hands the view neither the listener nor a new model.
  void ShowMenuInstantly() final {
    PreShow();
    if (VIEW* view = _view.Get()) view->ShowInstantly();
    else LogMissingReference(*this, "_view");
    PostShow();
  }

  platform::tween::Sequence HideMenu() final { return Wrapped(false); }

  // Leaves the listener on the view.
  void HideMenuInstantly() final {
    PreHide();
    if (VIEW* view = _view.Get()) view->HideInstantly();
    else LogMissingReference(*this, "_view");
    PostHide();
  }

  void GainFocus() final {
    if (VIEW* view = _view.Get()) view->GainFocus();
  }
  void LoseFocus() final {
    if (VIEW* view = _view.Get()) view->LoseFocus();
  }
  void Tick(float deltaTime) final {
    if (VIEW* view = _view.Get()) view->Tick(deltaTime);
  }
  void SetViewActive(bool active) final {
    if (VIEW* view = _view.Get()) view->SetActive(active);
  }
  void ChangeSortOrder(std::string_view uiSortOrderLayer, int sortOrder) final {
    if (VIEW* view = _view.Get()) view->ChangeSortOrder(uiSortOrderLayer, sortOrder);
  }

  // The listener to hand to the view, read anew at every use.
  virtual VIEW_LISTENER* Listener() = 0;

 protected:
  virtual MODEL CreateModel() = 0;
  virtual void InitializeInternal() {}
  virtual void DisposeInternal() {}
  virtual void PreShow() {}
  virtual void PostShow() {}
  virtual void PreHide() {}
  virtual void PostHide() {}

 private:
  // The view's show or hide between the controller's own steps: before a show the view
  // gets the listener and a new model and redraws; before a hide it gives the listener back.
  platform::tween::Sequence Wrapped(bool show) {
    VIEW* view = _view.Get();
    if (!view) {
      LogMissingReference(*this, "_view");
      return platform::tween::NewSequence();
    }
    const platform::Ref<MenuController> self(this);
    platform::tween::Sequence s = platform::tween::NewSequence();
    s.AppendCallback([self, show] {
      MenuController* c = self.Get();
      VIEW* v = c ? c->_view.Get() : nullptr;
      if (!v) return;
      if (show) {
        v->SetListener(c->Listener());
        v->SetModel(c->CreateModel());
        v->Refresh();
        c->PreShow();
      } else {
        c->PreHide();
        v->RemoveListener(c->Listener());
      }
    });
    s.Append(show ? view->Show() : view->Hide());
    s.AppendCallback([self, show] {
      MenuController* c = self.Get();
      if (!c) return;
      if (show) c->PostShow();
      else c->PostHide();
    });
    return s;
  }
};

}  // namespace modules::ui
