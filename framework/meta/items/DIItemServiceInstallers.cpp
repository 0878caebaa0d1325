/*
 * Two installers put the item bindings into a container, and one function registers both
 * installers as components by name. One installer binds the factories of five server calls, the
 * other the factory that builds an Inventory from its template and record. Neither binds anything
 * until its InstallBindings runs on a container.
 */
#include "framework/meta/items/DIItemServiceInstallers.h"

#include "framework/meta/items/Inventory.h"
#include "framework/server/meta/CallCraftItem.h"
#include "framework/server/meta/CallImproveItem.h"
#include "framework/server/meta/CallMove.h"
#include "framework/server/meta/CallRemove.h"
#include "framework/server/meta/CallSwap.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DIItemServiceInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<CallMove::Factory>().AsSingle().NonLazy();
  container.Bind<CallSwap::Factory>().AsSingle().NonLazy();
  container.Bind<Calls::CallRemove::Factory>().AsSingle().NonLazy();
  container.Bind<CallCraftItem::Factory>().AsSingle().NonLazy();
  container.Bind<CallImproveItem::Factory>().AsSingle().NonLazy();
}

void DIInventoryServiceInstaller::InstallBindings(platform::di::Container& container) {
  // The argument types and their order, template first and then record, match Inventory::Factory
  // and Inventory::Init, so change all three together.
  container.BindFactory<Inventory, std::shared_ptr<const InventoryStaticModel>, std::shared_ptr<InventoryDynamicModel>>();
}

void RegisterItemComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<DIItemServiceInstaller>("DIItemServiceInstaller");
  ComponentRegistry::Register<DIInventoryServiceInstaller>("DIInventoryServiceInstaller");
}

}  // namespace framework
