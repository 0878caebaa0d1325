#include "platform/window/Textures.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/window/Gl.h"
#include "platform/window/Png.h"

namespace platform::window {

std::optional<std::filesystem::path> FindTextureFile(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const bool bare = name.find('/') == std::string::npos;
  for (const std::string& path : {name, bare ? "Sprites/" + name : std::string()}) {
    if (path.empty()) continue;
    for (const char* ext : {"", ".png", ".bmp"})
      if (auto file = Resources::Resolve(path, ext)) return file;
  }
  return std::nullopt;
}

bool ReadTextureFile(const std::filesystem::path& file, Image8& out, std::string& error) {
  const std::string suffix = file.extension().string();
  if (suffix != ".bmp" && suffix != ".BMP") return ReadPng(file, out, error);
  SDL_Surface* raw = SDL_LoadBMP(file.string().c_str());
  SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (rgba) {
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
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

TextureCache::~TextureCache() {
  for (auto& [name, info] : _textures)
    if (info.id) glDeleteTextures(1, &info.id);
}

TextureInfo TextureCache::Texture(const std::string& name) {
  if (name.empty()) return {};
  auto it = _textures.find(name);
  if (it != _textures.end()) return it->second;
  TextureInfo info = Load(name);
  _textures.emplace(name, info);
  return info;
}

TextureInfo TextureCache::Load(const std::string& name) {
  Image8 image;
  std::string error;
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
  // GL counts rows from the bottom.
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> flipped(image.rgba.size());
  bool translucent = false;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&flipped[row * (image.height - 1 - y)], &image.rgba[row * y], row);
  for (size_t i = 3; i < flipped.size() && !translucent; i += 4) translucent = flipped[i] < 255;
  TextureInfo info;
  info.id = gl::CreateTexture(image.width, image.height, flipped.data(), true, true);
  info.width = image.width;
  info.height = image.height;
  info.translucent = translucent;
  return info;
}

}  // namespace platform::window
