/*
 * Registers the quest registries, factories and system with the injection container, and publishes
 * the installer to the component registry under a fixed name.
 */
#include "framework/meta/quests/DIQuestsSystemInstaller.h"

#include "framework/meta/quests/QuestsSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DIQuestsSystemInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<QuestsWarehouse>().AsSingle();
  container.BindInterfacesAndSelfTo<QuestsGroupsWarehouse>().AsSingle();
  // Type arguments must stay identical to those of Quest::Factory, which is the type QuestsSystem
  // resolves.
  container.BindFactory<Quest, std::shared_ptr<const QuestStaticModel>, std::shared_ptr<QuestDynamicModel>>();
  container.BindFactory<QuestGroup, std::shared_ptr<const QuestGroupStaticModel>, std::shared_ptr<QuestGroupDynamicModel>>();
  container.Bind<QuestsSystem>().AsSingle().NonLazy();
}

void RegisterQuestComponents() {
  platform::ComponentRegistry::Register<DIQuestsSystemInstaller>("DIQuestsSystemInstaller");
}

}  // namespace framework
