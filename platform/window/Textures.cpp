/*
 * Finds the image behind a texture name and gives it either as pixels in memory or as a GL
 * texture. Both ways try the same order: RuntimeImages, then a sprite within an atlas, then a
 * plain file. TextureCache keeps the outcome per name, and a sprite asks the cache for its atlas,
 * so sprites of one atlas share one texture. Uploading and destroying need the GL context to be
 * current.
 */
#include "platform/window/Textures.h"

#include <SDL.h>

#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/window/Gl.h"
#include "platform/window/Png.h"

namespace platform::window {

std::optional<std::filesystem::path> FindTextureFile(const std::string& name) { return FindImageFile(name); }

bool ReadTextureFile(const std::filesystem::path& file, Image8& out, std::string& error) {
  const std::string suffix = file.extension().string();
  if (suffix != ".bmp" && suffix != ".BMP") return ReadPng(file, out, error);
  SDL_Surface* raw = SDL_LoadBMP(file.string().c_str());
  // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory as R,
  // G, B, A.
  SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (rgba) {
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because a surface's pitch can be larger than width * 4, while out has no
    // padding.
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(&out.rgba[static_cast<size_t>(y) * rgba->w * 4],
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  static_cast<size_t>(rgba->w) * 4);
  } else {
    error = SDL_GetError();
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(raw);
  return rgba != nullptr;
}

bool ReadSpriteImage(const std::string& name, Image8& out, std::string& error) {
  if (auto png = RuntimeImages::Find(name)) return DecodePng(png->data(), png->size(), out, error);
  std::string_view atlasPath, spriteName;
  if (SpriteAtlas::Split(name, atlasPath, spriteName)) {
    auto atlas = SpriteAtlas::Load(atlasPath);
    const AtlasSprite* sprite = atlas ? atlas->Find(spriteName) : nullptr;
    const auto file = FindTextureFile(std::string(atlasPath));
    Image8 whole;
    if (!sprite || !file) {
      error = "no such atlas sprite";
      return false;
    }
    if (!ReadTextureFile(*file, whole, error)) return false;
    const int x0 = static_cast<int>(sprite->rect.x), y0 = static_cast<int>(sprite->rect.y);
    const int w = static_cast<int>(sprite->rect.width), h = static_cast<int>(sprite->rect.height);
    // Checked before the copy, which would otherwise read outside the atlas: in an atlas 8 wide, x
    // 4 and width 5 end at 9 and are refused.
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > whole.width || y0 + h > whole.height) {
      error = "the sprite's rect lies outside its atlas image";
      return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      std::memcpy(&out.rgba[static_cast<size_t>(y) * w * 4], whole.Pixel(x0, y0 + y), static_cast<size_t>(w) * 4);
    return true;
  }
  const auto file = FindTextureFile(name);
  if (!file) {
    error = "no file";
    return false;
  }
  return ReadTextureFile(*file, out, error);
}

TextureCache::~TextureCache() {
  // An atlas's sprites share its texture.
  std::unordered_set<uint32_t> ids;
  // Names that failed hold id 0 and are skipped. insert reports true only the first time an id is
  // seen, so a shared texture is deleted once.
  for (auto& [name, info] : _textures)
    if (info.id && ids.insert(info.id).second) glDeleteTextures(1, &info.id);
}

TextureInfo TextureCache::Texture(const std::string& name) {
  if (name.empty()) return {};
  auto it = _textures.find(name);
  if (it != _textures.end()) return it->second;
  TextureInfo info = Load(name);
  // A failure is stored as well, so a missing file is looked for and logged once, not at each
  // request.
  _textures.emplace(name, info);
  return info;
}

TextureInfo TextureCache::Load(const std::string& name) {
  Image8 image;
  std::string error;
  if (auto png = RuntimeImages::Find(name)) {
    if (!DecodePng(png->data(), png->size(), image, error)) {
      Log::Error("texture '" + name + "': " + error + "; drawn in its plain colour");
      return {};
    }
    return Upload(image);
  }
  std::string_view atlasPath, spriteName;
  if (SpriteAtlas::Split(name, atlasPath, spriteName)) {
    // The atlas image is one texture; each of its sprites is a rect of it.
    auto atlas = SpriteAtlas::Load(atlasPath);
    const AtlasSprite* sprite = atlas ? atlas->Find(spriteName) : nullptr;
    if (!sprite) {
      Log::Warning("texture '" + name + "': no such asset; drawn in its plain colour");
      return {};
    }
    // Going through Texture uploads the atlas once for all its sprites; a failure has been logged
    // there.
    TextureInfo info = Texture(std::string(atlasPath));
    if (!info.id) return {};
    // The uv rect needs the atlas's full size, so it comes before width and height are replaced by
    // the sprite's. translucent keeps the atlas's value, so an opaque sprite counts as translucent
    // when another part of the atlas is.
    info.uv = SpriteAtlas::UvRect(sprite->rect, info.width, info.height);
    info.width = static_cast<int>(sprite->rect.width);
    info.height = static_cast<int>(sprite->rect.height);
    return info;
  }
  const auto file = FindTextureFile(name);
  // Art not made yet is drawn flat; art that cannot be read is a broken asset.
  if (!file) {
    Log::Warning("texture '" + name + "': no such asset; drawn in its plain colour");
    return {};
  }
  if (!ReadTextureFile(*file, image, error)) {
    Log::Error("texture '" + name + "': " + error + "; drawn in its plain colour");
    return {};
  }
  return Upload(image);
}

TextureInfo TextureCache::Upload(const Image8& image) {
  // GL counts rows from the bottom.
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> flipped(image.rgba.size());
  bool translucent = false;
  // With three rows, row 0 goes to row 2 and row 2 to row 0.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&flipped[row * (image.height - 1 - y)], &image.rgba[row * y], row);
  // Byte 3 of each pixel is alpha; a single value below 255 marks the whole image and ends the
  // search.
  for (size_t i = 3; i < flipped.size() && !translucent; i += 4) translucent = flipped[i] < 255;
  TextureInfo info;
  info.id = gl::CreateTexture(image.width, image.height, flipped.data(), true, true);
  info.width = image.width;
  info.height = image.height;
  info.translucent = translucent;
  return info;
}

}  // namespace platform::window
