#pragma once
// The developer panel of the menu scene: resets progress, gives 15 minutes of infinite
// lives and starts any level there is a template of. It exists only in a debug build or
// under `snake run --developer`; anywhere else its object removes itself as it is created.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
class Template;
namespace ui {
class Button;
}
}  // namespace platform

namespace game {

class MainMenu;

class AlterMenu : public platform::Component {
 public:
  platform::Ref<MainMenu> _mainMenu;
  platform::Ref<platform::ui::Button> _resetButton;
  platform::Ref<platform::ui::Button> _infiniteLivesButton;
  platform::Ref<platform::ui::Button> _levelsButton;
  platform::AssetRef<platform::Template> _levelButton;  // a button with a text among its children
  platform::Ref<platform::SceneObject> _levelsContainer;

  static bool IsAllowed();

  void OnResetButton();
  void OnLevelsButton();
  void OnInfiniteLives();
  // Starts the level of that number; a name that is not a whole number starts nothing.
  void OnLevelButton(const std::string& levelName);
  void BuildLevelButtons();

  // The levels a button was made for, in order.
  const std::vector<int>& BuiltLevels() const { return _built; }

  static void Describe(platform::serial::Fields<AlterMenu>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  std::vector<platform::Connection> _clicks;
  std::vector<int> _built;
};

}  // namespace game
