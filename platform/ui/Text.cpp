/*
 * Keeps a label's string and derives two things from it: the text that is drawn and an estimated
 * size. VisibleText strips the markup, cuts to the character limit and caches the result, which
 * the setters only mark as outdated. Setters whose value enters the size estimate also call
 * SetLayoutDirty, and an unchanged value returns early without either.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::ui {

void Text::SetText(std::string_view text) {
  if (text == _text) return;
  _text.assign(text);
  _visibleDirty = true;
  SetLayoutDirty();
}

void Text::SetMaxVisibleCharacters(int count) {
  if (count < -1) count = -1;
  if (count == _maxVisibleCharacters) return;
  _maxVisibleCharacters = count;
  // No SetLayoutDirty here: the size estimate reads _text, not the cut text.
  _visibleDirty = true;
}

std::string Text::StripTags(std::string_view text) {
  static constexpr std::string_view TAGS[] = {"<b>", "</b>", "<i>", "</i>", "</color>", "</size>"};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool tag = false;
    if (text[i] == '<') {
      for (std::string_view t : TAGS)
        if (text.substr(i, t.size()) == t) {
          i += t.size();
          tag = true;
          break;
        }
      // Opening tags with a value run up to the next '>'; if there is none, the '<' stays as plain
      // text.
      if (!tag && (text.substr(i, 7) == "<color=" || text.substr(i, 6) == "<size="))
        if (const size_t close = text.find('>', i); close != std::string_view::npos) {
          i = close + 1;
          tag = true;
        }
    }
    if (!tag) out += text[i++];
  }
  return out;
}

const std::string& Text::VisibleText() const {
  // richText is a public field without a setter, so the value the cache was built with is compared
  // as well.
  if (!_visibleDirty && _visibleRich == richText) return _visible;
  _visible = richText ? StripTags(_text) : _text;
  if (_maxVisibleCharacters >= 0) {
    int count = 0;
    size_t cut = 0;
    while (cut < _visible.size() && count < _maxVisibleCharacters) {
      // Steps over a whole code point so that the cut cannot split one: with a limit of 1, both
      // bytes of "é" stay.
      ++cut;
      while (cut < _visible.size() && (static_cast<unsigned char>(_visible[cut]) & 0xC0) == 0x80) ++cut;
      ++count;
    }
    _visible.resize(cut);
  }
  _visibleDirty = false;
  _visibleRich = richText;
  return _visible;
}

void Text::SetFontSize(int size) {
  if (size < 0) {
    Log::Error("Text '" + Name() + "': font size " + std::to_string(size) + " is below 0; using 0");
    size = 0;
  }
  if (size == _fontSize) return;
  _fontSize = size;
  SetLayoutDirty();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == _lineSpacing) return;
  _lineSpacing = spacing;
  SetLayoutDirty();
}

int Text::LongestLineLength() const {
  int longest = 0, current = 0;
  for (unsigned char ch : _text) {
    if (ch == '\n') {
      longest = std::max(longest, current);
      current = 0;
    } else if ((ch & 0xC0) != 0x80) {
      ++current;  // not a UTF-8 continuation byte
    }
  }
  return std::max(longest, current);
}

int Text::LineCount() const {
  if (_text.empty()) return 0;
  // "a\n" gives 2, as a trailing newline opens another line.
  return 1 + static_cast<int>(std::count(_text.begin(), _text.end(), '\n'));
}

float Text::PreferredWidth() const { return static_cast<float>(LongestLineLength()) * _fontSize * GLYPH_ADVANCE; }

float Text::PreferredHeight() const { return static_cast<float>(LineCount()) * _fontSize * _lineSpacing; }

}  // namespace platform::ui
