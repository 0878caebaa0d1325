#pragma once
// An asset bundle: a zip archive of assets with a manifest, "manifest.json" at its root:
//
//   { "name": "icons_android", "version": 3, "assets": ["assets/icons/goldicon.png", ...] }
//
// Asset paths are lower case, relative, and each names an entry of the archive. An asset is
// asked for by its name: the part of its path after the last "/" and before the last "."
// ("goldicon"). Kinds by extension: ".png" a sprite, ".json" an object template, a sprite
// atlas (a table with a ".png" of the same path beside it) or any data record. A bundle
// opens whole or not at all: an archive that is cut short, corrupt, or whose manifest lies
// about its entries is refused with the reason.
//
// Sprites and atlases taken out are registered under "Bundles/<bundle>/<path>" so the
// renderers draw them; Unload(true) takes them back, Unload(false) leaves them drawable.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace framework {

struct BundleManifest {
  std::string name;
  int32_t version = 0;
  std::vector<std::string> assets;
  static void Describe(platform::serial::Fields<BundleManifest>& f);
};

class AssetBundle {
 public:
  static constexpr std::string_view MANIFEST = "manifest.json";
  static constexpr std::string_view RUNTIME_PREFIX = "Bundles/";

  // Null with error set when the bytes are no whole, well-formed bundle.
  static std::shared_ptr<AssetBundle> Open(std::span<const uint8_t> archive, std::string& error);
  // A bundle archive of the manifest and the files it lists (tools and tests).
  static std::vector<uint8_t> Pack(const BundleManifest& manifest, const std::map<std::string, std::vector<uint8_t>>& files);

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& Name() const { return _manifest.name; }
  int32_t Version() const { return _manifest.version; }
  bool IsLoaded() const { return _loaded; }
  // The asset paths, in the manifest's order.
  const std::vector<std::string>& GetAllAssetNames() const { return _manifest.assets; }
  // Whether an asset of that name (or path) is in the bundle; names compare in lower case.
  bool Contains(std::string_view name) const;

  // The asset of the kind asked for under a name, or null: none of that name, or not of
  // that kind. Each call reads the asset anew.
  template <class T>
  std::shared_ptr<const T> LoadAsset(std::string_view name);
  // Every asset of a kind, in manifest order.
  template <class T>
  std::vector<std::shared_ptr<const T>> LoadAllAssets();

  // Frees the archive's bytes. With unloadAllLoadedObjects the sprites and atlases taken
  // out stop drawing as well; objects already handed out stay valid either way.
  void Unload(bool unloadAllLoadedObjects);

  // The raw bytes of an asset path, or null.
  const std::vector<uint8_t>* Bytes(std::string_view path) const;

 private:
  AssetBundle() = default;
  // The path an asset name (or path) names among the assets of that extension.
  const std::string* PathOf(std::string_view name, std::string_view extension) const;
  std::shared_ptr<const platform::serial::Json> JsonAt(const std::string& path) const;
  std::shared_ptr<const platform::Sprite> SpriteAt(const std::string& path);
  std::shared_ptr<const platform::SpriteAtlas> AtlasAt(const std::string& path);
  std::shared_ptr<const platform::Template> TemplateAt(const std::string& path) const;
  std::string RuntimeName(const std::string& path) const;

  BundleManifest _manifest;
  std::map<std::string, std::vector<uint8_t>, std::less<>> _entries;
  std::multimap<std::string, std::string, std::less<>> _byName;  // lower-cased asset name -> path
  std::vector<std::string> _registeredImages, _registeredAtlases;
  bool _loaded = true;
};

template <class T>
std::shared_ptr<const T> AssetBundle::LoadAsset(std::string_view name) {
  constexpr bool sprite = std::is_same_v<T, platform::Sprite>;
  const std::string* path = _loaded ? PathOf(name, sprite ? ".png" : ".json") : nullptr;
  if (!path) return nullptr;
  if constexpr (sprite) {
    return SpriteAt(*path);
  } else if constexpr (std::is_same_v<T, platform::SpriteAtlas>) {
    return AtlasAt(*path);
  } else if constexpr (std::is_same_v<T, platform::Template>) {
    return TemplateAt(*path);
  } else {
    auto json = JsonAt(*path);
    if (!json) return nullptr;
    auto value = std::make_shared<T>();
    platform::serial::Result r = platform::serial::Populate(*value, *json);
    if (!r.ok()) return nullptr;
    return value;
  }
}

template <class T>
std::vector<std::shared_ptr<const T>> AssetBundle::LoadAllAssets() {
  std::vector<std::shared_ptr<const T>> out;
  for (const std::string& path : _manifest.assets)
    if (auto asset = LoadAsset<T>(path)) out.push_back(std::move(asset));
  return out;
}

}  // namespace framework
