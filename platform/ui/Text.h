#pragma once
// A text label. Headless there is no glyph layout: the preferred size is an estimate from
// the character count of the longest line, the font size and the line count, enough for
// layout groups and content size fitters to size labels plausibly.
#include <string>
#include <string_view>

#include "platform/serial/Fwd.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace platform::ui {


class Text : public Graphic {
 public:
  // Average advance of a glyph as a fraction of the font size, for the width estimate.
  static constexpr float GLYPH_ADVANCE = 0.55f;

  std::string font;
  TextAnchor alignment = TextAnchor::UpperLeft;
  static void Describe(serial::Fields<Text>& f);
  // text, fontSize and lineSpacing go through their setters (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, Text& c, serial::ReadContext& ctx);
  static void WriteJson(const Text& c, serial::Json& out, serial::WriteContext& ctx);

  const std::string& GetText() const { return _text; }
  // Copied into the label's own storage, so a text that fits allocates nothing.
  void SetText(std::string_view text);
  // Room for a text of that many bytes, for labels that change while the game runs.
  void ReserveText(size_t bytes) { _text.reserve(bytes); }
  int FontSize() const { return _fontSize; }
  void SetFontSize(int size);
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing);

  // Rich text: <b>, <i>, <color=…> and <size=…> with their closings are markup, not
  // characters. The visible characters (code points after markup) can be limited; -1
  // shows them all.
  bool richText = true;
  int MaxVisibleCharacters() const { return _maxVisibleCharacters; }
  void SetMaxVisibleCharacters(int count);
  // What is drawn: the text without its markup, cut to the visible characters.
  const std::string& VisibleText() const;
  // Removes the markup tags from a text.
  static std::string StripTags(std::string_view text);

  // Code points of the longest line (UTF-8) and the number of lines.
  int LongestLineLength() const;
  int LineCount() const;

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 private:
  std::string _text;
  int _fontSize = 14;
  float _lineSpacing = 1.0f;
  int _maxVisibleCharacters = -1;
  mutable std::string _visible;
  mutable bool _visibleDirty = true;
  mutable bool _visibleRich = true;
};

}  // namespace platform::ui
