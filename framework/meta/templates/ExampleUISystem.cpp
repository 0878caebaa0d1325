/*
 * Prepares the three popups of the template screens and decides when they appear. Initialization
 * hides the popups, opens the navigation menu and leaves a flag, which the first tick uses to show
 * the main menu. Later ticks watch a key that brings the navigation menu back. Any popup reference
 * may be empty, and its show method then does nothing.
 */
#include "framework/meta/templates/ExampleUISystem.h"

#include "framework/meta/templates/ExampleGachaMenu.h"
#include "framework/meta/templates/ExampleNavigationMenu.h"
#include "framework/server/sales/ExampleSalesMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/input/InputSystem.h"
#include "platform/serial/Serial.h"

namespace framework {

void ExampleUISystem::Describe(platform::serial::Fields<ExampleUISystem>& f) {
  f.Base<Game::UI::UISystem>();
  f("navigationMenu", &ExampleUISystem::navigationMenu)("gachaMenu", &ExampleUISystem::gachaMenu)(
      "salesMenu", &ExampleUISystem::salesMenu);
}

void ExampleUISystem::InitializeInternal() {
  Game::UI::Menu* popups[] = {navigationMenu.Get(), gachaMenu.Get(), salesMenu.Get()};
  for (Game::UI::Menu* menu : popups) {
    if (!menu) continue;
    // A menu may have been initialized already, so the check keeps it from happening twice.
    if (!menu->IsInitialized()) menu->Initialize();
    // A popup left visible could never be shown.
    menu->HideInstantly();
  }
  // The base hides the main menu once this hook returns: it is shown on the first tick.
  _mainMenuPending = true;
  if (ExampleNavigationMenu* navigation = navigationMenu.Get()) ShowMenu(*navigation);
}

void ExampleUISystem::ShowNavigationMenu() {
  if (ExampleNavigationMenu* menu = navigationMenu.Get()) ShowMenu(*menu);
}
void ExampleUISystem::ShowGachaMenu() {
  if (ExampleGachaMenu* menu = gachaMenu.Get()) ShowMenu(*menu);
}
void ExampleUISystem::ShowSalesMenu() {
  if (ExampleSalesMenu* menu = salesMenu.Get()) ShowMenu(*menu);
}

void ExampleUISystem::TickInternal(float) {
  if (_mainMenuPending) {
    // Cleared before the call, so the main menu is requested once and not on each tick.
    _mainMenuPending = false;
    ShowMainMenu();
  }
  if (platform::InputSystem::Of(Owner().GetEngine()).GetKeyDown(platform::Key::Digit1)) ShowNavigationMenu();
}

}  // namespace framework
