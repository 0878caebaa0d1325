/*
 * Turns JSON tables into atlases and answers lookups by sprite name. Load prefers a registered
 * atlas and otherwise reads the asset through FromJson on each call, keeping no copy itself.
 * FromJson fills the sprites, then sets the path that GetSprite puts into full names and builds
 * the index that Find needs.
 */
#include "platform/engine/SpriteAtlas.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"

namespace platform {

void AtlasSprite::Describe(serial::Fields<AtlasSprite>& f) {
  f("name", &AtlasSprite::name);
  f("rect", &AtlasSprite::rect);
}

void SpriteAtlas::Describe(serial::Fields<SpriteAtlas>& f) { f("sprites", &SpriteAtlas::sprites); }

namespace {
std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>>& RegisteredAtlases() {
  static std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases;
  return atlases;
}
}  // namespace

void SpriteAtlas::Register(std::shared_ptr<const SpriteAtlas> atlas) {
  // The move is a mere cast until the assignment runs, so Name() is still read from a filled
  // pointer.
  if (atlas) RegisteredAtlases()[atlas->Name()] = std::move(atlas);
}

void SpriteAtlas::Unregister(std::string_view name) {
  if (auto it = RegisteredAtlases().find(name); it != RegisteredAtlases().end()) RegisteredAtlases().erase(it);
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
  if (auto it = RegisteredAtlases().find(path); it != RegisteredAtlases().end()) return it->second;
  auto json = Resources::LoadJson(path);
  if (!json) return nullptr;
  return FromJson(std::string(path), *json);
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::FromJson(std::string path, const serial::Json& table) {
  auto atlas = std::make_shared<SpriteAtlas>();
  serial::Result r = serial::Populate(*atlas, table);
  if (!r.ok()) {
    Log::Error("sprite atlas '" + path + "': " + r.error());
    return nullptr;
  }
  atlas->_path = std::move(path);
  atlas->Index();
  return atlas;
}

void SpriteAtlas::Index() {
  _index.clear();
  // emplace leaves an existing key alone, which makes the first of a repeated name win. The index
  // holds positions in sprites, so it has to be rebuilt when that list changes.
  for (size_t i = 0; i < sprites.size(); ++i) _index.emplace(sprites[i].name, i);
}

const AtlasSprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = _index.find(std::string(name));
  return it == _index.end() ? nullptr : &sprites[it->second];
}

std::optional<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const AtlasSprite* s = Find(name);
  if (!s) return std::nullopt;
  return Sprite{_path + SEPARATOR + s->name, s->rect.Size()};
}

// Cuts at the last separator. The results are views into name and live no longer than its
// characters; on false they are left untouched.
bool SpriteAtlas::Split(std::string_view name, std::string_view& atlas, std::string_view& sprite) {
  const size_t at = name.rfind(SEPARATOR);
  if (at == std::string_view::npos || at == 0 || at + 1 == name.size()) return false;
  atlas = name.substr(0, at);
  sprite = name.substr(at + 1);
  return true;
}

Vec4 SpriteAtlas::UvRect(const Rect& r, int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Flips v: in a 32 x 64 image, x 8, y 0, width 8, height 16 gives u 0.25 to 0.5 and v 0.75 to 1.
  return {r.x / w, 1.0f - (r.y + r.height) / h, (r.x + r.width) / w, 1.0f - r.y / h};
}

}  // namespace platform
