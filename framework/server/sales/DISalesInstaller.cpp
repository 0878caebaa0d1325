/*
 * Registers the sales registries, the sales service and the call factories as single instances, so
 * that all who resolve one share its state.
 */
#include "framework/server/sales/DISalesInstaller.h"

#include "framework/server/sales/SalesSystem.h"
#include "platform/di/Container.h"

namespace framework {

void DISalesInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<SalesWarehouse>()
      .FromMethod([](platform::di::Container& c) {
        // The static model may be absent; SalesWarehouse then still exists, but cannot resolve a
        // sale that names an in-app record.
        return std::make_shared<SalesWarehouse>(c.TryResolve<IGameStaticModel>());
      })
      .AsSingle();
  container.Bind<IncrementalSalesWarehouse>().AsSingle();
  container.BindInterfacesAndSelfTo<SalesSystem, ISalesSystem>().AsSingle();
  container.Bind<CallRefreshSales::Factory>().AsSingle().NonLazy();
  container.Bind<CallPurchaseSale::Factory>().AsSingle().NonLazy();
  container.Bind<CallRefreshIncrementalSales::Factory>().AsSingle().NonLazy();
  container.Bind<CallPurchaseIncrementalSale::Factory>().AsSingle().NonLazy();
}

}  // namespace framework
