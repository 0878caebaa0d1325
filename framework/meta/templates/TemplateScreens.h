#pragma once
// Opens a template scene's screens side by side: each is initialized and shown at once
// when the scene starts, with whatever services the scene's container binds.
#include <vector>

#include "framework/kernel/ui/Menu.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace framework {

class TemplateScreens : public platform::Component {
 public:
  std::vector<platform::Ref<Game::UI::Menu>> menus;
  static void Describe(platform::serial::Fields<TemplateScreens>& f);

 protected:
  void OnStart() override;
};

}  // namespace framework
