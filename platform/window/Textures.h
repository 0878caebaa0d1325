#pragma once
// Textures by name, for the renderers: what a renderer's texture, a sprite or an image
// names is an image registered at run time, a sprite of an atlas ("Sprites/Atlases/Icons#coin":
// that rect of the atlas image), or an asset ("Sprites/Apple" -> assets/Sprites/Apple.png,
// or .bmp, or the file itself); a name without a folder is looked for in "Sprites/" too
// ("coin" -> assets/Sprites/coin.png). A name that loads nothing is logged once and
// draws untextured.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/window/Png.h"

namespace platform::window {

// The file a texture name loads from under the assets root, or none.
std::optional<std::filesystem::path> FindTextureFile(const std::string& name);
// Reads a texture file (PNG, or BMP by its extension); false with error set.
bool ReadTextureFile(const std::filesystem::path& file, Image8& out, std::string& error);
// The picture a sprite name shows: a run-time image, an atlas sprite's rect cut from its
// atlas image, or a file; false with error set.
bool ReadSpriteImage(const std::string& name, Image8& out, std::string& error);

struct TextureInfo {
  uint32_t id = 0;  // 0: none, draw the plain colour
  int width = 0, height = 0;  // of the sprite: an atlas sprite's rect
  bool translucent = false;  // some pixel is not opaque
  Vec4 uv{0, 0, 1, 1};       // where the sprite lies in the texture (u0, v0, u1, v1)
};

class ITextureSource {
 public:
  virtual ~ITextureSource() = default;
  virtual TextureInfo Texture(const std::string& name) = 0;
};

// GL textures loaded on first use and kept for the run; needs a current GL context.
class TextureCache : public ITextureSource {
 public:
  TextureCache() = default;
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  TextureInfo Texture(const std::string& name) override;
  size_t Size() const { return _textures.size(); }

 private:
  TextureInfo Load(const std::string& name);
  TextureInfo Upload(const Image8& image);
  std::unordered_map<std::string, TextureInfo> _textures;
};

}  // namespace platform::window
