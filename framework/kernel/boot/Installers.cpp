#include "framework/kernel/boot/Installers.h"

#include <memory>

#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/ui/LoadingScreen.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

void DIKernelInstaller::Describe(platform::serial::Fields<DIKernelInstaller>& f) {
  f("settings", &DIKernelInstaller::settings);
  f("restartManager", &DIKernelInstaller::restartManager);
  f("kernel", &DIKernelInstaller::kernel);
  f("gameSettings", &DIKernelInstaller::gameSettings);
}

void DIKernelInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<platform::di::Container>().WithId(MAIN_CONTAINER_ID).FromInstance(&container);
  if (settings) container.Bind<KernelSettings>().FromInstance(settings->Clone());
  else platform::Log::Error("#Kernel# DIKernelInstaller has no KernelSettings");
  if (Kernel* k = kernel.Get())
    container.Bind<Kernel, platform::di::IInitializable, Game::UI::ILoadingScreenListener>().FromInstance(k);
  else platform::Log::Error("#Kernel# DIKernelInstaller has no Kernel");
  if (RestartManager* r = restartManager.Get()) container.Bind<RestartManager>().FromInstance(r);
  if (gameSettings) container.Bind<GameSettings>().FromInstance(std::make_shared<GameSettings>(*gameSettings));
}

void DITaskManagerInstaller::InstallBindings(platform::di::Container& container) {
  if (settings) container.Bind<TaskManagerSettings>().FromInstance(std::make_shared<TaskManagerSettings>(*settings));
}

void DIUserControllerInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<UserModel>().AsSingle().NonLazy();
  if (UserController* controller = userController.Get()) container.Bind<UserController>().FromInstance(controller);
}

namespace Game {

void DIGameDataInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<GameStaticModel<>>().AsSingle().NonLazy();
  container.BindInterfacesAndSelfTo<GameDynamicModel>().AsSingle().NonLazy();
}

}  // namespace Game
}  // namespace framework
