/*
 * Tells the container how to make the chest and spin systems and the creators of their calls, one
 * shared instance of each. The systems also resolve game data, server time, the user and the call
 * factory, which are not bound here, so other installers must supply them. Registration by name
 * lets content refer to the two installers.
 */
#include "framework/meta/chests/DIChestInstaller.h"

#include "framework/meta/chests/ChestSystem.h"
#include "framework/meta/chests/GachaSpinSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DIChestInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<ChestSystem>().AsSingle();
  container.Bind<ChestFactory>().AsSingle();
  // The registries' installer binds it too; whichever comes first does.
  if (!container.HasBinding<ChestWarehouse>()) container.BindInterfacesAndSelfTo<ChestWarehouse>().AsSingle();
  // NonLazy has the call creators made without waiting for somebody to ask for them.
  container.Bind<CallStartOpen::Factory>().AsSingle().NonLazy();
  container.Bind<CallOpenInstantly::Factory>().AsSingle().NonLazy();
  container.Bind<CallFinishOpen::Factory>().AsSingle().NonLazy();
  container.Bind<CallFinishOpenFree::Factory>().AsSingle().NonLazy();
  container.Bind<CallFinishOpenInstantly::Factory>().AsSingle().NonLazy();
}

void DIGachaInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<GachaSpinSystem>().AsSingle();
  container.Bind<CallSpinLaunch::Factory>().AsSingle().NonLazy();
}

void RegisterChestComponents() {
  platform::ComponentRegistry::Register<DIChestInstaller>("DIChestInstaller");
  platform::ComponentRegistry::Register<DIGachaInstaller>("DIGachaInstaller");
}

}  // namespace framework
