/*
 * Runs the developer overlay: OnCreated decides whether this instance is active, OnFrame watches
 * for the long press that shows or hides it, and OnGui draws the bar and the open menu. The open
 * menu is held by name and looked up in the registered menus, while a stack of names serves going
 * back. Menu changes go through EnableMenu, which disables the old menu before it enables the new
 * one. Menus are held as plain pointers, so they must outlive the overlay.
 */
#include "framework/meta/editor/GameEditor.h"

#include "framework/meta/editor/GameEditorSettings.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/system/Application.h"
#include "platform/ui/GuiSystem.h"

namespace framework {

using platform::ui::Gui;
using platform::ui::GuiOption;

bool GameEditor::IsAvailable() { return platform::Application::IsDebugBuild() || platform::Application::IsDeveloperMode(); }

GameEditor* GameEditor::instance() { return platform::Instance<GameEditor>::Get(); }

void GameEditor::OnCreated() {
  if (!IsAvailable()) return;
  // An instance that does not get the slot keeps _available false, so it registers, toggles and
  // draws nothing.
  if (!platform::Instance<GameEditor>::Claim(*this, true)) return;
  _available = true;
  // Asked for on the command line: shown from the start.
  isShown = platform::Application::IsDeveloperMode();
  _menus.clear();
  _menuBar.clear();
}

void GameEditor::OnDestroyed() { platform::Instance<GameEditor>::Release(*this); }

void GameEditor::Inject(platform::di::Container& container) {
  if (auto s = container.TryResolve<GameEditorSettings>()) {
    settings = std::move(s);
    settings->EnableMobileUI();
  }
}

const GameEditorSettings& GameEditor::Settings() const {
  // Static, so the returned reference stays valid when no settings were injected.
  static const GameEditorSettings defaults;
  return settings ? *settings : defaults;
}

platform::di::Container* GameEditor::SceneContainer() const {
  return platform::di::EngineInjection::Of(Owner().GetEngine()).ContainerFor(Owner());
}

void GameEditor::RegisterMenu(IGameEditorMenu& menu) {
  if (!_available) return;
  // emplace leaves an existing entry alone, so the first menu under a name stays and the result
  // tells a repeat from a clash.
  auto [it, added] = _menus.emplace(menu.name(), &menu);
  if (!added && it->second == &menu) return;  // the same menu again (a restarted scene)
  if (!added) {
    platform::Log::Error("GameEditor: a menu named '" + menu.name() + "' is registered already");
    return;
  }
  if (menu.showInMenuBar()) _menuBar.push_back(&menu);
}

IGameEditorMenu* GameEditor::GetCurrentMenu() const {
  auto it = _menus.find(_currentMenuName);
  return it == _menus.end() ? nullptr : it->second;
}

// An empty name closes the open menu. The name is checked before anything changes, so an unknown
// one leaves the current menu open.
void GameEditor::EnableMenu(const std::string& name) {
  IGameEditorMenu* next = nullptr;
  if (!name.empty()) {
    auto it = _menus.find(name);
    if (it == _menus.end()) {
      platform::Log::Error("GameEditor: no menu named '" + name + "' to open");
      return;
    }
    next = it->second;
  }
  // Must come before the name changes, because the open menu is found through it.
  if (IGameEditorMenu* open = GetCurrentMenu()) open->Disable();
  _currentMenuName = name;
  if (next) next->Enable();
}

// Checks the name itself before it touches the stack, so a refused push leaves no stray entry.
// With A open, pushing B gives stack [A] and B open, and PopMenu then reopens A and empties the
// stack.
void GameEditor::PushMenu(const std::string& name) {
  if (!name.empty() && !_menus.contains(name)) {
    platform::Log::Error("GameEditor: no menu named '" + name + "' to open");
    return;
  }
  if (!_currentMenuName.empty()) _menuStack.push_back(_currentMenuName);
  EnableMenu(name);
}

void GameEditor::PopMenu() {
  if (_menuStack.empty()) return;
  // Taken out first, since pop_back destroys the string.
  std::string name = std::move(_menuStack.back());
  _menuStack.pop_back();
  EnableMenu(name);
}

void GameEditor::StartNewMenuStack(const std::string& name) {
  _menuStack.clear();
  PushMenu(name);
}

void GameEditor::ClearMenu() {
  _menuStack.clear();
  EnableMenu({});
}

// With the default desktop layout the bar covers y below 40 + 5 = 45, and an open menu also covers
// x below 250 + 5 = 255, over the full height.
bool GameEditor::InGameEditor(float x, float y) const {
  if (!isShown) return false;
  const GameEditorSettings& s = Settings();
  if (y < s.menuBarHeight() + s.menuBarPadding()) return true;
  return isMenuSelected() && x < s.menuWidth() + s.menuBarPadding();
}

void GameEditor::Toggle() {
  if (_available) isShown = !isShown;
}

void GameEditor::OnFrame() {
  if (!_available) return;
  auto& input = platform::InputSystem::Of(Owner().GetEngine());
  if (!input.IsPointerDown(0)) {
    _pressHandled = false;
    _heldTime = 0;
    return;
  }
  // Zero held time marks the first frame of a press, so the start position is taken once.
  if (_heldTime == 0) _pressStart = input.PointerPosition(0);
  _heldTime += platform::Time::UnscaledDeltaTime();
  if (!_pressHandled && _heldTime >= TOGGLE_PRESS_TIME) {
    // Set even when the finger has moved too far, so one press is judged once and the next try
    // needs a release.
    _pressHandled = true;
    const platform::Vec2 moved = input.PointerPosition(0) - _pressStart;
    // Compares squares to avoid a root: a shift of (1, 1) gives 2 and toggles, while (2, 0) gives
    // 4 and does not.
    if (moved.x * moved.x + moved.y * moved.y < MAX_PRESS_DISTANCE_SQR) isShown = !isShown;
  }
}

// Runs once, on the first draw, because the skin is reached through the GUI. Font or toggle sizes
// changed after that are not picked up.
void GameEditor::ApplyStyles() {
  platform::ui::GuiSkin& skin = Gui::Skin();
  const int size = Settings().fontSize();
  for (platform::ui::GuiStyle* style :
       {&skin.box, &skin.button, &skin.label, &skin.toggle, &skin.textArea, &skin.textField, &skin.window}) {
    style->fontSize = size;
    style->wordWrap = true;
  }
  skin.toggle.border = 0;
  skin.toggle.clipOverflow = false;
  skin.toggle.imageOnly = true;
  skin.toggle.padding = Settings().toggleSize();
  _stylesApplied = true;
}

void GameEditor::OnGui() {
  if (!_available || !isShown) return;
  if (!_stylesApplied) ApplyStyles();
  const GameEditorSettings& s = Settings();
  const float pad = s.menuBarPadding();
  const float screenWidth = static_cast<float>(platform::Screen::Width());

  Gui::BeginArea({pad, pad, screenWidth - 2 * pad, s.menuBarHeight()});
  Gui::BeginHorizontal(&Gui::Skin().box);
  // The press is only noted here and acted on after the bar's groups are closed, so no menu's
  // Enable or Disable runs inside an open layout group.
  IGameEditorMenu* pressed = nullptr;
  for (IGameEditorMenu* menu : _menuBar)
    if (Gui::Button(menu->name(), {GuiOption::Width(s.menuBarButtonWidth())})) pressed = menu;
  Gui::EndHorizontal();
  Gui::EndArea();
  if (pressed) {
    if (pressed->name() == _currentMenuName) ClearMenu();
    else StartNewMenuStack(pressed->name());
  }

  // Looked up after the press was handled, so a newly opened menu draws in this same pass and a
  // closed one no longer does.
  if (IGameEditorMenu* menu = GetCurrentMenu()) {
    Gui::BeginArea({pad, s.menuBarHeight() + pad, s.menuWidth(), s.menuHeight()});
    Gui::BeginVertical(&Gui::Skin().box);
    menu->DrawEditor();
    Gui::EndVertical();
    Gui::EndArea();
  }
}

}  // namespace framework
