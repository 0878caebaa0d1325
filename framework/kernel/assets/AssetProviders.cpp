/*
 * Implements the links of the asset chain, where a request goes from link to link until one
 * answers or stops it. The bundle link also keeps state between calls: the open bundles with their
 * use counts, and a list of bundle names to release at scene exit. Provide adds to both, while
 * UnloadResource, the scene exit event and Dispose take from them. The other links keep no record
 * of what they hand out.
 */
#include "framework/kernel/assets/AssetProviders.h"

#include "framework/kernel/assets/BundleNames.h"
#include "platform/core/Log.h"
#include "platform/system/Preferences.h"

namespace framework {

std::shared_ptr<const void> AssetProvider::Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                                   CleanType cleanType) {
  return Next(kind, name, closeBundle, cleanType);
}

// A link that keeps no counts has nothing to release, so the call travels on and ends as false
// after the last link.
bool AssetProvider::UnloadResource(const std::string& name) {
  return nextProvider ? nextProvider->UnloadResource(name) : false;
}

std::shared_ptr<const void> FromResourcesFolderProvider::Provide(const AssetKind& kind, const std::string& name,
                                                                 bool closeBundle, CleanType cleanType) {
  if (auto asset = kind.fromResources(name)) return asset;
  return Next(kind, name, closeBundle, cleanType);
}

std::shared_ptr<const void> FromAtlasProvider::Provide(const AssetKind& kind, const std::string& name,
                                                       bool closeBundle, CleanType cleanType) {
  auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
  if (!sprite) return Next(kind, name, closeBundle, cleanType);
  // The name is taken by a sprite, so a request for another kind ends here with null instead of
  // trying the later links.
  return kind.isSprite ? sprite : nullptr;
}

std::shared_ptr<const void> FromNewAtlasSystemProvider::Provide(const AssetKind& kind, const std::string& name,
                                                                bool closeBundle, CleanType cleanType) {
  for (const auto& atlas : atlases) {
    // A null entry in the list is skipped, so the atlases after it are still searched.
    if (!atlas) continue;
    if (auto sprite = atlas->GetSprite(name))
      return kind.isSprite ? std::make_shared<const platform::Sprite>(std::move(*sprite)) : nullptr;
  }
  return Next(kind, name, closeBundle, cleanType);
}

FromBundleProvider::FromBundleProvider(std::shared_ptr<IMessageBus> bus_, std::shared_ptr<const IBundleCatalog> model,
                                       std::shared_ptr<BundleCache> cache_)
    : bus(std::move(bus_)), gameModel(std::move(model)), cache(std::move(cache_)) {
  // Without a bus no scene exit arrives, and ON_EXIT_SCENE uses then last until UnloadResource or
  // Dispose.
  if (bus) _onExitScene = bus->Connect<ExitSceneEvent>(this, &FromBundleProvider::OnExitScene);
}

FromBundleProvider::~FromBundleProvider() { Dispose(); }

std::shared_ptr<const void> FromBundleProvider::Provide(const AssetKind& kind, const std::string& name,
                                                        bool closeBundle, CleanType cleanType) {
  // Map entries and bundle lookups use the lower-cased key, while the next link gets the name as
  // the caller wrote it.
  const std::string key = ToLowerAscii(name);
  const std::string bundleName = platform::Preferences::Current().GetString(BundlePrefs::MapKey(key));
  if (bundleName.empty() || !IsPlainBundleName(bundleName)) return Next(kind, name, closeBundle, cleanType);

  std::shared_ptr<const void> asset;
  bool keep = !closeBundle;
  // An open bundle is shared, so closeBundle is ignored here: the use is counted and needs its own
  // release. A miss leaves the count as it was.
  if (auto opened = openedBundles.find(bundleName); opened != openedBundles.end()) {
    asset = kind.fromBundle(*opened->second.bundle, key);
    if (!asset) return Next(kind, name, closeBundle, cleanType);
    ++opened->second.assetsCount;
    keep = true;
  } else {
    auto source = gameModel ? gameModel->FindBundle(bundleName) : std::nullopt;
    if (!source) {
      platform::Log::Warning("#AssetManager# bundle '" + bundleName + "' has no record in the game data");
      return Next(kind, name, closeBundle, cleanType);
    }
    auto bundle = cache ? cache->OpenCached(bundleName, source->hash, source->crc) : nullptr;
    if (!bundle) return Next(kind, name, closeBundle, cleanType);
    asset = kind.fromBundle(*bundle, key);
    if (!asset) {
      // Opened for an asset it does not hold: closed again, keeping nothing.
      bundle->Unload(false);
      return Next(kind, name, closeBundle, cleanType);
    }
    // Unload(false) closes the bundle but leaves the asset just taken usable, where Unload(true)
    // would free it too. Nothing is counted, so no release is due.
    if (closeBundle) bundle->Unload(false);
    else openedBundles[bundleName] = BundleData{std::move(bundle), 1};
  }
  // Adds the name once per acquisition, duplicates included: two scene uses of one bundle give two
  // entries, and the exit takes two off its count.
  if (keep && cleanType == CleanType::ON_EXIT_SCENE) toCleanOnExitSceneBundles.push_back(bundleName);
  return asset;
}

// Takes back one use of the bundle as a whole, whichever of its assets was acquired. Returns false
// when the bundle is not open.
bool FromBundleProvider::Release(const std::string& bundleName) {
  auto it = openedBundles.find(bundleName);
  if (it == openedBundles.end()) return false;
  if (--it->second.assetsCount <= 0) {
    it->second.bundle->Unload(true);
    openedBundles.erase(it);
  }
  return true;
}

bool FromBundleProvider::UnloadResource(const std::string& name) {
  std::string key = ToLowerAscii(name);
  // The name of an instantiated copy names its template.
  if (const size_t clone = key.find("(clone)"); clone != std::string::npos) key.erase(clone);
  const std::string bundleName = platform::Preferences::Current().GetString(BundlePrefs::MapKey(key));
  // The map leads from the asset to its bundle, so an entry must still name the bundle the asset
  // came from for the use to be found.
  if (!bundleName.empty() && Release(bundleName)) return true;
  return AssetProvider::UnloadResource(key);
}

void FromBundleProvider::OnExitScene(const ExitSceneEvent&) {
  std::vector<std::string> pending;
  // Swapping empties the list before any release, so a second exit does not release the same uses
  // again.
  pending.swap(toCleanOnExitSceneBundles);
  for (const std::string& bundleName : pending) Release(bundleName);
}

// Unloads open bundles whatever their counts, freeing assets still held by callers. The destructor
// calls it again after an explicit call, when both containers are already empty.
void FromBundleProvider::Dispose() {
  for (auto& [name, data] : openedBundles) data.bundle->Unload(true);
  openedBundles.clear();
  toCleanOnExitSceneBundles.clear();
  _onExitScene.Dispose();
}

}  // namespace framework
