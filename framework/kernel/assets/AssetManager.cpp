/*
 * Builds a chain of asset providers and sends requests to its front. The links run from bundles to
 * the new atlas system, then to the old atlas if there is one, and last to the resources folder.
 * The constructor sets up the whole chain, and Dispose cuts its front off, after which Provide
 * gives null and UnloadResource false.
 */
#include "framework/kernel/assets/AssetManager.h"

#include "platform/core/Log.h"

namespace framework {
namespace {
constexpr const char* NO_ATLAS = "#AssetManager# Atlas is not created!";
}

// The body uses the members bus and staticModel because the parameters have been moved from.
// atlasSettings may be null, which leaves the new atlas system with an empty list.
AssetManager::AssetManager(std::shared_ptr<IMessageBus> bus_, std::shared_ptr<const IBundleCatalog> model,
                           std::shared_ptr<BundleCache> cache, std::shared_ptr<const CustomAtlasSettings> atlasSettings)
    : bus(std::move(bus_)), staticModel(std::move(model)) {
  // Made first although it is the last link, because the atlas itself is loaded through it.
  resourcesProvider = std::make_shared<FromResourcesFolderProvider>();
  auto atlasAsset = resourcesProvider->ProvideResourceByName<Atlas>(Atlas::RESOURCE_NAME, false, CleanType::MANUAL);
  bundleProvider = std::make_shared<FromBundleProvider>(bus, staticModel, std::move(cache));
  std::shared_ptr<Atlas> atlas;
  if (atlasAsset) {
    // Setup runs on a copy, not on the object the provider handed out.
    atlas = std::make_shared<Atlas>(*atlasAsset);
    atlas->Setup();
  }

  std::vector<std::shared_ptr<const platform::SpriteAtlas>> atlases;
  if (atlasSettings) {
    for (const std::string& path : atlasSettings->Atlases.BuildAtlases) {
      if (auto a = platform::SpriteAtlas::Load(path)) atlases.push_back(std::move(a));
      else platform::Log::Error("#AssetManager# no sprite atlas '" + path + "'");
    }
    // Asked for so their bundles stay open; they are not searched by the atlas link.
    for (const std::string& name : atlasSettings->Atlases.BundleAtlasesNames)
      bundleProvider->ProvideResourceByName<platform::SpriteAtlas>(name, false, CleanType::MANUAL);
  }
  newSystemAtlasProvider = std::make_shared<FromNewAtlasSystemProvider>(std::move(atlases));

  bundleProvider->NextProvider(newSystemAtlasProvider);
  // Without an atlas its link is left out and atlasProvider stays null, which
  // ProvideSpriteFromAtlasByName checks for.
  if (atlas) {
    atlasProvider = std::make_shared<FromAtlasProvider>(std::move(atlas));
    newSystemAtlasProvider->NextProvider(atlasProvider);
    atlasProvider->NextProvider(resourcesProvider);
  } else {
    newSystemAtlasProvider->NextProvider(resourcesProvider);
    platform::Log::Error(NO_ATLAS);
  }
  nextProvider = bundleProvider;
}

AssetManager::~AssetManager() { Dispose(); }

std::shared_ptr<const void> AssetManager::Provide(const AssetKind& kind, const std::string& name, bool closeBundle,
                                                  CleanType cleanType) {
  return nextProvider ? nextProvider->Provide(kind, name, closeBundle, cleanType) : nullptr;
}

bool AssetManager::UnloadResource(const std::string& name) {
  return nextProvider ? nextProvider->UnloadResource(name) : false;
}

// Enters the chain at the atlas link, so bundles and the new atlas system are not asked.
std::shared_ptr<const platform::Sprite> AssetManager::ProvideSpriteFromAtlasByName(const std::string& name) {
  if (!atlasProvider) {
    platform::Log::Error(NO_ATLAS);
    return nullptr;
  }
  return atlasProvider->ProvideResourceByName<platform::Sprite>(name, false, CleanType::MANUAL);
}

// The null checks let this run twice, as when the destructor follows an explicit call.
void AssetManager::Dispose() {
  if (resourcesProvider) resourcesProvider->Dispose();
  if (bundleProvider) bundleProvider->Dispose();
  nextProvider.reset();
  resourcesProvider.reset();
  bundleProvider.reset();
}

}  // namespace framework
