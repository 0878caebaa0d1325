/*
 * Turns the scene's installer components into container bindings. Scene objects are bound as the
 * very instances their fields point to, settings assets as copies, and models and services as
 * single shared instances that the container makes. Bindings depend on which fields are set, so
 * whoever resolves an optional one must allow for its absence.
 */
#include "framework/kernel/boot/Installers.h"

#include <memory>

#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/ui/LoadingScreen.h"
#include "framework/services/auth/AndroidAuthenticationSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

void DIKernelInstaller::Describe(platform::serial::Fields<DIKernelInstaller>& f) {
  f("settings", &DIKernelInstaller::settings);
  f("restartManager", &DIKernelInstaller::restartManager);
  f("kernel", &DIKernelInstaller::kernel);
  f("notificationApi", &DIKernelInstaller::notificationApi);
  f("gameSettings", &DIKernelInstaller::gameSettings);
}

void DIKernelInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<platform::di::Container>().WithId(MAIN_CONTAINER_ID).FromInstance(&container);
  // Binds a clone, so changes made to the settings at run time do not reach the shared asset.
  if (settings) container.Bind<KernelSettings>().FromInstance(settings->Clone());
  else platform::Log::Error("#Kernel# DIKernelInstaller has no KernelSettings");
  if (Kernel* k = kernel.Get())
    container.Bind<Kernel, platform::di::IInitializable, Game::UI::ILoadingScreenListener>().FromInstance(k);
  else platform::Log::Error("#Kernel# DIKernelInstaller has no Kernel");
  // Unlike the kernel and its settings, a missing restart manager or missing game settings is
  // passed over without a log line.
  if (RestartManager* r = restartManager.Get()) container.Bind<RestartManager>().FromInstance(r);
  if (gameSettings) container.Bind<GameSettings>().FromInstance(std::make_shared<GameSettings>(*gameSettings));
}

void DITaskManagerInstaller::InstallBindings(platform::di::Container& container) {
  if (settings) container.Bind<TaskManagerSettings>().FromInstance(std::make_shared<TaskManagerSettings>(*settings));
}

void DIUserControllerInstaller::InstallBindings(platform::di::Container& container) {
  // Bound ahead of the controller check, so the profile record exists even in a scene without a
  // profile controller.
  container.Bind<UserModel>().AsSingle().NonLazy();
  UserController* controller = userController.Get();
  if (!controller) return;
  container.Bind<UserController, IController>().FromInstance(controller);
  // The view comes from the controller's own field, so it can be bound only when a controller is
  // present.
  if (UserView* view = controller->InitialView.Get()) container.Bind<UserView>().FromInstance(view);
}

void DIProjectContextInstaller::InstallBindings(platform::di::Container& container) {
  if (ProjectContextComponent* context = mainProjectContext.Get())
    container.Bind<ProjectContextComponent>().FromInstance(context);
}

void DIControllerInstaller::InstallBindings(platform::di::Container& container) {
  if (PooledByTypeController* controller = pooledByTypeController.Get())
    container.Bind<PooledByTypeController>().FromInstance(controller);
}

void DIAuthenticationSystemInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<IAuthenticationSystem>().To<AndroidAuthenticationSystem>().AsSingle();
}

// A plain label that is set wins even when its text is empty: with "" in the plain label and "ABC"
// in the styled one the result is "". With neither set the result is empty too.
std::string CopyToClipboard::Text() const {
  if (const platform::ui::Text* label = _textLabel.Get()) return label->GetText();
  if (const platform::ui::Text* label = _styledTextLabel.Get()) return label->GetText();
  return {};
}

namespace Game {

void DIGameDataInstaller::InstallBindings(platform::di::Container& container) {
  // NonLazy has both models made with the container instead of at the first resolve.
  container.BindInterfacesAndSelfTo<GameStaticModel<>>().AsSingle().NonLazy();
  container.BindInterfacesAndSelfTo<GameDynamicModel>().AsSingle().NonLazy();
}

}  // namespace Game
}  // namespace framework
