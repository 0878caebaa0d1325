/*
 * Resolves a sprite name to its size in pixels without decoding an image. FindSprite asks the
 * run-time images first, then the atlases, then the files found by FindImageFile, of which it
 * reads just the header. Run-time images live in one map for the process, so a registered name
 * hides a file of the same name.
 */
#include "platform/engine/Sprite.h"

#include <cstring>
#include <fstream>
#include <map>

#include "platform/engine/Resources.h"
#include "platform/engine/SpriteAtlas.h"

namespace platform {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
int32_t LittleEndian32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24));
}

// Width and height are signed little-endian numbers at bytes 18 and 22, hence the minimum of 26
// bytes. A negative height marks rows stored top-down: 16 by -8 reads as 16 x 8.
std::optional<Vec2> BmpSize(std::span<const uint8_t> bytes) {
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const int32_t w = LittleEndian32(&bytes[18]), h = LittleEndian32(&bytes[22]);
  if (w <= 0 || h == 0) return std::nullopt;
  return Vec2(static_cast<float>(w), static_cast<float>(h < 0 ? -h : h));
}

std::map<std::string, RuntimeImages::Bytes, std::less<>>& Registered() {
  static std::map<std::string, RuntimeImages::Bytes, std::less<>> images;
  return images;
}

}  // namespace

std::optional<std::filesystem::path> FindImageFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const bool bare = name.find('/') == std::string_view::npos;
  // A bare "coin" is tried as coin, coin.png and coin.bmp, then the same three under Sprites/. A
  // name with a slash leaves the second entry empty, and it is skipped.
  for (const std::string& path : {std::string(name), bare ? "Sprites/" + std::string(name) : std::string()}) {
    if (path.empty()) continue;
    for (const char* ext : {"", ".png", ".bmp"})
      if (auto file = Resources::Resolve(path, ext)) return file;
  }
  return std::nullopt;
}

std::optional<Vec2> PngSize(std::span<const uint8_t> bytes) {
  static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 || std::memcmp(&bytes[12], "IHDR", 4) != 0)
    return std::nullopt;
  const uint32_t w = BigEndian32(&bytes[16]), h = BigEndian32(&bytes[20]);
  if (w == 0 || h == 0) return std::nullopt;
  return Vec2(static_cast<float>(w), static_cast<float>(h));
}

std::optional<Sprite> FindSprite(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (auto png = RuntimeImages::Find(name)) {
    if (auto size = PngSize(*png)) return Sprite{std::string(name), *size};
    // A registered image without a readable size ends the search here; atlases and files are not
    // tried.
    return std::nullopt;
  }
  std::string_view atlasPath, spriteName;
  if (SpriteAtlas::Split(name, atlasPath, spriteName)) {
    auto atlas = SpriteAtlas::Load(atlasPath);
    return atlas ? atlas->GetSprite(spriteName) : std::nullopt;
  }
  auto file = FindImageFile(name);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  uint8_t header[26] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // The span covers just the bytes that were read, so a short or unopened file fails the size
  // checks below.
  const std::span<const uint8_t> read(header, static_cast<size_t>(in.gcount()));
  auto size = PngSize(read);
  if (!size) size = BmpSize(read);
  return size ? std::optional<Sprite>(Sprite{std::string(name), *size}) : std::nullopt;
}

void RuntimeImages::Register(const std::string& name, Bytes png) {
  // A null image is ignored and leaves an earlier one of that name in place.
  if (png) Registered()[name] = std::move(png);
}

void RuntimeImages::Unregister(const std::string& name) {
  auto& images = Registered();
  if (auto it = images.find(name); it != images.end()) images.erase(it);
}

RuntimeImages::Bytes RuntimeImages::Find(std::string_view name) {
  auto& images = Registered();
  auto it = images.find(name);
  return it == images.end() ? nullptr : it->second;
}

size_t RuntimeImages::Count() { return Registered().size(); }

}  // namespace platform
