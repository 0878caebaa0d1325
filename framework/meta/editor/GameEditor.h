#pragma once
// The developer overlay: a menu bar along the top with a button per registered menu and
// a left pane in which the open menu draws itself, with a back stack of menus. It runs
// only in a debug build or when the host was started with --developer; there a long
// press anywhere (1 s, moved less than 2 px) shows or hides it, and --developer shows it
// from the start. The instance is kept across scene loads. Elsewhere it stays inert:
// it takes no instance slot and Toggle does nothing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/meta/editor/IGameEditorMenu.h"
#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/ui/Gui.h"

namespace platform::di {
class Container;
}

namespace framework {

class GameEditorSettings;

class GameEditor : public platform::ui::GuiBehaviour, public platform::di::IInjectable {
 public:
  static constexpr float TOGGLE_PRESS_TIME = 1;
  static constexpr float MAX_PRESS_DISTANCE_SQR = 4;

  // A debug build, or the host's --developer.
  static bool IsAvailable();
  static GameEditor* instance();

  std::shared_ptr<GameEditorSettings> settings;
  bool isShown = false;

  void Inject(platform::di::Container& container) override;

  // Another menu under a name registered already is refused with a logged error; the same
  // menu again changes nothing.
  void RegisterMenu(IGameEditorMenu& menu);
  IGameEditorMenu* GetCurrentMenu() const;
  // An unregistered name is logged and changes nothing.
  void EnableMenu(const std::string& name);
  void PushMenu(const std::string& name);
  void PopMenu();
  void GoBack() { PopMenu(); }
  void StartNewMenuStack(const std::string& name);
  void ClearMenu();
  // GUI coordinates (origin top left): whether the point falls on the shown overlay.
  bool InGameEditor(float x, float y) const;
  void Toggle();

  const std::string& currentMenuName() const { return _currentMenuName; }
  const std::vector<std::string>& menuStack() const { return _menuStack; }
  const std::vector<IGameEditorMenu*>& menuBarMenus() const { return _menuBar; }
  bool isLeftPaneOpen() const { return !_currentMenuName.empty(); }
  bool isMenuSelected() const { return !_currentMenuName.empty(); }
  // The layout in force: the injected settings, else a fresh record's defaults.
  const GameEditorSettings& Settings() const;
  // The container of the overlay's scene, where menus look their services up; may be null.
  platform::di::Container* SceneContainer() const;

  void OnGui() override;

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void ApplyStyles();

  bool _available = false;
  std::unordered_map<std::string, IGameEditorMenu*> _menus;
  std::vector<IGameEditorMenu*> _menuBar;
  std::string _currentMenuName;
  std::vector<std::string> _menuStack;
  bool _stylesApplied = false;
  float _heldTime = 0;
  platform::Vec2 _pressStart{0};
  bool _pressHandled = false;
};

}  // namespace framework
