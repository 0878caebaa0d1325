#pragma once
// The template game's screen system: the navigation menu of service tests, the sample
// gacha and sales menus. It shows the navigation menu as a popup at start, and again
// whenever the key "1" goes down.
#include "framework/kernel/ui/UISystem.h"
#include "platform/engine/Ref.h"

namespace framework {

class ExampleGachaMenu;
class ExampleNavigationMenu;
class ExampleSalesMenu;

class ExampleUISystem : public Game::UI::UISystem {
 public:
  platform::Ref<ExampleNavigationMenu> navigationMenu;
  platform::Ref<ExampleGachaMenu> gachaMenu;
  platform::Ref<ExampleSalesMenu> salesMenu;
  static void Describe(platform::serial::Fields<ExampleUISystem>& f);

  void ShowNavigationMenu();
  void ShowGachaMenu();
  void ShowSalesMenu();

 protected:
  void InitializeInternal() override;
  void TickInternal(float deltaTime) override;

 private:
  bool _mainMenuPending = false;
};

}  // namespace framework
