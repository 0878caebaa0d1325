#pragma once
// Styles and layout options of the immediate-mode GUI (Gui.h). A skin holds one style per
// kind of widget; a style can be passed to a group to draw it as that kind ("box").
#include <initializer_list>

#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"

namespace platform::ui {

struct GuiStyle {
  int fontSize = 14;
  bool wordWrap = false;
  TextAnchor alignment = TextAnchor::MiddleLeft;
  float padding = 4;  // inner margin on every side
  float border = 0;
  bool clipOverflow = false;
  bool imageOnly = false;  // draws its image, never its text
  Color background{0, 0, 0, 0};
  Color textColor = Color::White();
};

struct GuiSkin {
  GuiStyle box, button, label, toggle, textArea, textField, window;
  GuiSkin();
};

// A size constraint of one widget or group; options are read in order, later ones win.
struct GuiOption {
  enum class Kind { Width, Height, MinHeight, ExpandWidth };
  Kind kind;
  float value;
  static GuiOption Width(float w) { return {Kind::Width, w}; }
  static GuiOption Height(float h) { return {Kind::Height, h}; }
  static GuiOption MinHeight(float h) { return {Kind::MinHeight, h}; }
  static GuiOption ExpandWidth(bool expand) { return {Kind::ExpandWidth, expand ? 1.0f : 0.0f}; }
};
using GuiOptions = std::initializer_list<GuiOption>;

}  // namespace platform::ui
