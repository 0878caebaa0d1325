/*
 * Binds the creator of the character-evolve call in a container, and registers the installer under
 * a string name by which the component registry knows it.
 */
#include "framework/meta/characters/DICharacterServiceInstaller.h"

#include "framework/server/meta/CallCharacterEvolve.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DICharacterServiceInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<CallCharacterEvolve::Factory>().AsSingle().NonLazy();
}

void RegisterCharacterComponents() {
  platform::ComponentRegistry::Register<DICharacterServiceInstaller>("DICharacterServiceInstaller");
}

}  // namespace framework
