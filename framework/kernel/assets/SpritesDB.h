#pragma once
// An editor-time database of sprites by packing tag (each tag's sprites by name, with the
// id of the asset they come from), saved as "Atlas.json" in the resources folder. Nothing
// reads it at run time.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/serial/Fwd.h"

namespace framework {

class AtlasData {
 public:
  platform::OrderedMap<std::string> spriteAtlas;  // sprite name to asset GUID
  std::string Name;                                // the packing tag

  size_t Count() const { return spriteAtlas.size(); }
  // Nothing when the name is there already.
  void AddSprite(const std::string& name, const std::string& guid);
  std::vector<std::string> GetAllGUID() const;
  // Empty, with a log line, out of range.
  std::string GetGUIDAt(size_t index) const;
  void Delete(const std::string& name);
  void Delete(const std::vector<std::string>& names);
  // Every sprite of that GUID.
  void DeleteGUID(const std::string& guid);

  static void Describe(platform::serial::Fields<AtlasData>& f);
};

class SpritesDB {
 public:
  static constexpr std::string_view PATH = "Assets/Resources/Atlas.json";

  platform::OrderedMap<AtlasData> atlases;  // by packing tag

  size_t AtlasCount() const { return atlases.size(); }
  size_t SpritesCount() const;
  // Makes the tag's entry when it is new.
  void Add(const std::string& packingTag, const std::string& name, const std::string& guid);
  std::vector<std::string> GetAllPackingTags() const;
  platform::OrderedMap<AtlasData>& GetAllSprites() { return atlases; }
  // None, with a log line, out of range.
  AtlasData* GetAtlasAt(size_t index);
  void DeleteAtlas(size_t index);
  // Writes the database atomically to "Atlas.json" in the resources folder; false, with a
  // log line, when it could not.
  bool Save() const;

  static void Describe(platform::serial::Fields<SpritesDB>& f);
};

}  // namespace framework
