#pragma once
// The framework's older atlas: a list of named sprites kept in the resources folder as the
// data asset "SpriteAtlas", and the settings that name the engine's sprite atlases the
// asset chain searches.
//
//   SpriteAtlas.json: { "spritesData": [ { "sprite": "Sprites/coin", "name": "coin" } ] }
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/di/Container.h"
#include "platform/engine/Sprite.h"
#include "platform/serial/Fwd.h"

namespace framework {

struct SpriteData {
  std::string sprite;  // the sprite's name as the renderers take it
  std::string name;
  bool operator==(const SpriteData& other) const { return name == other.name; }
  static void Describe(platform::serial::Fields<SpriteData>& f);
};

class Atlas {
 public:
  static constexpr const char* RESOURCE_NAME = "SpriteAtlas";

  std::vector<SpriteData> spritesData;
  static void Describe(platform::serial::Fields<Atlas>& f);

  // Fills the lookup from spritesData in list order; a name already present keeps its first sprite.
  void Setup();
  std::shared_ptr<const platform::Sprite> GetSprite(const std::string& name) const;
  // Appends an entry when no entry has that name; the lookup changes only on Setup.
  void AddSprite(const std::string& name, const std::string& sprite);

 private:
  std::unordered_map<std::string, std::shared_ptr<const platform::Sprite>> atlasDict;
};

// The settings asset "Settings/CustomAtlasSettings".
class CustomAtlasSettings {
 public:
  struct Settings {
    std::vector<std::string> BuildAtlases;        // asset paths of atlases shipped with the game
    std::vector<std::string> BundleAtlasesNames;  // names of atlases kept in bundles
    static void Describe(platform::serial::Fields<Settings>& f);
  };
  Settings Atlases;
  static void Describe(platform::serial::Fields<CustomAtlasSettings>& f);

  // Binds the settings themselves as an instance.
  void InstallBindings(platform::di::Container& container, std::shared_ptr<CustomAtlasSettings> self) const;
};

}  // namespace framework
