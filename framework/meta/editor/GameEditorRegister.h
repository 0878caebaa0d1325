#pragma once
// Registers the sample menus with the overlay when its scene starts: "TestUI", "TestUI2",
// "CoreServer", "InApp", "Player". Without an overlay (a release build run without
// --developer) it registers nothing.
#include "platform/engine/Component.h"

namespace framework {

class GameEditorRegister : public platform::Component {
 protected:
  void OnStart() override;
};

}  // namespace framework
