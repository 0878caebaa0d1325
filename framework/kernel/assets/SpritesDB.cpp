/*
 * Keeps sprite ids in two levels of maps, packing tag to atlas and sprite name to GUID, and writes
 * the whole as JSON. SpritesDB creates an atlas when its tag first appears and leaves the sprites
 * to AtlasData. Access by index walks the map's own order, so an index holds only until an entry
 * before it is erased.
 */
#include "framework/kernel/assets/SpritesDB.h"

#include <iterator>

#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"
#include "platform/system/FileIo.h"

namespace framework {

// try_emplace leaves an existing entry alone, so the first GUID given for a name stays until the
// name is deleted.
void AtlasData::AddSprite(const std::string& name, const std::string& guid) { spriteAtlas.try_emplace(name, guid); }

// One GUID per sprite, in map order; a GUID shared by two names appears twice.
std::vector<std::string> AtlasData::GetAllGUID() const {
  std::vector<std::string> out;
  out.reserve(spriteAtlas.size());
  for (const auto& [name, guid] : spriteAtlas) out.push_back(guid);
  return out;
}

std::string AtlasData::GetGUIDAt(size_t index) const {
  if (index >= spriteAtlas.size()) {
    platform::Log::Error("#SpritesDB# no sprite " + std::to_string(index) + " in '" + Name + "'");
    return {};
  }
  return std::next(spriteAtlas.begin(), static_cast<std::ptrdiff_t>(index))->second;
}

void AtlasData::Delete(const std::string& name) { spriteAtlas.erase(name); }

void AtlasData::Delete(const std::vector<std::string>& names) {
  for (const std::string& name : names) Delete(name);
}

void AtlasData::DeleteGUID(const std::string& guid) {
  // The names are gathered first and erased afterwards, because erasing inside the loop would
  // change the map being walked.
  std::vector<std::string> names;
  for (const auto& [name, id] : spriteAtlas)
    if (id == guid) names.push_back(name);
  Delete(names);
}

void AtlasData::Describe(platform::serial::Fields<AtlasData>& f) {
  f("Name", &AtlasData::Name);
  f("spriteAtlas", &AtlasData::spriteAtlas);
}

size_t SpritesDB::SpritesCount() const {
  size_t count = 0;
  for (const auto& [tag, atlas] : atlases) count += atlas.Count();
  return count;
}

void SpritesDB::Add(const std::string& packingTag, const std::string& name, const std::string& guid) {
  auto [it, made] = atlases.try_emplace(packingTag);
  // The tag is held both as the map key and as Name; Name is set when the entry is made.
  if (made) it->second.Name = packingTag;
  it->second.AddSprite(name, guid);
}

std::vector<std::string> SpritesDB::GetAllPackingTags() const {
  std::vector<std::string> out;
  out.reserve(atlases.size());
  for (const auto& [tag, atlas] : atlases) out.push_back(tag);
  return out;
}

AtlasData* SpritesDB::GetAtlasAt(size_t index) {
  if (index >= atlases.size()) {
    platform::Log::Error("#SpritesDB# no atlas " + std::to_string(index) + " of " + std::to_string(atlases.size()));
    return nullptr;
  }
  // The pointer leads into the map itself, so it must not be used once that atlas is deleted.
  return &std::next(atlases.begin(), static_cast<std::ptrdiff_t>(index))->second;
}

void SpritesDB::DeleteAtlas(size_t index) {
  // GetAtlasAt serves as the range check and writes the log line.
  if (!GetAtlasAt(index)) return;
  // A copy of the key, since the entry that owns it is about to be erased.
  const std::string tag = std::next(atlases.begin(), static_cast<std::ptrdiff_t>(index))->first;
  atlases.erase(tag);
}

// PATH is cut after its last slash, which leaves "Atlas.json" to be joined to the resources root.
bool SpritesDB::Save() const {
  // The editor's "Assets/Resources/" is this project's resources folder.
  const std::filesystem::path file = platform::Resources::Root() / PATH.substr(PATH.rfind('/') + 1);
  std::error_code error;
  if (!platform::WriteFileAtomically(file, platform::serial::WriteText(*this, 2), error)) {
    platform::Log::Error("#SpritesDB# could not save " + file.string() + ": " + error.message());
    return false;
  }
  return true;
}

void SpritesDB::Describe(platform::serial::Fields<SpritesDB>& f) { f("atlases", &SpritesDB::atlases); }

}  // namespace framework
