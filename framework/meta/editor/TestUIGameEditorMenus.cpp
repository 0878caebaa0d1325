/*
 * Shows the GameEditorUI widgets at work in two menus, each a single static object. A widget's
 * answer goes back into the field it was drawn from, so values last from pass to pass and across
 * openings, while Enable closes the lists and the section. The first menu pushes the second by
 * name, and the second returns through BackButton.
 */
#include "framework/meta/editor/TestUIGameEditorMenus.h"

#include "framework/kernel/boot/Kernel.h"
#include "framework/meta/editor/GameEditor.h"
#include "framework/meta/editor/GameEditorUI.h"
#include "platform/di/Container.h"
#include "platform/ui/Gui.h"

namespace framework {

using platform::ui::Gui;

TestUIGameEditorMenu& TestUIGameEditorMenu::instance() {
  static TestUIGameEditorMenu menu;
  return menu;
}

void TestUIGameEditorMenu::Enable() {
  GameEditorMenuBase::Enable();
  // The kernel is a component of the running engine, so it is looked up on every Enable
  // (this menu outlives engines).
  _kernel = nullptr;
  if (platform::di::Container* c = Container())
    if (auto kernel = c->TryResolve<Kernel>()) _kernel = kernel.get();
  // Only an empty pick is filled in, so an earlier one survives reopening.
  if (pickedText.empty()) pickedText = "Value1";
  pickedIndexOpen = pickedTextOpen = collapsibleOpen = false;
}

void TestUIGameEditorMenu::DrawEditor() {
  static const std::string noScene;
  Gui::Box("Current SceneController");
  // Asked for on each pass; without a kernel or a current scene the label falls back to noScene.
  const Kernel* kernel = _kernel.Get();
  Gui::Label(kernel && kernel->currentScene ? kernel->currentScene->sceneControllerName : noScene);
  Gui::Box("Test Settings");
  BeginScroll(100);
  // The push happens in the middle of the pass, and the rest of this menu is still drawn after it.
  if (Gui::Button("TestUI2"))
    if (GameEditor* editor = GameEditor::instance()) editor->PushMenu("TestUI2");
  Gui::BeginVertical(&Gui::Skin().box);
  toggleValue = GameEditorUI::Toggle("Toggle", toggleValue);
  GameEditorUI::SeparatorThin();
  intValue = GameEditorUI::IntField("IntField", intValue);
  GameEditorUI::SeparatorMedium();
  floatValue = GameEditorUI::FloatField("FloatField", floatValue);
  GameEditorUI::SeparatorWide();
  GameEditorUI::TextField("TextField", textValue);
  Gui::EndVertical();
  collapsibleOpen = GameEditorUI::StartCollapse("Collapsible", collapsibleOpen);
  if (collapsibleOpen) {
    pickedIndex = GameEditorUI::ListPicker("ListPickerInt", pickedIndex, pickerNames, pickedIndexOpen);
    const std::string& picked = GameEditorUI::ListPicker("ListPickerStr", pickedText, pickerNames, pickedTextOpen);
    // Copies only on a change. An unknown text is corrected here too: "Other" comes back as the
    // first name.
    if (picked != pickedText) pickedText = picked;
  }
  GameEditorUI::EndCollapse();
  EndScroll();
}

TestUIGameEditorMenu2& TestUIGameEditorMenu2::instance() {
  static TestUIGameEditorMenu2 menu;
  return menu;
}

void TestUIGameEditorMenu2::DrawEditor() {
  Gui::Box("Test Settings 2");
  BeginScroll(100);
  GameEditorUI::TextField("IntField", text);
  // The answer can be ignored, as only EndScroll follows, and that is due after a press as well.
  GameEditorUI::BackButton();
  EndScroll();
}

}  // namespace framework
