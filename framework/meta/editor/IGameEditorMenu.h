#pragma once
// A menu of the developer overlay: registered under its name, opened from the menu bar
// or pushed by another menu; it draws its widgets in the left pane while open.
#include <string>

namespace framework {

class IGameEditorMenu {
 public:
  virtual ~IGameEditorMenu() = default;
  virtual const std::string& name() const = 0;
  virtual bool showInMenuBar() const = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual void DrawEditor() = 0;
  virtual void DrawGizmos() = 0;
};

}  // namespace framework
