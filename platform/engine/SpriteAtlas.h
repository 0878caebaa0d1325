#pragma once
// A sprite atlas: one image and the table of the sprites cut from it, looked up by
// sprite name. The asset at path P is the table "P.json" with its image "P.png" beside it:
//
//   { "sprites": [ { "name": "coin", "rect": { "x": 0, "y": 0, "width": 32, "height": 32 } } ] }
//
// Rects are pixels of the image, from its top-left corner. A sprite of the atlas is named
// "P#coin" wherever content or code names a sprite; the renderers draw that part of the
// image.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Sprite.h"
#include "platform/serial/Fwd.h"

namespace platform {

struct AtlasSprite {
  std::string name;
  Rect rect;
  static void Describe(serial::Fields<AtlasSprite>& f);
};

class SpriteAtlas {
 public:
  static constexpr char SEPARATOR = '#';

  std::vector<AtlasSprite> sprites;
  static void Describe(serial::Fields<SpriteAtlas>& f);

  // The atlas at an asset path, or one registered under that name; null when its table
  // is missing or unreadable (logged).
  static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);
  // Atlases that live outside the assets folder (in a downloaded bundle), by Name(); their
  // image is the run-time image of the same name. Main thread only.
  static void Register(std::shared_ptr<const SpriteAtlas> atlas);
  static void Unregister(std::string_view name);
  // An atlas from a table already read, named path (its sprites are "path#name"); null
  // when the table does not read (logged).
  static std::shared_ptr<const SpriteAtlas> FromJson(std::string path, const serial::Json& table);

  const std::string& Name() const { return _path; }
  size_t SpriteCount() const { return sprites.size(); }
  // A sprite by name; the first entry wins where a name repeats.
  const AtlasSprite* Find(std::string_view name) const;
  std::optional<Sprite> GetSprite(std::string_view name) const;

  // Splits "atlas#sprite"; false when the name names no atlas sprite.
  static bool Split(std::string_view name, std::string_view& atlas, std::string_view& sprite);
  // A rect of an image of the size given as texture coordinates (u0, v0, u1, v1), with v
  // up from the image's bottom row as the renderers upload it.
  static Vec4 UvRect(const Rect& pixels, int width, int height);

 private:
  void Index();

  std::string _path;
  std::unordered_map<std::string, size_t> _index;
};

}  // namespace platform
