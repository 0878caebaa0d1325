#pragma once
// The immediate-mode GUI: components derived from GuiBehaviour draw their widgets from
// OnGui, once per GUI pass (after the late frame, before rendering). Each widget call
// answers what the player did to it since the last pass: a button whether it was
// pressed, a field its edited text, a toggle or slider its new value.
//
// Widgets are placed by areas and horizontal or vertical groups in GUI coordinates
// (pixels, origin at the top left). They are drawn on the GUI's own canvas above every
// other, with objects kept by call order, so a pass that draws the same widgets as the
// last allocates nothing; presses and edits arrive through the event system.
#include <string>
#include <string_view>

#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/ui/GuiStyle.h"

namespace platform::ui {

class Gui {
 public:
  // The skin of the current engine's GUI; styles set here hold for later passes.
  static GuiSkin& Skin();

  static void BeginArea(const Rect& guiRect);
  static void EndArea();
  // With a style the group draws its background and pads its content by its padding.
  static void BeginHorizontal(const GuiStyle* style = nullptr, GuiOptions options = {});
  static void EndHorizontal();
  static void BeginVertical(const GuiStyle* style = nullptr, GuiOptions options = {});
  static void EndVertical();
  // A scroll view over its content: answers the scroll position after this pass's drags
  // (clamped to the content drawn in the last pass). Needs a width and a height.
  static Vec2 BeginScrollView(Vec2 scrollPosition, GuiOptions options);
  static void EndScrollView();

  static void Space(float pixels);
  static void Box(std::string_view text, GuiOptions options = {});
  static void Box(std::string_view text, const GuiStyle& style, GuiOptions options = {});
  static void Label(std::string_view text, GuiOptions options = {});
  static bool Button(std::string_view text, GuiOptions options = {});
  // Edits text in place while focused (a press focuses it; Enter or a press elsewhere
  // ends the edit): typed text is appended, backspace removes the last character.
  // True when the text changed in this pass.
  static bool TextField(std::string& text, GuiOptions options = {});
  static bool Toggle(bool value, std::string_view text = {}, GuiOptions options = {});
  static float HorizontalSlider(float value, float minValue, float maxValue, GuiOptions options = {});

  // The full rect of the widget drawn last, in GUI coordinates.
  static Rect LastRect();
};

// A component that draws through the GUI while it is enabled.
class GuiBehaviour : public Component {
 public:
  virtual void OnGui() = 0;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Connection _gui;
};

}  // namespace platform::ui
