/*
 * Turns code points into white bitmaps with alpha coverage, packs them into one square pixel
 * buffer and remembers where each went. Open has to succeed before glyphs are asked for. Get looks
 * in the cache and on a miss calls Rasterise, which takes a font from Font and space from Reserve.
 * Reserve and Clear widen a range of dirty rows that TakeDirtyRows hands over and resets. A full
 * atlas is cleared in the middle of a lookup, so callers must compare Generation and fetch their
 * glyphs again when it moves.
 */
#include "platform/window/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace platform::window {
namespace {
constexpr int WHITE_BLOCK = 4;
constexpr int PADDING = 1;

// Face, size and code point occupy separate bits (from 48 up, 32 to 47, 0 to 31), so keys can't
// collide while sizes are clamped to 160.
uint64_t GlyphKey(int face, int size, uint32_t codepoint) {
  return (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(size) << 32) | codepoint;
}
}  // namespace

GlyphAtlas::GlyphAtlas() : _pixels(static_cast<size_t>(SIZE) * SIZE * 4, 0) { Clear(); }

GlyphAtlas::~GlyphAtlas() {
  for (auto& [key, font] : _fonts) TTF_CloseFont(font);
  _fonts.clear();
  if (_open) TTF_Quit();
}

bool GlyphAtlas::Open(const FontFiles& fonts, std::string& error) {
  if (!_open) {
    if (TTF_Init() != 0) {
      error = std::string("SDL_ttf did not start: ") + TTF_GetError();
      return false;
    }
    _open = true;
  }
  _files = fonts;
  // Opening one size now reports a bad file here rather than at the first text.
  if (!Font(REGULAR, 16)) {
    error = "cannot open font '" + fonts.regular.string() + "': " + TTF_GetError();
    return false;
  }
  return true;
}

int GlyphAtlas::ClampSize(int pixelSize) { return std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE); }

TTF_Font* GlyphAtlas::Font(Face face, int pixelSize) {
  // Sizes stay below 1000, so the faces don't overlap: bold at 16 gives 1016.
  const int key = face * 1000 + pixelSize;
  auto it = _fonts.find(key);
  if (it != _fonts.end()) return it->second;
  const auto& file = face == BOLD ? _files.bold : _files.regular;
  TTF_Font* font = _open ? TTF_OpenFont(file.string().c_str(), pixelSize) : nullptr;
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  _fonts.emplace(key, font);
  return font;
}

FontMetrics GlyphAtlas::Metrics(Face face, int pixelSize) {
  FontMetrics m;
  TTF_Font* font = Font(face, ClampSize(pixelSize));
  if (!font) return m;
  m.ascent = TTF_FontAscent(font);
  m.height = TTF_FontHeight(font);
  m.lineSkip = TTF_FontLineSkip(font);
  return m;
}

// The reference survives later insertions but not a Clear, which empties the map.
const Glyph& GlyphAtlas::Get(Face face, int pixelSize, uint32_t codepoint) {
  pixelSize = ClampSize(pixelSize);
  const uint64_t key = GlyphKey(face, pixelSize, codepoint);
  auto it = _glyphs.find(key);
  if (it != _glyphs.end()) return it->second;
  // Rasterise runs before the insertion, so when it clears the atlas the new glyph is still
  // recorded in the fresh map.
  return _glyphs.emplace(key, Rasterise(face, pixelSize, codepoint)).first->second;
}

Glyph GlyphAtlas::Rasterise(Face face, int pixelSize, uint32_t codepoint) {
  Glyph g;
  TTF_Font* font = Font(face, pixelSize);
  if (!font) return g;
  // The question mark is cached under the code point asked for, as Get made the key beforehand.
  if (!TTF_GlyphIsProvided32(font, codepoint)) codepoint = '?';
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return g;
  g.advance = advance;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(rendered);
  if (!surface) return g;
  // Crop to the covered pixels; the surface's origin is the line top at the pen, moved
  // left by a negative bearing.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  auto alphaAt = [&](int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    return static_cast<uint8_t>(row[x] >> 24);
  };
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  // A blank such as a space leaves x1 at -1: it takes no atlas room and keeps just its advance.
  if (x1 >= 0) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int ax = 0, ay = 0;
    if (Reserve(w, h, ax, ay)) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* p = &_pixels[(static_cast<size_t>(ay + y) * SIZE + ax + x) * 4];
          p[0] = p[1] = p[2] = 255;
          p[3] = alphaAt(x0 + x, y0 + y);
        }
      g.width = w;
      g.height = h;
      g.left = std::min(minX, 0) + x0;
      g.top = y0;
      g.u0 = static_cast<float>(ax) / SIZE;
      g.v0 = static_cast<float>(ay) / SIZE;
      g.u1 = static_cast<float>(ax + w) / SIZE;
      g.v1 = static_cast<float>(ay + h) / SIZE;
    }
  }
  SDL_FreeSurface(surface);
  return g;
}

bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
  if (width + PADDING > SIZE || height + PADDING > SIZE) return false;
  // Glyphs fill a shelf left to right; the next shelf begins below the tallest one placed.
  if (_shelfX + width + PADDING > SIZE) {
    _shelfY += _shelfHeight;
    _shelfX = 0;
    _shelfHeight = 0;
  }
  if (_shelfY + height + PADDING > SIZE) {
    Log::Warning("glyph atlas is full; starting it over");
    Clear();
  }
  x = _shelfX;
  y = _shelfY;
  _shelfX += width + PADDING;
  _shelfHeight = std::max(_shelfHeight, height + PADDING);
  _dirtyFirst = std::min(_dirtyFirst, y);
  _dirtyEnd = std::max(_dirtyEnd, y + height);
  return true;
}

// Restarts packing beside the white block and marks all rows dirty, since the zeroed pixels must
// replace the uploaded ones too.
void GlyphAtlas::Clear() {
  std::fill(_pixels.begin(), _pixels.end(), uint8_t{0});
  for (int y = 0; y < WHITE_BLOCK; ++y)
    for (int x = 0; x < WHITE_BLOCK; ++x) std::memset(&_pixels[(static_cast<size_t>(y) * SIZE + x) * 4], 255, 4);
  _glyphs.clear();
  _shelfX = WHITE_BLOCK + PADDING;
  _shelfY = 0;
  _shelfHeight = WHITE_BLOCK + PADDING;
  _dirtyFirst = 0;
  _dirtyEnd = SIZE;
  ++_generation;
}

// An empty range is first = SIZE, end = 0, so the min and max in Reserve work without a special
// case.
bool GlyphAtlas::TakeDirtyRows(int& first, int& end) {
  if (_dirtyFirst >= _dirtyEnd) return false;
  first = _dirtyFirst;
  end = _dirtyEnd;
  _dirtyFirst = SIZE;
  _dirtyEnd = 0;
  return true;
}

}  // namespace platform::window
