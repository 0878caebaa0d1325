/*
 * Hands the process-wide sample menus to the overlay once the scene starts, by which time the
 * overlay must have been created.
 */
#include "framework/meta/editor/GameEditorRegister.h"

#include "framework/meta/editor/CoreServerGameEditorMenu.h"
#include "framework/meta/editor/GameEditor.h"
#include "framework/meta/editor/InAppGameEditorMenu.h"
#include "framework/meta/editor/PlayerInfoGameEditorMenu.h"
#include "framework/meta/editor/TestUIGameEditorMenus.h"

namespace framework {

void GameEditorRegister::OnStart() {
  GameEditor* editor = GameEditor::instance();
  if (!editor) return;
  // Bar buttons follow the order of these calls. A restarted scene passes the same objects again,
  // which RegisterMenu ignores.
  editor->RegisterMenu(TestUIGameEditorMenu::instance());
  editor->RegisterMenu(TestUIGameEditorMenu2::instance());
  editor->RegisterMenu(CoreServerGameEditorMenu::instance());
  editor->RegisterMenu(InAppGameEditorMenu::instance());
  editor->RegisterMenu(PlayerInfoGameEditorMenu::instance());
}

}  // namespace framework
