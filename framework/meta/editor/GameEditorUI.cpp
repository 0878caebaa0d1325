/*
 * Draws the overlay's widgets in immediate mode: a call puts a row at the current layout position,
 * applies this pass's input and answers the new value, which the caller stores and passes in again
 * on the next pass. Number fields format the value, let NumberRow choose between that text and the
 * text being typed, then filter and parse the choice. The scratch strings and the one edit record
 * are static and shared by all callers. Begin and End calls have to nest, also across
 * StartCollapse and EndCollapse.
 */
#include "framework/meta/editor/GameEditorUI.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "framework/meta/editor/GameEditor.h"
#include "framework/meta/editor/GameEditorSettings.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiSystem.h"

namespace framework {

using platform::ui::Gui;
using platform::ui::GuiOption;

namespace {

// Texts built each pass live in buffers that keep their capacity, so a steady pass
// allocates nothing.
std::string& Scratch(int which) {
  // Slot 0 holds a number field's text, slot 1 a collapse header and slot 2 a slider's value; a
  // text lasts only until the next call that takes the same slot.
  static std::string buffers[4];
  return buffers[which];
}

// The text of the number field being edited: kept as typed while the field has the
// focus, so "-" or "" can stand on the way to a number.
struct NumberEdit {
  // SIZE_MAX means that no field is being edited.
  size_t widget = SIZE_MAX;
  std::string text;
};
NumberEdit& Editing() {
  static NumberEdit edit;
  return edit;
}

platform::ui::GuiSystem& Pass() { return platform::ui::GuiSystem::Of(platform::Engine::Get()); }

// Without an editor instance the defaults are used, so a Slider can still find its width.
const GameEditorSettings& Settings() {
  static const GameEditorSettings defaults;
  GameEditor* editor = GameEditor::instance();
  return editor ? editor->Settings() : defaults;
}

void FormatFloat(float val, std::string& out) {
  // "#.0######": at least one decimal, at most seven, no zero before the point.
  char buffer[64];
  // The longest finite float takes a sign, 39 digits, a point and 7 decimals, 48 characters in
  // all, so n is never a truncated length.
  int n = std::snprintf(buffer, sizeof buffer, "%.7f", static_cast<double>(val));
  if (n <= 0) n = 0;
  std::string_view text(buffer, static_cast<size_t>(n));
  const size_t point = text.find('.');
  // "inf" and "nan" have no point and pass through unchanged.
  if (point != std::string_view::npos) {
    size_t end = text.size();
    while (end > point + 2 && text[end - 1] == '0') --end;
    text = text.substr(0, end);
  }
  out.clear();
  if (text.starts_with("-0.")) {
    out += '-';
    text.remove_prefix(2);
  } else if (text.starts_with("0.")) {
    text.remove_prefix(1);
  }
  out.append(text);
  // Negative zero, and negatives that round to zero, show without their sign.
  if (out == "-.0") out = ".0";
}

// The longest int, -2147483648, has 11 characters, so the conversion can't run out of room and ec
// needs no check.
void FormatInt(int val, std::string& out) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, val);
  out.assign(buffer, end);
}

// Draws a row of the label and a field showing `shown`, or the edit text while focused;
// answers the text to read.
const std::string& NumberRow(std::string_view label, std::string& shown) {
  Gui::BeginHorizontal();
  Gui::Label(label);
  platform::ui::GuiSystem& gui = Pass();
  // Asked for right before the field is drawn, so that the number is the field's and not the
  // label's.
  const size_t widget = gui.NextWidget();
  NumberEdit& edit = Editing();
  const std::string* result = &shown;
  if (gui.FocusedWidget() == widget) {
    // The first pass with the focus starts the edit from the value's text; later passes leave the
    // typed text alone.
    if (edit.widget != widget) {
      edit.widget = widget;
      edit.text = shown;
    }
    Gui::TextField(edit.text);
    result = &edit.text;
  } else {
    // Releasing the record makes the next focus start from the value again, so a leftover such as
    // "7-" doesn't come back.
    if (edit.widget == widget) edit.widget = SIZE_MAX;
    Gui::TextField(shown);
  }
  Gui::EndHorizontal();
  return *result;
}

// The number has to span the whole text: "7-" stops at the dash and is refused, as are an empty
// text and a number too large for T.
template <class T>
bool ReadWhole(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

void Separator(float minHeight, float height) {
  Gui::Box({}, {GuiOption::Height(height), GuiOption::MinHeight(minHeight)});
}

}  // namespace

void GameEditorUI::SeparatorWide() { Separator(16, 10); }
void GameEditorUI::SeparatorMedium() { Separator(10, 8); }
void GameEditorUI::SeparatorThin() { Separator(6, 4); }

const std::string& GameEditorUI::TextField(std::string_view label, std::string& val) {
  Gui::BeginHorizontal();
  Gui::Label(label);
  Gui::TextField(val);
  Gui::EndHorizontal();
  return val;
}

// Dashes are kept anywhere, so "1-2" stays as it is and is refused by ReadWhole, while "-1.5"
// loses its point and reads as -15.
std::string GameEditorUI::FilterInt(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c == '-' || (c >= '0' && c <= '9')) out += c;
  return out;
}

// A dash counts only before the first kept character, so "1-2" turns into "12". Points are all
// kept, and "1.2.3" then fails in ReadWhole.
std::string GameEditorUI::FilterFloat(std::string_view text) {
  std::string out;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && out.empty())) out += c;
  return out;
}

int GameEditorUI::IntField(std::string_view label, int val) {
  std::string& shown = Scratch(0);
  FormatInt(val, shown);
  const std::string& text = NumberRow(label, shown);
  // Without the focus both names refer to the same string, so nothing is parsed.
  if (text == shown) return val;
  int parsed = 0;
  return ReadWhole(FilterInt(text), parsed) ? parsed : val;
}

float GameEditorUI::FloatField(std::string_view label, float val) {
  std::string& shown = Scratch(0);
  FormatFloat(val, shown);
  const std::string& text = NumberRow(label, shown);
  // The shown text is rounded to seven decimals, so parsing it could change an untouched value:
  // 1e-9 shows as ".0" and would come back as 0.
  if (text == shown) return val;
  std::string filtered = FilterFloat(text);
  // Puts a zero before a leading point: ".25" is read as "0.25" and "-.5" as "-0.5". A lone "."
  // becomes "0." and reads as 0.
  if (!filtered.empty() && filtered[0] == '.') filtered.insert(0, 1, '0');
  if (filtered.starts_with("-.")) filtered.insert(1, 1, '0');
  float parsed = 0;
  return ReadWhole(filtered, parsed) ? parsed : val;
}

bool GameEditorUI::Toggle(std::string_view label, bool val) {
  Gui::BeginHorizontal();
  Gui::Label(label);
  val = Gui::Toggle(val);
  Gui::EndHorizontal();
  return val;
}

// Opens three nested groups whether or not the section is open, so EndCollapse is due in both
// cases. A press counts in the same pass, and the caller draws by the answer.
bool GameEditorUI::StartCollapse(std::string_view label, bool open) {
  platform::ui::GuiSkin& skin = Gui::Skin();
  Gui::BeginVertical(&skin.box);
  std::string& text = Scratch(1);
  text.assign(open ? "\xe2\x96\xbc " : "\xe2\x96\xb7 ");
  text.append(label);
  // The skin is shared by all buttons, so the alignment is set for this one and then put back to
  // MiddleCenter, not to what it was before.
  skin.button.alignment = platform::ui::TextAnchor::MiddleLeft;
  if (Gui::Button(text)) open = !open;
  skin.button.alignment = platform::ui::TextAnchor::MiddleCenter;
  Gui::BeginHorizontal();
  Gui::Space(12);
  Gui::BeginVertical();
  return open;
}

void GameEditorUI::EndCollapse() {
  Gui::EndVertical();
  Gui::EndHorizontal();
  Gui::EndVertical();
}

// With no names the answer is 0, which is then no valid index.
int GameEditorUI::ListPicker(std::string_view label, int curPick, const std::vector<std::string>& names, bool& isOpen) {
  if (curPick < 0 || static_cast<size_t>(curPick) >= names.size()) curPick = 0;
  static const std::string none;
  platform::ui::GuiSkin& skin = Gui::Skin();
  Gui::BeginVertical(&skin.box);
  Gui::BeginHorizontal();
  Gui::Label(label);
  if (Gui::Button(names.empty() ? none : names[static_cast<size_t>(curPick)])) isOpen = !isOpen;
  Gui::EndHorizontal();
  if (isOpen) {
    skin.button.alignment = platform::ui::TextAnchor::MiddleLeft;
    for (size_t i = 0; i < names.size(); ++i) {
      Gui::BeginHorizontal();
      Gui::Label(static_cast<int>(i) == curPick ? " > " : " - ");
      // The loop runs on after a press, so the remaining rows are still drawn; the list is gone on
      // the next pass.
      if (Gui::Button(names[i])) {
        isOpen = false;
        curPick = static_cast<int>(i);
      }
      Gui::EndHorizontal();
    }
    skin.button.alignment = platform::ui::TextAnchor::MiddleCenter;
  }
  Gui::EndVertical();
  return curPick;
}

const std::string& GameEditorUI::ListPicker(std::string_view label, const std::string& curPickString,
                                            const std::vector<std::string>& names, bool& isOpen) {
  static const std::string none;
  // An unknown string leaves 0, the first entry; if a name occurs twice, the later one is marked.
  // The answer refers into names, so it lives only as long as that list is unchanged.
  int index = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == curPickString) index = static_cast<int>(i);
  index = ListPicker(label, index, names, isOpen);
  return names.empty() ? none : names[static_cast<size_t>(index)];
}

float GameEditorUI::Slider(std::string_view label, float val, float minVal, float maxVal) {
  Gui::BeginVertical(&Gui::Skin().box);
  Gui::BeginHorizontal();
  Gui::Label(label);
  // Formatted before the slider is drawn, so a drag shows in the number one pass later.
  std::string& text = Scratch(2);
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(val));
  text.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  Gui::Label(text, {GuiOption::Width(0.2f * Settings().menuWidth())});
  Gui::EndHorizontal();
  val = Gui::HorizontalSlider(val, minVal, maxVal);
  Gui::EndVertical();
  return val;
}

// PopMenu runs in the middle of the pass, and the rest of the calling menu's DrawEditor still
// follows it.
bool GameEditorUI::BackButton() {
  if (!Gui::Button("Back")) return false;
  if (GameEditor* editor = GameEditor::instance()) editor->PopMenu();
  return true;
}

}  // namespace framework
