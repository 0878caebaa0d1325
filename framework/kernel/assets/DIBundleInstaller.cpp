/*
 * Tells the container how to build the asset chain, and registers the two components by name. The
 * catalog and the cache are single instances that the asset manager resolves when it is made. The
 * message bus must be bound elsewhere, since it is resolved outright; the HTTP client and atlas
 * settings are only tried for.
 */
#include "framework/kernel/assets/DIBundleInstaller.h"

#include "framework/kernel/assets/AssetManager.h"
#include "framework/kernel/assets/AtlasBundleTester.h"
#include "framework/kernel/assets/HttpBundleTransport.h"
#include "framework/kernel/assets/StaticModelBundleCatalog.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/net/Http.h"

namespace framework {
namespace {

// The cache with the transport and client it reads through, which must outlive it.
struct HttpBundleCache {
  std::shared_ptr<platform::net::IHttpClient> client;  // null: the engine's, which outlives the container
  // The order of these fields matters: the transport is built from the client and the cache from
  // the transport, and destruction runs in reverse.
  HttpBundleTransport transport;
  BundleCache cache;

  explicit HttpBundleCache(std::shared_ptr<platform::net::IHttpClient> http)
      : client(std::move(http)),
        transport(client ? *client : platform::net::HttpClient::Of(platform::Engine::Get())),
        cache(platform::PersistentFiles(), transport) {}
};

}  // namespace

void DIBundleInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<IBundleCatalog>().To<StaticModelBundleCatalog>().AsSingle();
  container.Bind<BundleCache>()
      .FromMethod([](platform::di::Container& c) {
        auto owner = std::make_shared<HttpBundleCache>(c.TryResolve<platform::net::IHttpClient>());
        // This pointer addresses the cache but shares ownership of the whole owner, so holding the
        // cache keeps the transport and a bound client alive.
        return std::shared_ptr<BundleCache>(owner, &owner->cache);
      })
      .AsSingle();
  // One binding for both interfaces, so resolving either gives the same manager.
  container.Bind<IAssetProvider, IProvideFromAtlas>()
      .FromMethod([](platform::di::Container& c) {
        return std::make_shared<AssetManager>(c.Resolve<IMessageBus>(), c.Resolve<IBundleCatalog>(),
                                              c.Resolve<BundleCache>(), c.TryResolve<CustomAtlasSettings>());
      })
      .AsSingle()
      .NonLazy();
}

void RegisterAssetComponents() {
  platform::ComponentRegistry::Register<DIBundleInstaller>("DIBundleInstaller");
  platform::ComponentRegistry::Register<AtlasBundleTester>("AtlasBundleTester");
}

}  // namespace framework
