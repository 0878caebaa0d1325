#pragma once
// Binds the asset chain: `IAssetProvider` (and `IProvideFromAtlas`) to one `AssetManager`,
// made when the container is built, over the static model's bundle records
// (`IBundleCatalog`) and the bundle cache in the persistent data folder (`BundleCache`),
// which downloads over HTTP. The HTTP client is the one bound in the container, or else the
// current engine's; the atlas settings are used when bound.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DIBundleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// The asset chain's components, for content: "DIBundleInstaller", "AtlasBundleTester".
void RegisterAssetComponents();

}  // namespace framework
