#pragma once
// A sprite as content and the renderers name it: an image of the assets folder
// ("Sprites/coin", or a bare "coin" looked for in "Sprites/"), a sprite of an atlas
// ("Sprites/Atlases/Icons#coin", see SpriteAtlas.h), or an image registered at run time
// under its name (one taken from a downloaded bundle). Images and sprite renderers take
// its name; the renderers resolve it in that order: run-time image, atlas sprite, file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct Sprite {
  std::string name;
  Vec2 size{0};  // pixels; 0 when unknown
};

// The image file a name loads from under the assets root (the name itself, then with
// ".png" or ".bmp"; a bare name also in "Sprites/"), or none.
std::optional<std::filesystem::path> FindImageFile(std::string_view name);
// Width and height from the start of a PNG; none when the bytes are not one.
std::optional<Vec2> PngSize(std::span<const uint8_t> bytes);
// The sprite a name shows: a run-time image, an atlas sprite or an image file; none when
// nothing is there.
std::optional<Sprite> FindSprite(std::string_view name);

// Encoded images (PNG) registered by name at run time, so the renderers draw what a
// downloaded bundle holds. Main thread only.
class RuntimeImages {
 public:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
  static void Register(const std::string& name, Bytes png);
  static void Unregister(const std::string& name);
  static Bytes Find(std::string_view name);
  static size_t Count();
};

}  // namespace platform
