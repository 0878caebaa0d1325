#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::ui {

void Text::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  SetLayoutDirty();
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
  return 1 + static_cast<int>(std::count(_text.begin(), _text.end(), '\n'));
}

float Text::PreferredWidth() const { return static_cast<float>(LongestLineLength()) * _fontSize * GLYPH_ADVANCE; }

float Text::PreferredHeight() const { return static_cast<float>(LineCount()) * _fontSize * _lineSpacing; }

}  // namespace platform::ui
