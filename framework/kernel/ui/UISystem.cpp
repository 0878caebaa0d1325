/*
 * Keeps a stack of menus beside one separate main menu, and fits their containers to the screen.
 * ShowMenu and HideMenu change the stack and lock input as soon as they are called, but return a
 * sequence for the visible part; its callbacks move focus, call the hooks and clear the input
 * filter. The last stack entry and _topMostMenu name the same menu, and only that one can be
 * hidden. Tick and both transitions first drop menus that were destroyed. The classes at the end
 * start the system as a task and bind it for injection.
 */
#include "framework/kernel/ui/UISystem.h"

#include <algorithm>
#include <memory>

#include "framework/kernel/ui/Customizers.h"
#include "framework/kernel/ui/FilteredInputModule.h"
#include "framework/kernel/ui/Menu.h"
#include "framework/kernel/ui/TextHelpers.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/system/Application.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace framework::Game::UI {

using platform::Log;
using platform::Ref;
using platform::Vec2;
using platform::tween::Sequence;

namespace {

constexpr float IPHONE_X_ASPECT = 0.4621f;
constexpr const char* BACK_BUTTON = "BackButton";

// Stands in for a refused transition: the caller still gets a sequence to append or wait on, and
// the line is logged when it plays.
Sequence LogOnPlay(std::string line, bool error) {
  Sequence s = platform::tween::NewSequence();
  s.AppendCallback([line = std::move(line), error] {
    if (error) Log::Error(line);
    else Log::Info(line);
  });
  return s;
}

}  // namespace

void UISystem::Describe(platform::serial::Fields<UISystem>& f) {
  f("_menusInitialSortOrder", &UISystem::_menusInitialSortOrder)("_uiContainer", &UISystem::_uiContainer)(
      "_menusContainer", &UISystem::_menusContainer)("_topBarRect", &UISystem::_topBarRect)(
      "_mainMenu", &UISystem::_mainMenu);
}

void UISystem::Inject(platform::di::Container& container) {
  // A container without the module is no error here, as Initialize then looks for it on the
  // current event system.
  if (auto module = container.TryResolve<FilteredInputModule>()) InjectDependencies(module.get());
}

void UISystem::InjectDependencies(FilteredInputModule* inputModule) { InputModule.Reset(inputModule); }

void UISystem::Initialize() {
  // An injected module wins over the one found here. The cast gives null for an input module of
  // another kind, and the system then runs without locking.
  if (!InputModule.Get())
    if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current())
      InputModule.Reset(dynamic_cast<FilteredInputModule*>(events->CurrentInputModule()));
  if (!InputModule.Get()) Log::Error("#UI# The UI system has no FilteredInputModule: popups will not lock input");
  _menusStack.clear();
  _topMostMenu.Reset();
  AdjustForNotch();
  InitializeInternal();
  if (Menu* main = _mainMenu.Get()) {
    main->Initialize();
    // The main menu is initialized and then hidden at once, so it stays out of sight until
    // ShowMainMenu.
    main->HideInstantly();
  }
}

void UISystem::Dispose() {
  // Runs before the stack is emptied, so a derived class can still reach the open menus.
  DisposeInternal();
  _topMostMenu.Reset();
  _menusStack.clear();
}

void UISystem::Tick(float deltaTime) {
  // Must come first, so that the back key below goes to a living menu and not to a destroyed top.
  DropDestroyedMenus();
  if (platform::InputSystem::Of(Owner().GetEngine()).GetKeyDown(platform::Key::Escape)) {
    const FilteredInputModule* module = InputModule.Get();
    // While the filter is on, Escape counts as a press on the back button and passes only if that
    // is the object the filter lets through.
    const bool allowed = !module || !module->isFilterEnabled() || *module->clickableObject == BACK_BUTTON;
    if (allowed)
      if (Menu* top = _topMostMenu.Get()) top->OnAndroidBackButtonClicked();
  }
  if (Menu* main = _mainMenu.Get()) main->Tick(deltaTime);
  if (Menu* top = _topMostMenu.Get()) top->Tick(deltaTime);
  TickInternal(deltaTime);
}

// The main menu does not go on the stack and takes no input lock. If it is already visible,
// onFinished is called at once, before this returns; without a main menu it is not called.
void UISystem::ShowMainMenu(std::function<void()> onFinished) {
  Menu* main = _mainMenu.Get();
  if (!main) return;
  if (main->IsVisible()) {
    if (onFinished) onFinished();
    return;
  }
  Ref<Menu> menu(main);
  main->Show().OnComplete([menu, onFinished = std::move(onFinished)] {
    if (Menu* m = menu.Get()) m->GainFocus();
    if (onFinished) onFinished();
  });
}

void UISystem::HideMainMenu(std::function<void()> onFinished) {
  Menu* main = _mainMenu.Get();
  if (!main) return;
  // Focus goes before the hide begins, whereas ShowMainMenu gives it only once the show is
  // complete.
  main->LoseFocus();
  main->Hide().OnComplete([onFinished = std::move(onFinished)] {
    if (onFinished) onFinished();
  });
}

bool UISystem::OnStack(const Menu& menu) const {
  return std::any_of(_menusStack.begin(), _menusStack.end(), [&](const Entry& e) { return e.menu.Get() == &menu; });
}

// The pointer leads into the stack's vector, so it must not be kept across a push, a pop or a
// drop.
UISystem::Entry* UISystem::EntryOf(const Menu& menu) {
  for (Entry& e : _menusStack)
    if (e.menu.Get() == &menu) return &e;
  return nullptr;
}

void UISystem::Lock() {
  if (FilteredInputModule* module = InputModule.Get()) module->Lock();
}

void UISystem::ClearFilter() {
  if (FilteredInputModule* module = InputModule.Get()) module->clickableObject.reset();
}

// The refusals come before any change, so a refused call leaves stack, focus and lock as they
// were. Past them the menu counts as topmost at once, even if the sequence plays later.
Sequence UISystem::ShowMenu(Menu& menu) {
  DropDestroyedMenus();
  if (OnStack(menu) || menu.IsVisible())
    return LogOnPlay("#UI# Menu is already somewhere in the menus stack. It can't be shown again.", false);
  if (menu.IsTransitioning())
    return LogOnPlay("#UI# Menu is transitioning. The show commands will be ignored to not break the animations.",
                     false);
  Menu* top = _topMostMenu.Get();
  // Each menu is drawn one above the one below: over a top with sorting order 12 the new one gets
  // 13. The order is fixed now, because the new menu becomes the top a few lines down.
  const int order = top ? top->SortingOrder() + 1 : _menusInitialSortOrder;
  if (top) top->LoseFocus();
  _menusStack.push_back({Ref<Menu>(&menu), {}});
  _topMostMenu.Reset(&menu);
  Log::Info("#UI# Added menu " + menu.ToString() + " into the menus stack.");
  Lock();

  Ref<UISystem> self(this);
  Ref<Menu> pushed(&menu);
  Sequence s = platform::tween::NewSequence();
  s.SetLink(Owner());
  s.AppendCallback([self, pushed, order] {
    UISystem* system = self.Get();
    Menu* m = pushed.Get();
    if (!system || !m) return;
    // The menu is activated and sorted before its own show animation, which is appended after this
    // callback.
    m->Owner().SetActive(true);
    m->ChangeSortOrder("UI", order);
    system->OnMenuShowStarted(*m);
  });
  s.Append(menu.Show());
  s.AppendCallback([self, pushed] {
    UISystem* system = self.Get();
    Menu* m = pushed.Get();
    if (!system || !m) return;
    // The entry is looked up afresh, since the stack may have changed during the animation.
    // Listening only from here on means a close press during the show is not acted on.
    if (Entry* entry = system->EntryOf(*m)) {
      entry->closeListener = m->onCloseButtonClicked.AddListener([self](Menu& closing) {
        if (UISystem* s2 = self.Get()) s2->OnMenuCloseButtonClicked(closing);
      });
    }
    m->GainFocus();
    // Cleared before the hook, so a filter that OnMenuShowFinished sets is kept.
    system->ClearFilter();
    system->OnMenuShowFinished(*m);
  });
  // A menu destroyed or a show killed before its end would leave input locked for good.
  s.OnKill([self] {
    if (UISystem* system = self.Get()) system->EndTransition();
  });
  return s;
}

// Accepts only the topmost menu, and only while it is not moving; each refusal returns a sequence
// that logs an error.
Sequence UISystem::HideMenu(Menu& menu) {
  DropDestroyedMenus();
  if (!OnStack(menu))
    return LogOnPlay("#UI# Menu " + menu.ToString() + " is not on the menus stack. Ignoring the hide command.", true);
  if (menu.IsTransitioning())
    return LogOnPlay(
        "#UI# Menu " + menu.ToString() + " is transitioning. Ignoring hide command to avoid breaking the animations.",
        true);
  if (_topMostMenu.Get() != &menu)
    return LogOnPlay("#UI# Menu " + menu.ToString() +
                         " is not the top most menu. Ignoring hide command. You should close menus in order from top "
                         "to bottom.",
                     true);
  Lock();
  // The close listener ends when the hide starts, or with the hide if it never does.
  auto closeListener = std::make_shared<platform::Connection>(std::move(_menusStack.back().closeListener));
  _menusStack.pop_back();
  Log::Info("#UI# Removed menu " + menu.ToString() + " from the menus stack");
  // Destroyed entries were dropped at the top of this method, so the entry below is a living menu,
  // or there is none.
  Menu* newTop = _menusStack.empty() ? nullptr : _menusStack.back().menu.Get();
  _topMostMenu.Reset(newTop);

  Ref<UISystem> self(this);
  Ref<Menu> popped(&menu);
  Sequence s = platform::tween::NewSequence();
  s.SetLink(Owner());
  s.AppendCallback([self, popped, closeListener] {
    UISystem* system = self.Get();
    Menu* m = popped.Get();
    if (!system || !m) return;
    // Ended before the hide animation, so a second press on the close button does not ask for
    // another hide.
    closeListener->Dispose();
    m->LoseFocus();
    system->OnMenuHideStarted(*m);
  });
  s.Append(menu.Hide());
  s.AppendCallback([self, popped] {
    UISystem* system = self.Get();
    Menu* m = popped.Get();
    if (!system || !m) return;
    // The hook runs while the menu is still active and the filter still set; a filter it sets
    // itself is cleared two lines down.
    system->OnMenuHideFinished(*m);
    m->Owner().SetActive(false);
    system->ClearFilter();
  });
  if (newTop) {
    Ref<Menu> below(newTop);
    // The menu below gets focus only after the hide is over, although it has been _topMostMenu
    // since the call.
    s.AppendCallback([below] {
      if (Menu* m = below.Get()) m->GainFocus();
    });
  }
  s.OnKill([self] {
    if (UISystem* system = self.Get()) system->EndTransition();
  });
  return s;
}

void UISystem::EndTransition() {
  // If the kill came from a destroyed menu, this passes focus to the one below without waiting for
  // the next Tick. After a normal end ClearFilter has already emptied the filter, and the
  // comparison below is false.
  DropDestroyedMenus();
  // Only the transition's own lock is released: a tutorial's filter set since stays.
  if (FilteredInputModule* module = InputModule.Get())
    if (module->clickableObject == FilteredInputModule::LOCKED_NAME) module->Unlock();
}

// Removes dead entries wherever they lie in the stack. With A, B and C open, losing B leaves C on
// top and its focus alone; losing C makes B the top and gives it focus.
void UISystem::DropDestroyedMenus() {
  const auto dead =
      std::remove_if(_menusStack.begin(), _menusStack.end(), [](const Entry& e) { return !e.menu.Get(); });
  if (dead == _menusStack.end()) return;
  Log::Info("#UI# Dropped " + std::to_string(_menusStack.end() - dead) + " destroyed menu(s) from the menus stack");
  // Has to be read before the reset below, which would hide that the old top was gone.
  const bool topDropped = !_topMostMenu.Get();
  _menusStack.erase(dead, _menusStack.end());
  _topMostMenu.Reset(_menusStack.empty() ? nullptr : _menusStack.back().menu.Get());
  if (topDropped)
    if (Menu* top = _topMostMenu.Get()) top->GainFocus();
}

void UISystem::HideTopMostMenu() {
  // The returned sequence can be dropped because it plays by itself. With no menu open nothing
  // happens.
  if (Menu* top = _topMostMenu.Get()) HideMenu(*top);
}

void UISystem::OnMenuCloseButtonClicked(Menu& menu) {
  // Menus below the top keep their listeners, so a close event can come from one of them; it is
  // logged and refused.
  if (&menu == _topMostMenu.Get()) {
    Log::Info("#UI# Received close button event from the top most menu. Hiding it.");
    HideTopMostMenu();
  } else {
    Log::Error("#UI# Received close button event from a menu that's not at the top. Ignoring it.");
  }
}

bool UISystem::HasLargeSafeAreaAtTop() {
  const platform::Rect full{0, 0, static_cast<float>(platform::Screen::Width()),
                            static_cast<float>(platform::Screen::Height())};
  const platform::Rect safe = platform::Screen::SafeArea();
  Log::Info("#UI# Detected full rect as " + LogText(full) + ". Safe area is " + LogText(safe));
  // Compares the whole height lost, wherever the inset lies, with a twentieth of the screen. At
  // 2436 high with a safe height of 2202, 234 is lost against a limit of 121.8, so the answer is
  // true.
  return full.height - safe.height > 0.05f * full.height;
}

bool UISystem::IsEditorIphoneXResolution() {
  return platform::Application::Platform() == platform::RuntimePlatform::Editor && IsScreenIphoneXResolution();
}

bool UISystem::IsScreenIphoneXResolution() {
  const int height = platform::Screen::Height();
  // The height test avoids a division by zero. A screen of 1125 by 2436 gives 0.4618 and passes,
  // as does a narrower one; 1080 by 1920 gives 0.5625 and does not.
  return height > 0 && static_cast<float>(platform::Screen::Width()) / static_cast<float>(height) <= IPHONE_X_ASPECT;
}

float UISystem::CalculateSafeResolutionVerticalDelta() {
  return static_cast<float>(platform::Screen::Height()) - platform::Screen::SafeArea().height;
}

float UISystem::CalculateSafeResolutionHorizontalDelta() {
  return static_cast<float>(platform::Screen::Width()) - platform::Screen::SafeArea().width;
}

// With a notch both offsets stay 0, otherwise the header moves by 80 and the menus by 40. The
// header offset is also added to the height of the menus area: a container height of 1920 gives
// 2000 without a notch and 1920 with one.
void UISystem::AdjustForNotch() {
  Vec2 header(0);
  Vec2 menus(0);
  if (HasNotch()) {
    Log::Info("#UI# Adjusting UI for notch device.");
  } else {
    Log::Info("#UI# Adjusting ui for non-notch device.");
    header = {0, 80};
    menus = {0, 40};
  }
  Log::Info("#UI# Applying header offset " + LogText(header));
  if (platform::ui::RectTransform* bar = _topBarRect.Get()) bar->SetAnchoredPosition(header);
  Log::Info("#UI# Applying menus offset " + LogText(menus));
  if (platform::ui::RectTransform* area = _menusContainer.Get()) {
    area->SetAnchoredPosition(menus);
    const float uiHeight = _uiContainer.Get() ? _uiContainer->SizeDelta().y : 0;
    area->SetSizeWithCurrentAnchors(platform::ui::Axis::Vertical, header.y + uiHeight);
  }
}

void TaskInitializeUi::Describe(platform::serial::Fields<TaskInitializeUi>& f) {
  f.Base<Task>();
  f("_uiSystem", &TaskInitializeUi::_uiSystem);
}

void TaskInitializeUi::DoStart() {
  if (UISystem* system = _uiSystem.Get()) system->Initialize();
  else Log::Error("#Tasks# " + ToString() + " has no UI system to initialize");
  // Completes even when the system is missing, so the error is logged but the task does not stay
  // open.
  Complete();
}

void DIUIInstaller::Describe(platform::serial::Fields<DIUIInstaller>& f) { f("uiSystem", &DIUIInstaller::uiSystem); }

void DIUIInstaller::InstallBindings(platform::di::Container& container) {
  if (UISystem* system = uiSystem.Get()) container.Bind<UISystem>().FromInstance(system);
  else Log::Error("#UI# DIUIInstaller has no UISystem");
  // The customizers share one interface type and are told apart by id alone, so each id has to
  // match the text used to ask for it.
  container.Bind<ICustomizer>().WithId("ImageColor").FromInstance(std::make_shared<CustomizerImageColor>());
  container.Bind<ICustomizer>().WithId("ImageSprite").FromInstance(std::make_shared<CustomizerImageSprite>());
  container.Bind<ICustomizer>().WithId("TMPText").FromInstance(std::make_shared<CustomizerTMPText>());
  container.Bind<ICustomizer>().WithId("TMPColor").FromInstance(std::make_shared<CustomizerTMPColor>());
}

}  // namespace framework::Game::UI
