/*
 * Turns the meta game's registries, systems and factories into container bindings, and makes the
 * components that do so known to content by name. Content creates an installer under its
 * registered name, and its InstallBindings then adds its part to the container it is given. The
 * warehouse and item installers first ask whether a binding exists, because other installers can
 * supply the same ones. The only state kept between calls is the buildings rules engine, which its
 * installer creates when it is constructed.
 */
#include "framework/meta/installers/MetaInstallers.h"

#include "framework/meta/buildings/BuildingSystem.h"
#include "framework/meta/characters/CharacterFactory.h"
#include "framework/meta/chests/DIChestInstaller.h"
#include "framework/meta/friends/DIFriendSystemInstaller.h"
#include "framework/meta/items/DIItemServiceInstallers.h"
#include "framework/meta/items/ItemSystem.h"
#include "framework/meta/inbox/CoreInBoxSystem.h"
#include "framework/meta/quests/DIQuestsSystemInstaller.h"
#include "framework/meta/seasons/DISeasonsInstaller.h"
#include "framework/meta/warehouses/TaskInitWarehouses.h"
#include "framework/meta/warehouses/Warehouses.h"
#include "framework/rules/buildings/BuildingsController.h"
#include "framework/server/meta/CallMove.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {
namespace {

// The chest installer binds the chest registry too; whichever comes first binds it.
template <class W>
void BindWarehouse(platform::di::Container& container) {
  // The check is on the concrete type, so an existing binding is kept whole, interfaces included,
  // and never doubled.
  if (container.HasBinding<W>()) return;
  container.BindInterfacesAndSelfTo<W>().AsSingle().NonLazy();
}

}  // namespace

void Core::DIWarehousesInstaller::InstallBindings(platform::di::Container& container) {
  BindWarehouse<BuildingWarehouse>(container);
  BindWarehouse<CharacterWarehouse>(container);
  BindWarehouse<InventoryWarehouse>(container);
  BindWarehouse<ItemWarehouse>(container);
  BindWarehouse<PlayerWarehouse>(container);
  BindWarehouse<ProgressWarehouse>(container);
  BindWarehouse<ArenasWarehouse>(container);
  BindWarehouse<StatisticsWarehouse>(container);
  BindWarehouse<ChestWarehouse>(container);
}

// The engine belongs to the installer and not to a container: installing the same component into
// two containers gives both the same engine.
DIBuildingInstaller::DIBuildingInstaller() : _engine(std::make_shared<morvane::buildings::BuildingsController>()) {}

void DIBuildingInstaller::InstallBindings(platform::di::Container& container) {
  container.BindFactory<Building, std::shared_ptr<const Building::StaticModel>, std::shared_ptr<Building::DynamicModel>>();
  container.Bind<morvane::buildings::BuildingsController>().FromInstance(_engine);
  // Not marked NonLazy, unlike the warehouses.
  container.BindInterfacesAndSelfTo<BuildingSystem>().AsSingle();
}

// Only the interfaces are bound, so the factory cannot be resolved under its own class.
void DICharacterInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesTo<CharacterFactory>().AsSingle().NonLazy();
}

void DIItemInstaller::InstallBindings(platform::di::Container& container) {
  container.BindFactory<Item, std::shared_ptr<const ItemStaticModel>, std::shared_ptr<ItemDynamicModel>>();
  container.Bind<ItemSystem>().AsSingle();
  // Without the calls' creators every item operation would change the models and send
  // nothing.
  if (!container.HasBinding<CallMove::Factory>()) DIItemServiceInstaller().InstallBindings(container);
}

void DIPlayerInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<Core::Player>().AsSingle();
}

// The strings are the names content refers to, so changing one breaks content that uses it. The
// warehouses installer's name includes its namespace, unlike the others here. The calls at the end
// register the components of the other meta modules.
void RegisterMetaInstallerComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<Core::DIWarehousesInstaller>("Core.DIWarehousesInstaller");
  ComponentRegistry::Register<DIFactoriesInstaller>("DIFactoriesInstaller");
  ComponentRegistry::Register<DIBuildingInstaller>("DIBuildingInstaller");
  ComponentRegistry::Register<DICharacterInstaller>("DICharacterInstaller");
  ComponentRegistry::Register<DIItemInstaller>("DIItemInstaller");
  ComponentRegistry::Register<DIPlayerInstaller>("DIPlayerInstaller");
  ComponentRegistry::Register<TaskInitWarehouses>("TaskInitWarehouses");
  RegisterChestComponents();
  RegisterFriendComponents();
  RegisterItemComponents();
  RegisterSeasonComponents();
  RegisterQuestComponents();
  RegisterInboxComponents();
}

}  // namespace framework
