/*
 * Maps IJsonSystem to a single JsonSystem, so its users in the container share one instance.
 */
#include "framework/server/DIJsonInstaller.h"

#include "framework/server/JsonSystem.h"
#include "platform/di/Container.h"

namespace framework {

void DIJsonInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<IJsonSystem>().To<JsonSystem>().AsSingle();
}

}  // namespace framework
