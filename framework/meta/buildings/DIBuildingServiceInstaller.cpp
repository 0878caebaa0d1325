/*
 * Connects the building calls to dependency injection and makes the installer available by name.
 * The two functions serve different moments: RegisterBuildingComponents puts the class in the
 * component registry, and InstallBindings later fills whichever container it is handed. Neither
 * keeps state of its own.
 */
#include "framework/meta/buildings/DIBuildingServiceInstaller.h"

#include "framework/server/meta/CallBoost.h"
#include "framework/server/meta/CallCancelLevelUp.h"
#include "framework/server/meta/CallCollect.h"
#include "framework/server/meta/CallCreate.h"
#include "framework/server/meta/CallCreateInstantly.h"
#include "framework/server/meta/CallCreateMainBuilding.h"
#include "framework/server/meta/CallFinishLevelUp.h"
#include "framework/server/meta/CallFinishLevelUpInstantly.h"
#include "framework/server/meta/CallLevelUp.h"
#include "framework/server/meta/CallLevelUpInstantly.h"
#include "framework/server/meta/CallProduce.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

// Each creator is bound as a single, non-lazy instance, so it does not wait for a first request.
// The bindings do not refer to one another, and a new building call needs its own line here along
// with its header, since Factory is a type nested in the call class.
void DIBuildingServiceInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<CallCreateMainBuilding::Factory>().AsSingle().NonLazy();
  container.Bind<CallCreate::Factory>().AsSingle().NonLazy();
  container.Bind<CallCreateInstantly::Factory>().AsSingle().NonLazy();
  container.Bind<CallCancelLevelUp::Factory>().AsSingle().NonLazy();
  container.Bind<CallLevelUp::Factory>().AsSingle().NonLazy();
  container.Bind<CallLevelUpInstantly::Factory>().AsSingle().NonLazy();
  container.Bind<CallFinishLevelUp::Factory>().AsSingle().NonLazy();
  container.Bind<CallFinishLevelUpInstantly::Factory>().AsSingle().NonLazy();
  container.Bind<CallProduce::Factory>().AsSingle().NonLazy();
  container.Bind<CallCollect::Factory>().AsSingle().NonLazy();
  container.Bind<CallBoost::Factory>().AsSingle().NonLazy();
}

// The string is the key by which content finds the component, so it has to stay the same even if
// the class is renamed.
void RegisterBuildingComponents() {
  platform::ComponentRegistry::Register<DIBuildingServiceInstaller>("DIBuildingServiceInstaller");
}

}  // namespace framework
