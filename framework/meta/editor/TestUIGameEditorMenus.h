#pragma once
// Two menus that exercise every overlay widget: "TestUI" in the menu bar, and "TestUI2",
// reached only by TestUI's button, with a Back button. Each exists once.
#include <string>
#include <vector>

#include "framework/meta/editor/GameEditorMenuBase.h"
#include "platform/engine/Ref.h"

namespace framework {

class Kernel;

class TestUIGameEditorMenu : public GameEditorMenuBase {
 public:
  static TestUIGameEditorMenu& instance();
  TestUIGameEditorMenu() : GameEditorMenuBase("TestUI", true) {}
  void Enable() override;
  void DrawEditor() override;

  std::vector<std::string> pickerNames{"Value1", "Value2", "Value3"};
  bool toggleValue = false;
  int intValue = 0;
  float floatValue = 0;
  std::string textValue;
  int pickedIndex = 0;
  bool pickedIndexOpen = false;
  std::string pickedText;
  bool pickedTextOpen = false;
  bool collapsibleOpen = false;

 private:
  platform::Ref<Kernel> _kernel;
};

class TestUIGameEditorMenu2 : public GameEditorMenuBase {
 public:
  static TestUIGameEditorMenu2& instance();
  TestUIGameEditorMenu2() : GameEditorMenuBase("TestUI2", false) {}
  void DrawEditor() override;

  std::string text;
};

}  // namespace framework
