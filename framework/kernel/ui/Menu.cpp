#include "framework/kernel/ui/Menu.h"

#include "platform/engine/SceneObject.h"

namespace framework::Game::UI {

void Menu::Show() {
  PreShow();
  _visible = true;
  Owner().SetActive(true);
  ShowInternal();
}

void Menu::Hide() {
  _visible = false;
  HideInternal();
}

void Menu::HideInstantly() {
  _visible = false;
  HideInstantlyInternal();
}

}  // namespace framework::Game::UI
