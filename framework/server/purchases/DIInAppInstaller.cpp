/*
 * Wires the purchase services into the container and registers their component types by name.
 * Settings and a device store that are already bound are kept; otherwise they are made here. The
 * scene's two purchase components are bound only when their references resolve.
 */
#include "framework/server/purchases/DIInAppInstaller.h"

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/system/Application.h"

namespace framework {

void DIInAppInstaller::InstallBindings(platform::di::Container& container) {
  // The bound settings are a copy of the asset, or default-built ones when no asset is set.
  if (!container.HasBinding<InAppSettings>())  // a host's own settings win
    container.Bind<InAppSettings>().FromInstance(settings ? std::make_shared<InAppSettings>(*settings)
                                                          : std::make_shared<InAppSettings>());
  if (!container.HasBinding<platform::sdk::DeviceStore>()) {
    // A missing catalogue is logged but not fatal: the store is still bound, with an empty product
    // list.
    const std::optional<std::string> catalogue = platform::Resources::LoadText(storeCatalog);
    if (!catalogue) platform::Log::Error("#IAP# the store catalogue '" + storeCatalog + "' is missing: the store sells nothing");
    container.Bind<platform::sdk::DeviceStore>().FromInstance(std::make_shared<platform::sdk::DeviceStore>(
        catalogue ? platform::sdk::DeviceStore::ReadCatalogue(*catalogue) : std::vector<platform::sdk::ProductDefinition>{},
        platform::Application::PersistentDataPath(), storeReceiptKey));
  }
  if (NativeInAppSystemStore* store = nativeInAppSystem.Get()) {
    // Both bindings give the same component, so its users share one purchase state.
    container.Bind<NativeInAppSystemStore>().FromInstance(store);
    container.Bind<INativeInAppSystem>().FromInstance(static_cast<INativeInAppSystem*>(store));
  }
  if (InAppSystem* inApp = inAppSystem.Get()) {
    container.Bind<InAppSystem>().FromInstance(inApp);
    container.Bind<IInAppSystem>().FromInstance(static_cast<IInAppSystem*>(inApp));
  }
  container.BindInterfacesAndSelfTo<InGameSystem, IInGameSystem>().AsSingle();
  // InAppSystem gets its calls through CallFactory and never resolves these creators, so NonLazy
  // has them made without a request.
  container.Bind<CallInApp::Factory>().AsSingle().NonLazy();
  container.Bind<CallInGame::Factory>().AsSingle().NonLazy();
}

// Content names these types by the strings given here, so a changed string would no longer match
// content that uses the old one.
void RegisterInAppComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<DIInAppInstaller>("DIInAppInstaller");
  ComponentRegistry::Register<NativeInAppSystemStore>("NativeInAppSystemStore");
  ComponentRegistry::Register<InAppSystem>("InAppSystem");
}

}  // namespace framework
