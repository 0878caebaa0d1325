/*
 * Puts the season factories, both registries and the season system into a container, and makes the
 * installer known by name.
 */
#include "framework/meta/seasons/DISeasonsInstaller.h"

#include "framework/meta/seasons/SeasonSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void DISeasonsInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<SeasonFactory>().AsSingle();
  container.Bind<SeasonRewardFactory>().AsSingle();
  // Binding by interface as well lets the season registry find the reward registry, which it looks
  // up as IWarehouse<ISeasonReward>.
  container.BindInterfacesAndSelfTo<SeasonRewardsWarehouse>().AsSingle();
  container.BindInterfacesAndSelfTo<SeasonsWarehouse>().AsSingle();
  container.Bind<SeasonSystem>().AsSingle();
}

void RegisterSeasonComponents() { platform::ComponentRegistry::Register<DISeasonsInstaller>("DISeasonsInstaller"); }

}  // namespace framework
