/*
 * Gives menus access to the overlay's scene container and a scroll view sized to its pane, with
 * defaults when there is no overlay.
 */
#include "framework/meta/editor/GameEditorMenuBase.h"

#include "framework/meta/editor/GameEditor.h"
#include "framework/meta/editor/GameEditorSettings.h"
#include "platform/ui/Gui.h"

namespace framework {

platform::di::Container* GameEditorMenuBase::Container() {
  GameEditor* editor = GameEditor::instance();
  return editor ? editor->SceneContainer() : nullptr;
}

void GameEditorMenuBase::BeginScroll(float less) {
  const GameEditorSettings& s = GameEditor::instance() ? GameEditor::instance()->Settings() : GameEditorSettings{};
  using platform::ui::GuiOption;
  // The new position is stored back, or the view would not stay where it was scrolled to.
  scrollPosition = platform::ui::Gui::BeginScrollView(
      scrollPosition, {GuiOption::Width(s.menuWidth()), GuiOption::Height(s.menuHeight() - less)});
}

void GameEditorMenuBase::EndScroll() { platform::ui::Gui::EndScrollView(); }

}  // namespace framework
