#pragma once
// Widgets for the overlay's menus, each drawn at the current layout position from a
// menu's DrawEditor; each answers the edited value.
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class GameEditorUI {
 public:
  static void SeparatorWide();
  static void SeparatorMedium();
  static void SeparatorThin();
  // A row: the label, then a field editing val in place.
  static const std::string& TextField(std::string_view label, std::string& val);
  // Characters other than digits and "-" are dropped; a text that is no number keeps val.
  static int IntField(std::string_view label, int val);
  // Characters other than digits, "." and one leading "-" are dropped; a text that is no
  // number keeps val.
  static float FloatField(std::string_view label, float val);
  static bool Toggle(std::string_view label, bool val);
  // A collapsible section; pair with EndCollapse. Answers open, flipped when pressed.
  static bool StartCollapse(std::string_view label, bool open);
  static void EndCollapse();
  // A picker over names; a pick outside the list shows and counts as the first entry.
  static int ListPicker(std::string_view label, int curPick, const std::vector<std::string>& names, bool& isOpen);
  static const std::string& ListPicker(std::string_view label, const std::string& curPickString,
                                       const std::vector<std::string>& names, bool& isOpen);
  static float Slider(std::string_view label, float val, float minVal, float maxVal);
  // "Back": pops the overlay's menu stack when pressed.
  static bool BackButton();

  // The text IntField and FloatField read: what survives their filters.
  static std::string FilterInt(std::string_view text);
  static std::string FilterFloat(std::string_view text);
};

}  // namespace framework
