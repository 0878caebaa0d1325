/*
 * Two records sit side by side here: the registry, which Initialize fills from the repository, and
 * the stack with its cached top. The overloads that take an id resolve it in the registry and pass
 * on to the overloads that take a menu. The back key, HideTopMostMenu and HideTo go through
 * HideMenu, so its checks and its pop apply to them too, while HideAll pops on its own. Menus are
 * held as Refs and tested for null at each use, above all in the sequence callbacks, which run
 * after the call has returned. Derived systems extend the flow through the protected hooks.
 */
#pragma once
// The module's menu stack: registers the host's menus, shows them on top of one another
// with rising canvas sort orders (101, 103, 105, ...), gives focus and ticks to the top
// menu only, closes menus strictly from the top (also on the back key, when the top menu
// and the host allow it), and locks the host's input filter while a show or hide runs.
//
// Structural changes (push, pop, the top-most menu, the focus loss of the menu below)
// happen at the call; activation, sort order, focus gain, the hooks and the unlock
// happen as the returned sequence plays. A refused operation returns a sequence that
// only logs the reason when it plays. Callers let these sequences run to their end.
//
// A host implements the two ports (UIPorts.h), binds them in the container that injects
// this component, and calls Initialize once, Tick each frame and Dispose at the end.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/ui/IUISystemBase.h"
#include "modules/ui/MenuInterfaces.h"
#include "modules/ui/UILog.h"
#include "modules/ui/UIPorts.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace modules::ui {

template <class MENU_CONTROLLER>
class IUISystem : public IUISystemBase {
 public:
  using IUISystemBase::FindController;
  using IUISystemBase::HideMenu;
  using IUISystemBase::ShowMenu;
  using Dictionary = std::map<std::string, platform::Ref<MENU_CONTROLLER>, std::less<>>;

  // The stacked menus, top first.
  virtual std::vector<MENU_CONTROLLER*> MenusInStack() const = 0;
  virtual const Dictionary& MenusDictionary() const = 0;
  virtual void HideTopMostMenu() = 0;
  virtual platform::tween::Sequence ShowMenu(MENU_CONTROLLER& menuController) = 0;
  virtual platform::tween::Sequence HideMenu(MENU_CONTROLLER& menuController) = 0;
  // Closes what lies above the given menu; the menu itself stays and gets the focus back.
  virtual platform::tween::Sequence HideTo(MENU_CONTROLLER& menuController) = 0;
  virtual platform::tween::Sequence HideTo(std::string_view menuIdentifier) = 0;
  // In both calls the flag means that the camera is switched along with the UI: EnableUI(true)
  // turns the camera on, DisableUI(true) turns it off.
  virtual void EnableUI(bool disableCamera) = 0;
  virtual void DisableUI(bool disableCamera) = 0;
  virtual platform::tween::Sequence HideAll(bool instantly) = 0;

  // The first registered controller, in registration order, that is a CASTED_MENU_CONTROLLER.
  template <class CASTED_MENU_CONTROLLER>
  CASTED_MENU_CONTROLLER* FindController() const {
    for (MENU_CONTROLLER* c : RegisteredControllers())
      if (auto* casted = dynamic_cast<CASTED_MENU_CONTROLLER*>(c)) return casted;
    return nullptr;
  }

 protected:
  // Kept apart from MenusDictionary because the map is sorted by id: menus registered as "Z", "A"
  // come back in that order here, but as "A", "Z" from the map.
  virtual std::vector<MENU_CONTROLLER*> RegisteredControllers() const = 0;
};

template <class MENU_CONTROLLER>
class UISystem : public platform::Component, public IUISystem<MENU_CONTROLLER>, public platform::di::IInjectable {
  static_assert(std::is_base_of_v<IMenuController, MENU_CONTROLLER>, "the stack holds IMenuController menus");

 public:
  using Sequence = platform::tween::Sequence;
  using typename IUISystem<MENU_CONTROLLER>::Dictionary;
  using IUISystem<MENU_CONTROLLER>::FindController;

  static constexpr const char* UI_SORTING_LAYER = "UI";

  // Set by content.
  int _menusInitialSortOrder = 101;
  // SwitchUI activates and deactivates the object that owns this rect, and with it everything
  // below.
  platform::Ref<platform::ui::RectTransform> _uiContainer;
  // Read only for its world camera.
  platform::Ref<platform::ui::Canvas> _mainCanvas;
  platform::Ref<platform::ui::RectTransform> _menusContainer;  // where the menus lie; not read here

  static void Describe(platform::serial::Fields<UISystem>& f) {
    f("_menusInitialSortOrder", &UISystem::_menusInitialSortOrder)("_uiContainer", &UISystem::_uiContainer)(
        "_mainCanvas", &UISystem::_mainCanvas)("_menusContainer", &UISystem::_menusContainer);
  }

  // A port that does not resolve is not an error yet; Initialize checks both and throws.
  void Inject(platform::di::Container& container) override {
    _filterInputService = container.TryResolve<IFilterInputService>();
    _menuControllerRepository = container.TryResolve<IMenuControllerRepository<MENU_CONTROLLER>>();
  }

  // ---- IUISystemBase ----
  platform::Camera* UICamera() const final {
    const platform::ui::Canvas* canvas = _mainCanvas.Get();
    return canvas ? canvas->worldCamera.Get() : nullptr;
  }
  platform::ui::RectTransform* UIContainer() const final { return _uiContainer.Get(); }

  void Initialize() final {
    // ShowMenu and HideMenu use the filter without a null check, so a missing port has to stop the
    // start here.
    if (!_menuControllerRepository || !_filterInputService)
      throw platform::MisuseError("UISystem on '" + Owner().Name() +
                                  "': IFilterInputService and IMenuControllerRepository must be injected before "
                                  "Initialize");
    // A second Initialize must begin with an empty registry, or each menu would be reported as a
    // duplicate of itself.
    ClearState();
    // The layer every shown menu sorts on; a project that lists its layers may not have it.
    platform::ui::Canvas::AddSortingLayer(UI_SORTING_LAYER);
    for (MENU_CONTROLLER* controller : _menuControllerRepository->GetMenuControllers()) {
      if (!controller) continue;
      controller->SetViewActive(false);
      controller->Initialize();
      const std::string& id = controller->Id();
      // The first controller with an id keeps it. A later one has been initialized and still goes
      // through InitializeMenuInternal, but enters neither container, so neither an id lookup nor
      // FindController returns it.
      if (_menusDictionary.count(id)) {
        platform::Log::Error("#UI# Tried to add menu with id already existing " + id);
      } else {
        _menusDictionary.emplace(id, platform::Ref<MENU_CONTROLLER>(controller));
        _registered.emplace_back(controller);
      }
      InitializeMenuInternal(*controller);
    }
    InitializeInternal();
    // Set last: on a first start, a ShowMenu(menu) made from one of the hooks above still throws
    // MisuseError.
    _initialized = true;
  }

  void Dispose() final {
    for (const platform::Ref<MENU_CONTROLLER>& ref : _registered) {
      if (MENU_CONTROLLER* controller = ref.Get()) {
        controller->Dispose();
        DisposeMenuInternal(*controller);
      }
    }
    // Runs before the state is cleared, so a derived class can still read the stack and the
    // registry here.
    DisposeInternal();
    ClearState();
    _initialized = false;
  }

  // An id that is not registered gives an empty sequence and no log line. The registry is empty
  // before Initialize, so a call by id then returns the same empty sequence, where the overload
  // taking a menu throws.
  Sequence ShowMenu(std::string_view menuIdentifier) final {
    MENU_CONTROLLER* controller = Lookup(menuIdentifier);
    return controller ? ShowMenu(*controller) : platform::tween::NewSequence();
  }
  Sequence HideMenu(std::string_view menuIdentifier) final {
    MENU_CONTROLLER* controller = Lookup(menuIdentifier);
    return controller ? HideMenu(*controller) : platform::tween::NewSequence();
  }

  // The back key comes first and the top is read again afterwards. With B over A, a back press
  // pops B inside HideMenu, and A, now on top, gets this frame's tick.
  void Tick(float deltaTime) final {
    if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current();
        events && events->BackPressedThisFrame() && _filterInputService && _filterInputService->IsBackButtonAllowed()) {
      if (MENU_CONTROLLER* top = _topMostMenu.Get(); top && top->AllowCloseByBackButton()) HideTopMostMenu();
    }
    if (MENU_CONTROLLER* top = _topMostMenu.Get()) top->Tick(deltaTime);
    TickInternal(deltaTime);
  }

  // ---- IUISystem ----
  std::vector<MENU_CONTROLLER*> MenusInStack() const final {
    std::vector<MENU_CONTROLLER*> menus;
    // The stack is stored bottom first, so it is walked backwards: stored A, B, C gives C, B, A.
    // Refs that yield nothing are skipped, so the result can be shorter than the stack.
    for (auto it = _menusStack.rbegin(); it != _menusStack.rend(); ++it)
      if (MENU_CONTROLLER* c = it->Get()) menus.push_back(c);
    return menus;
  }
  const Dictionary& MenusDictionary() const final { return _menusDictionary; }
  MENU_CONTROLLER* TopMostMenu() const { return _topMostMenu.Get(); }

  // Not final, unlike HideMenu: an override also changes what the back key does, since Tick calls
  // this. The sequence is dropped on purpose; it plays without a holder.
  void HideTopMostMenu() override {
    if (MENU_CONTROLLER* top = _topMostMenu.Get()) HideMenu(*top);
  }

  Sequence ShowMenu(MENU_CONTROLLER& menu) final {
    RequireInitialized("ShowMenu");
    Sequence s = platform::tween::NewSequence();
    const std::string text = MenuText(menu);
    IMenuView* view = menu.View();
    // Logged at once, unlike the refusals below, which log when their sequence plays.
    if (!view) {
      platform::Log::Error("#UI# Menu " + text + " has no view. It can't be shown.");
      return s;
    }
    // The visibility test also catches a menu that was shown without going through the stack.
    if (InStack(menu) || view->IsVisible()) {
      return Report(platform::LogLevel::Info,
                    "#UI# Menu " + text + " is already somewhere in the menus stack. It can't be shown again.");
    }
    // HideMenu takes a menu off the stack at the call, so while its hide still runs InStack is
    // false and only the checks on the view can refuse a new show.
    if (view->IsTransitioning()) {
      return Report(platform::LogLevel::Info, "#UI# Menu " + text +
                                                  " is transitioning. The show commands will be ignored to not break "
                                                  "the animations.");
    }
    // An empty stack starts at the initial order, otherwise the new menu goes two above the
    // current top: 101, then 103, then 105. Once the menu at 103 is closed, the next show reads
    // 101 from the new top and gets 103 again.
    int sortOrder = _menusInitialSortOrder;
    if (MENU_CONTROLLER* top = _topMostMenu.Get()) {
      if (IMenuView* topView = top->View()) sortOrder = topView->SortingOrder() + 2;
      top->LoseFocus();
    }
    // The last stack entry and _topMostMenu must change together; PopTop does the same on the way
    // down.
    _menusStack.emplace_back(&menu);
    _topMostMenu.Reset(&menu);
    platform::Log::Info("#UI# Added menu " + text + " into the menus stack.");
    // Taken at the call, so input is filtered before the first animated frame. The one matching
    // Unlock sits in the last callback, so a sequence killed halfway would leave the lock held.
    _filterInputService->Lock();

    // The callbacks outlive this call, so they hold Refs to the system and the menu and test them,
    // but share ownership of the filter, which must still be there for the Unlock.
    const platform::Ref<UISystem> self(this);
    const platform::Ref<MENU_CONTROLLER> ref(&menu);
    const std::shared_ptr<IFilterInputService> filter = _filterInputService;
    s.AppendCallback([self, ref, sortOrder] {
      MENU_CONTROLLER* c = ref.Get();
      if (!c) return;
      c->SetViewActive(true);
      c->ChangeSortOrder(UI_SORTING_LAYER, sortOrder);
      if (UISystem* system = self.Get()) system->OnMenuShowStarted(*c);
    });
    // The menu builds its sequence right here, before the callback above has activated the view;
    // only the playing waits for that callback.
    s.Append(menu.ShowMenu());
    // Unlock stands outside the null checks: the lock is released even if the menu or this system
    // is gone by then.
    s.AppendCallback([self, ref, filter] {
      MENU_CONTROLLER* c = ref.Get();
      if (c) c->GainFocus();
      filter->Unlock();
      if (UISystem* system = self.Get(); system && c) system->OnMenuShowFinished(*c);
    });
    return s;
  }

  Sequence HideMenu(MENU_CONTROLLER& menu) final {
    RequireInitialized("HideMenu");
    const std::string text = MenuText(menu);
    if (!InStack(menu)) {
      return Report(platform::LogLevel::Error,
                    "#UI# Menu " + text + " is not on the menus stack. Ignoring the hide command.");
    }
    // Tested before the top-most check, so a top menu that is still showing is refused too.
    if (IMenuView* view = menu.View(); view && view->IsTransitioning()) {
      return Report(platform::LogLevel::Error, "#UI# Menu " + text +
                                                   " is transitioning. Ignoring hide command to avoid breaking the "
                                                   "animations.");
    }
    // PopTop removes whatever is last, without being told which menu. This check guarantees that
    // it is the one being hidden.
    if (_topMostMenu.Get() != &menu) {
      return Report(platform::LogLevel::Error, "#UI# Menu " + text +
                                                   " is not the top most menu. Ignoring hide command. You should "
                                                   "close menus in order from top to bottom.");
    }
    _filterInputService->Lock();
    PopTop();
    platform::Log::Info("#UI# Removed menu " + text + " from the menus stack");
    // Read after the pop: this is the menu that was directly below, or null when the stack is now
    // empty.
    MENU_CONTROLLER* previous = _topMostMenu.Get();

    const platform::Ref<UISystem> self(this);
    const platform::Ref<MENU_CONTROLLER> ref(&menu);
    const std::shared_ptr<IFilterInputService> filter = _filterInputService;
    Sequence s = platform::tween::NewSequence();
    s.AppendCallback([self, ref] {
      MENU_CONTROLLER* c = ref.Get();
      if (!c) return;
      c->LoseFocus();
      if (UISystem* system = self.Get()) system->OnMenuHideStarted(*c);
    });
    s.Append(menu.HideMenu());
    s.AppendCallback([self, ref, filter] {
      MENU_CONTROLLER* c = ref.Get();
      // The finish hook runs before the view is deactivated, so it can still work with an active
      // view.
      if (UISystem* system = self.Get(); system && c) system->OnMenuHideFinished(*c);
      if (c) c->SetViewActive(false);
      filter->Unlock();
    });
    // Comes after the hide and the unlock, so the menu below has no focus while the one above is
    // still animating out.
    if (previous) {
      const platform::Ref<MENU_CONTROLLER> below(previous);
      s.AppendCallback([below] {
        if (MENU_CONTROLLER* c = below.Get()) c->GainFocus();
      });
    }
    return s;
  }

  Sequence HideTo(MENU_CONTROLLER& menu) final {
    RequireInitialized("HideTo");
    Sequence s = platform::tween::NewSequence();
    if (!InStack(menu)) return s;
    // Each hide runs now, with its checks, and pops the real stack.
    const std::vector<MENU_CONTROLLER*> fromTop = MenusInStack();
    // MenusInStack returned a copy, so the pops made by HideMenu do not disturb this loop. If one
    // hide is refused, its menu stays on top and the hides after it are refused as well.
    for (MENU_CONTROLLER* c : fromTop) {
      if (c == &menu) break;
      // With C, B, A and HideTo(A), both locks are taken now and released one at a time as each
      // hide ends. B gains focus at the end of C's hide and loses it as its own begins; A gains it
      // last.
      s.Append(HideMenu(*c));
    }
    return s;
  }

  Sequence HideTo(std::string_view menuIdentifier) final {
    MENU_CONTROLLER* controller = Lookup(menuIdentifier);
    return controller ? HideTo(*controller) : platform::tween::NewSequence();
  }

  void EnableUI(bool disableCamera) final { SwitchUI(true, disableCamera); }
  void DisableUI(bool disableCamera) final { SwitchUI(false, disableCamera); }

  // No input lock, no focus change, no hooks; the pops happen as the sequence plays.
  Sequence HideAll(bool instantly) final {
    RequireInitialized("HideAll");
    Sequence s = platform::tween::NewSequence();
    const platform::Ref<UISystem> self(this);
    for (MENU_CONTROLLER* c : MenusInStack()) {
      // Stops instead of skipping: a transitioning menu stays, and so do the menus below it, which
      // keeps the stack in order.
      if (IMenuView* view = c->View(); view && view->IsTransitioning()) break;
      // Each callback pops whatever is on top when it plays, so there is exactly one for each menu
      // queued here.
      s.AppendCallback([self] {
        if (UISystem* system = self.Get()) system->PopTop();
      });
      // The instant form consists of callbacks alone and takes no tween time. The animated form
      // plays the hides one after another and does not deactivate the views.
      if (instantly) {
        const platform::Ref<MENU_CONTROLLER> ref(c);
        s.AppendCallback([ref] {
          if (MENU_CONTROLLER* m = ref.Get()) m->HideMenuInstantly();
        });
      } else {
        s.Append(c->HideMenu());
      }
    }
    return s;
  }

 protected:
  virtual void InitializeInternal() {}
  virtual void DisposeInternal() {}
  // Runs on each Tick after the top menu's own, also while the stack is empty.
  virtual void TickInternal(float /*deltaTime*/) {}
  // The four show and hide hooks run from sequence callbacks, not at the call, and are skipped
  // when the menu or this system no longer exists.
  virtual void OnMenuShowStarted(MENU_CONTROLLER& /*menu*/) {}
  virtual void OnMenuShowFinished(MENU_CONTROLLER& /*menu*/) {}
  virtual void OnMenuHideStarted(MENU_CONTROLLER& /*menu*/) {}
  virtual void OnMenuHideFinished(MENU_CONTROLLER& /*menu*/) {}
  virtual void InitializeMenuInternal(MENU_CONTROLLER& /*menu*/) {}
  virtual void DisposeMenuInternal(MENU_CONTROLLER& /*menu*/) {}

  IMenuController* FindRegisteredController(std::string_view id) const final { return Lookup(id); }
  std::vector<MENU_CONTROLLER*> RegisteredControllers() const final {
    std::vector<MENU_CONTROLLER*> all;
    for (const platform::Ref<MENU_CONTROLLER>& ref : _registered)
      if (MENU_CONTROLLER* c = ref.Get()) all.push_back(c);
    return all;
  }

  std::shared_ptr<IFilterInputService> _filterInputService;
  std::shared_ptr<IMenuControllerRepository<MENU_CONTROLLER>> _menuControllerRepository;

 private:
  // A menu that is a component is named by its component text, which tells more in a log than the
  // id; other menus fall back to the id.
  static std::string MenuText(MENU_CONTROLLER& menu) {
    if (const auto* component = dynamic_cast<const platform::Component*>(&menu)) return ComponentText(*component);
    return menu.Id();
  }

  // Builds a refusal: the line moves into the callback, because it is written only when the
  // sequence plays, after the caller's strings are gone.
  static Sequence Report(platform::LogLevel level, std::string line) {
    Sequence s = platform::tween::NewSequence();
    s.AppendCallback([level, line = std::move(line)] { platform::Log::Write(level, line); });
    return s;
  }

  // Calling too early is a mistake in the calling code, so it throws, where a refused show or hide
  // only logs.
  void RequireInitialized(const char* operation) const {
    if (!_initialized)
      throw platform::MisuseError(std::string("UISystem.") + operation + " on '" + Owner().Name() +
                                  "' before Initialize");
  }

  // Null means either an unknown id or a registered controller that its Ref no longer yields. The
  // map's transparent comparator lets find take the view without building a string.
  MENU_CONTROLLER* Lookup(std::string_view id) const {
    auto it = _menusDictionary.find(id);
    return it == _menusDictionary.end() ? nullptr : it->second.Get();
  }

  // Compares objects, not ids: a second menu with the same id does not count as stacked.
  bool InStack(const MENU_CONTROLLER& menu) const {
    return std::any_of(_menusStack.begin(), _menusStack.end(),
                       [&](const platform::Ref<MENU_CONTROLLER>& r) { return r.Get() == &menu; });
  }

  // Harmless on an empty stack, where the top simply stays null.
  void PopTop() {
    if (!_menusStack.empty()) _menusStack.pop_back();
    _topMostMenu.Reset(_menusStack.empty() ? nullptr : _menusStack.back().Get());
  }

  // The container's object is activated or deactivated, while the camera component is only enabled
  // or disabled. A missing container or camera is passed over.
  void SwitchUI(bool on, bool camera) {
    if (platform::ui::RectTransform* container = _uiContainer.Get()) container->Owner().SetActive(on);
    if (platform::Camera* c = camera ? UICamera() : nullptr) c->SetEnabled(on);
  }

  // Only forgets the menus; nothing is called on them, so Dispose has to reach the controllers
  // first.
  void ClearState() {
    _menusStack.clear();
    _menusDictionary.clear();
    _registered.clear();
    _topMostMenu.Reset();
  }

  std::vector<platform::Ref<MENU_CONTROLLER>> _menusStack;  // bottom first
  // Mirrors the last entry of _menusStack, null when that is empty.
  platform::Ref<MENU_CONTROLLER> _topMostMenu;
  Dictionary _menusDictionary;
  std::vector<platform::Ref<MENU_CONTROLLER>> _registered;  // registration order
  bool _initialized = false;
};

}  // namespace modules::ui
