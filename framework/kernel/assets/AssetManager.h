#pragma once
// The asset chain: bundles, then the engine's sprite atlases of the atlas settings, then
// the older atlas "SpriteAtlas" when the resources folder has one, then the resources
// folder. Created once by the container and disposed with it.
#include <memory>
#include <string>
#include <tuple>

#include "framework/kernel/assets/AssetProviders.h"

namespace framework {

class AssetManager : public IAssetProvider, public IProvideFromAtlas {
 public:
  using Interfaces = std::tuple<IAssetProvider, IProvideFromAtlas>;

  AssetManager(std::shared_ptr<IMessageBus> bus, std::shared_ptr<const IBundleCatalog> staticModel,
               std::shared_ptr<BundleCache> cache, std::shared_ptr<const CustomAtlasSettings> atlasSettings);
  ~AssetManager() override;

  std::shared_ptr<const void> Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                      CleanType cleanType) override;
  bool UnloadResource(const std::string& name) override;
  std::shared_ptr<const platform::Sprite> ProvideSpriteFromAtlasByName(const std::string& name) override;
  void Dispose();

  FromBundleProvider* BundleLink() const { return bundleProvider.get(); }
  FromNewAtlasSystemProvider* AtlasLink() const { return newSystemAtlasProvider.get(); }

 private:
  std::shared_ptr<IMessageBus> bus;
  std::shared_ptr<const IBundleCatalog> staticModel;
  std::shared_ptr<AssetProvider> nextProvider;
  std::shared_ptr<FromResourcesFolderProvider> resourcesProvider;
  std::shared_ptr<FromBundleProvider> bundleProvider;
  std::shared_ptr<FromAtlasProvider> atlasProvider;
  std::shared_ptr<FromNewAtlasSystemProvider> newSystemAtlasProvider;
};

}  // namespace framework
