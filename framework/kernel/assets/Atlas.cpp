/*
 * Turns the atlas's serialized list of sprite entries into a lookup by name, and describes the
 * atlas and its settings to the serializer. Setup must run after the list is loaded or changed,
 * because GetSprite reads only the lookup.
 */
#include "framework/kernel/assets/Atlas.h"

#include <algorithm>

#include "platform/serial/Serial.h"

namespace framework {

void SpriteData::Describe(platform::serial::Fields<SpriteData>& f) {
  f("sprite", &SpriteData::sprite);
  f("name", &SpriteData::name);
}

void Atlas::Describe(platform::serial::Fields<Atlas>& f) { f("spritesData", &Atlas::spritesData); }

void Atlas::Setup() {
  atlasDict.clear();
  for (const SpriteData& data : spritesData) {
    if (atlasDict.count(data.name)) continue;
    auto sprite = platform::FindSprite(data.sprite);
    // A sprite that cannot be found still gets an entry, with its name and a zero vector, so
    // GetSprite returns null only for names absent from the lookup.
    atlasDict.emplace(data.name, std::make_shared<const platform::Sprite>(
                                     sprite ? std::move(*sprite) : platform::Sprite{data.sprite, platform::Vec2(0)}));
  }
}

std::shared_ptr<const platform::Sprite> Atlas::GetSprite(const std::string& name) const {
  auto it = atlasDict.find(name);
  return it == atlasDict.end() ? nullptr : it->second;
}

void Atlas::AddSprite(const std::string& name, const std::string& sprite) {
  // Entries compare equal by name alone, so the probe's sprite field plays no part.
  if (std::find(spritesData.begin(), spritesData.end(), SpriteData{"", name}) != spritesData.end()) return;
  spritesData.push_back({sprite, name});
}

void CustomAtlasSettings::Settings::Describe(platform::serial::Fields<Settings>& f) {
  f("BuildAtlases", &Settings::BuildAtlases);
  f("BundleAtlasesNames", &Settings::BundleAtlasesNames);
}

void CustomAtlasSettings::Describe(platform::serial::Fields<CustomAtlasSettings>& f) {
  f("Atlases", &CustomAtlasSettings::Atlases);
}

void CustomAtlasSettings::InstallBindings(platform::di::Container& container,
                                          std::shared_ptr<CustomAtlasSettings> self) const {
  // Binds the passed pointer, because a plain this carries no shared ownership.
  container.Bind<CustomAtlasSettings>().FromInstance(std::move(self));
}

}  // namespace framework
