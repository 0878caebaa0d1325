/*
 * Wires the combat log into a container and registers the installer under the name content uses.
 */
#include "framework/meta/combatlog/DiCombatLogInstaller.h"

#include "framework/meta/combatlog/CombatLogSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DiCombatLogInstaller::InstallBindings(platform::di::Container& container) {
  // Bound under its interfaces and its own type as one instance, so whoever registers entries and
  // whoever searches them share one registry.
  container.BindInterfacesAndSelfTo<CombatLogEntryWarehouse>().AsSingle();
  container.Bind<CombatLogEntryFactory>().AsSingle();
  container.BindInterfacesAndSelfTo<CombatLogSystem>().AsSingle();
  container.Bind<CallRefreshCombatLog::Factory>().AsSingle().NonLazy();
}

void RegisterCombatLogComponents() {
  platform::ComponentRegistry::Register<DiCombatLogInstaller>("DiCombatLogInstaller");
}

}  // namespace framework
