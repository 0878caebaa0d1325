/*
 * Walks the scene's serialized menus in list order, skipping empty references; a menu is
 * initialized only if it isn't yet, and before it is shown and focused.
 */
#include "framework/meta/templates/TemplateScreens.h"

#include "platform/serial/Serial.h"

namespace framework {

void TemplateScreens::Describe(platform::serial::Fields<TemplateScreens>& f) { f("menus", &TemplateScreens::menus); }

void TemplateScreens::OnStart() {
  for (const auto& ref : menus) {
    Game::UI::Menu* menu = ref.Get();
    if (!menu) continue;
    if (!menu->IsInitialized()) menu->Initialize();
    menu->ShowInstantly();
    menu->GainFocus();
  }
}

}  // namespace framework
