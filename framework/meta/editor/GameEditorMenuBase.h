#pragma once
// What the sample menus share: a fixed name and menu-bar choice, a scroll position that
// restarts at the top on every Enable, and no gizmos.
#include <string>

#include "framework/meta/editor/IGameEditorMenu.h"
#include "platform/core/Math.h"

namespace platform::di {
class Container;
}

namespace framework {

class GameEditorMenuBase : public IGameEditorMenu {
 public:
  GameEditorMenuBase(std::string name, bool inMenuBar) : _name(std::move(name)), _inMenuBar(inMenuBar) {}
  const std::string& name() const override { return _name; }
  bool showInMenuBar() const override { return _inMenuBar; }
  void Enable() override { scrollPosition = platform::Vec2(0); }
  void Disable() override {}
  void DrawGizmos() override {}

  platform::Vec2 scrollPosition{0};

 protected:
  // The container of the overlay's scene; null without an overlay or a scene container.
  static platform::di::Container* Container();
  // The scroll view menus draw their content in: the pane's width, its height less `less`.
  void BeginScroll(float less = 0);
  static void EndScroll();

 private:
  std::string _name;
  bool _inMenuBar;
};

}  // namespace framework
