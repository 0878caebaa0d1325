#pragma once
// Glyphs of the UI's texts rasterised with SDL2_ttf into one RGBA atlas on the CPU (white
// with coverage in alpha), packed in shelves. A block of white pixels at the atlas'
// origin serves solid images, so images and texts share a texture and a draw call. The
// renderer uploads the rows that changed. When the atlas is full it starts over (logged).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window/FontLocator.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::window {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v grows with atlas rows
  int width = 0, height = 0;             // bitmap pixels; 0 for blanks
  int left = 0;                          // pen to bitmap's left edge
  int top = 0;                           // line top to bitmap's top edge
  int advance = 0;
};

struct FontMetrics {
  int ascent = 0;
  int height = 0;    // ascent + descent
  int lineSkip = 0;  // baseline to baseline
};

class GlyphAtlas {
 public:
  static constexpr int SIZE = 1024;
  static constexpr int MIN_PIXEL_SIZE = 4, MAX_PIXEL_SIZE = 160;
  enum Face { REGULAR = 0, BOLD = 1 };

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // False with a message when SDL_ttf cannot start or a font cannot be opened.
  bool Open(const FontFiles& fonts, std::string& error);
  bool IsOpen() const { return _open; }

  // pixelSize is clamped to [MIN_PIXEL_SIZE, MAX_PIXEL_SIZE].
  const Glyph& Get(Face face, int pixelSize, uint32_t codepoint);
  FontMetrics Metrics(Face face, int pixelSize);
  static int ClampSize(int pixelSize);

  // A texel of the white block, for solid fills.
  float WhiteU() const { return 1.0f / SIZE; }
  float WhiteV() const { return 1.0f / SIZE; }

  const uint8_t* Pixels() const { return _pixels.data(); }
  // Rows [first, end) changed since the last call; false when none did.
  bool TakeDirtyRows(int& first, int& end);
  // Counts restarts; glyphs fetched before a restart are stale.
  uint64_t Generation() const { return _generation; }

 private:
  TTF_Font* Font(Face face, int pixelSize);
  Glyph Rasterise(Face face, int pixelSize, uint32_t codepoint);
  bool Reserve(int width, int height, int& x, int& y);
  void Clear();

  bool _open = false;
  FontFiles _files;
  std::unordered_map<int, TTF_Font*> _fonts;        // face * 1000 + size
  std::unordered_map<uint64_t, Glyph> _glyphs;      // face, size, code point
  std::vector<uint8_t> _pixels;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  int _dirtyFirst = SIZE, _dirtyEnd = 0;
  uint64_t _generation = 0;
};

}  // namespace platform::window
