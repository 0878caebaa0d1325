#pragma once
// The links of the asset chain. Each answers what it has and hands the rest to the next
// link; the last one answers null.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/assets/Atlas.h"
#include "framework/kernel/assets/BundleCache.h"
#include "framework/kernel/assets/IAssetProvider.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "platform/core/Connection.h"

namespace framework {

class AssetProvider : public IAssetProvider {
 public:
  ~AssetProvider() override = default;

  void NextProvider(std::shared_ptr<AssetProvider> next) { nextProvider = std::move(next); }
  const std::shared_ptr<AssetProvider>& NextProvider() const { return nextProvider; }

  virtual void Dispose() {}
  std::shared_ptr<const void> Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                      CleanType cleanType) override;
  bool UnloadResource(const std::string& name) override;

 protected:
  std::shared_ptr<const void> Next(const AssetKind& kind, const std::string& name, bool closeBundle,
                                   CleanType cleanType) {
    return nextProvider ? nextProvider->Provide(kind, name, closeBundle, cleanType) : nullptr;
  }
  std::shared_ptr<AssetProvider> nextProvider;
};

// The engine's resources folder, by path.
class FromResourcesFolderProvider : public AssetProvider {
 public:
  std::shared_ptr<const void> Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                      CleanType cleanType) override;
};

// Sprites of the older atlas. A hit asked as another kind than a sprite answers null and
// the chain stops there.
class FromAtlasProvider : public AssetProvider {
 public:
  explicit FromAtlasProvider(std::shared_ptr<Atlas> atlas) : atlas(std::move(atlas)) {}
  std::shared_ptr<const void> Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                      CleanType cleanType) override;

 private:
  std::shared_ptr<Atlas> atlas;
};

// Sprites of the engine's sprite atlases, searched in list order; the same rule on kinds.
class FromNewAtlasSystemProvider : public AssetProvider {
 public:
  explicit FromNewAtlasSystemProvider(std::vector<std::shared_ptr<const platform::SpriteAtlas>> atlases)
      : atlases(std::move(atlases)) {}
  std::shared_ptr<const void> Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                      CleanType cleanType) override;
  const std::vector<std::shared_ptr<const platform::SpriteAtlas>>& Atlases() const { return atlases; }

 private:
  std::vector<std::shared_ptr<const platform::SpriteAtlas>> atlases;
};

// A bundle as the game data describes it: where it is, its version and checksum.
struct BundleSource {
  std::string name;
  std::string url;  // the bundle's full address
  BundleHash hash{};
  uint32_t crc = 0;
  int32_t priority = 0;
};

// What the bundle links need of the game data.
class IBundleCatalog {
 public:
  virtual ~IBundleCatalog() = default;
  virtual std::vector<std::string> BundleIds() const = 0;
  // None when the id has no record, or one that does not read (a bad hash or checksum).
  virtual std::optional<BundleSource> FindBundle(const std::string& id) const = 0;
};

// The preference keys of the asset-to-bundle map and the bundle versions. Downloaded names
// live under their own prefixes, so they never meet the store's other keys.
struct BundlePrefs {
  static constexpr std::string_view MAP_PREFIX = "bundlemap/";
  static constexpr std::string_view VERSION_PREFIX = "bundlever/";
  static std::string MapKey(std::string_view assetName) { return std::string(MAP_PREFIX) + std::string(assetName); }
  static std::string VersionKey(std::string_view bundleName) {
    return std::string(VERSION_PREFIX) + std::string(bundleName);
  }
};

// Assets of downloaded bundles, found through the asset-to-bundle map. A bundle stays open
// while assets taken from it are in use: each acquisition counts once, each release
// (UnloadResource, or a scene exit for ON_EXIT_SCENE acquisitions) takes one back, and
// the last one unloads the bundle with every asset loaded from it. The link only opens
// bundles already in the cache: it never waits on the network.
class FromBundleProvider : public AssetProvider {
 public:
  struct BundleData {
    std::shared_ptr<AssetBundle> bundle;
    int32_t assetsCount = 0;
  };

  FromBundleProvider(std::shared_ptr<IMessageBus> bus, std::shared_ptr<const IBundleCatalog> gameModel,
                     std::shared_ptr<BundleCache> cache);
  ~FromBundleProvider() override;

  std::shared_ptr<const void> Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                      CleanType cleanType) override;
  bool UnloadResource(const std::string& name) override;
  void Dispose() override;

  const std::map<std::string, BundleData>& OpenedBundles() const { return openedBundles; }
  const std::vector<std::string>& ToCleanOnExitScene() const { return toCleanOnExitSceneBundles; }

 private:
  void OnExitScene(const ExitSceneEvent&);
  bool Release(const std::string& bundleName);

  std::shared_ptr<IMessageBus> bus;
  std::shared_ptr<const IBundleCatalog> gameModel;
  std::shared_ptr<BundleCache> cache;
  std::map<std::string, BundleData> openedBundles;
  std::vector<std::string> toCleanOnExitSceneBundles;  // bundle names, one per acquisition
  platform::Connection _onExitScene;
};

}  // namespace framework
