/*
 * Binds the ranking controller as a single shared instance, built with the container and not on
 * first request, and registers the installer by name.
 */
#include "game/meta/ranking/DIRankingInstaller.h"

#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void DIRankingInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<RankingController>().AsSingle().NonLazy();
}

void RegisterRankingComponents() {
  platform::ComponentRegistry::Register<DIRankingInstaller>("Game.DIRankingInstaller");
}

}  // namespace game
