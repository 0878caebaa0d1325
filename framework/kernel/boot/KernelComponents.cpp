/*
 * Ties the type names that content uses to the C++ classes behind them, in one function run at
 * start. Some groups are handed to registration functions of their own (tasks, platform UI, kernel
 * UI, MVC), and the rest are listed here one by one. The strings are the contract with the
 * content: renaming a class doesn't affect content as long as its string stays, while changing a
 * string cuts off content that still uses the old one.
 */
#include "framework/kernel/boot/KernelComponents.h"

#include "framework/kernel/boot/BootComponents.h"
#include "framework/kernel/boot/BootGlueTasks.h"
#include "framework/kernel/boot/Installers.h"
#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/boot/KernelTasks.h"
#include "framework/kernel/boot/ProjectContextComponent.h"
#include "framework/kernel/boot/RestartManager.h"
#include "framework/kernel/boot/SceneController.h"
#include "framework/kernel/boot/TaskLoginOrRegister.h"
#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/data/GameVariableImageHelper.h"
#include "framework/kernel/data/FunnelSystemInstaller.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/mvc/MvcComponents.h"
#include "framework/kernel/tasks/TaskComponents.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/ui/UiComponents.h"

namespace framework {

// A new component needs its line here, or in one of the group functions called below, before
// content can name it. The order of the lines doesn't decide when steps run; the task graphs do
// that.
void RegisterKernelComponents() {
  using platform::ComponentRegistry;
  RegisterTaskComponents();
  // The core scene's screens are made of them.
  platform::ui::RegisterUiComponents();
  RegisterKernelUiComponents();
  ComponentRegistry::Register<Kernel>("Kernel");
  // Has no behaviour of its own; it is listed so that an object in content can carry the settings
  // reference.
  ComponentRegistry::Register<KernelHack>("KernelHack");
  ComponentRegistry::Register<SceneController>("SceneController");
  ComponentRegistry::Register<RestartManager>("RestartManager");
  ComponentRegistry::Register<TaskLoginOrRegister>("TaskLoginOrRegister");
  // The name keeps the inner namespace, with a dot in place of the C++ scope operator, but leaves
  // out the outer framework namespace.
  ComponentRegistry::Register<kernel::TaskInitControllers>("kernel.TaskInitControllers");
  ComponentRegistry::Register<TaskEnableInactivityCheck>("TaskEnableInactivityCheck");
  ComponentRegistry::Register<TaskEnterInitialScene>("TaskEnterInitialScene");
  ComponentRegistry::Register<TaskEnterScene>("TaskEnterScene");
  ComponentRegistry::Register<TaskInitLocale>("TaskInitLocale");
  ComponentRegistry::Register<TaskRestart>("TaskRestart");
  ComponentRegistry::Register<TaskSetCrashlyticsUserID>("TaskSetCrashlyticsUserID");
  ComponentRegistry::Register<TaskStartKernel>("TaskStartKernel");
  ComponentRegistry::Register<TaskStopKernel>("TaskStopKernel");
  ComponentRegistry::Register<TaskStopWebCallEngine>("TaskStopWebCallEngine");
  ComponentRegistry::Register<TaskUnloadScene>("TaskUnloadScene");
  ComponentRegistry::Register<TaskWait>("TaskWait");
  ComponentRegistry::Register<TaskSetSceneContext>("TaskSetSceneContext");
  ComponentRegistry::Register<SetupTargetFrameRate>("SetupTargetFrameRate");
  // The registered name is shorter than the class name, so content must say ProjectContext and not
  // ProjectContextComponent.
  ComponentRegistry::Register<ProjectContextComponent>("ProjectContext");
  ComponentRegistry::Register<DIKernelInstaller>("DIKernelInstaller");
  ComponentRegistry::Register<DITaskManagerInstaller>("DITaskManagerInstaller");
  // Here the registered class is the InstallerComponent wrapper around the installer, while
  // content uses the installer's plain name. The other installers in this list are registered
  // directly.
  ComponentRegistry::Register<InstallerComponent<DIMessageBusInstaller>>("DIMessageBusInstaller");
  ComponentRegistry::Register<DIUserControllerInstaller>("DIUserControllerInstaller");
  ComponentRegistry::Register<DIProjectContextInstaller>("DIProjectContextInstaller");
  ComponentRegistry::Register<DIControllerInstaller>("DIControllerInstaller");
  ComponentRegistry::Register<DIAuthenticationSystemInstaller>("DIAuthenticationSystemInstaller");
  ComponentRegistry::Register<FunnelSystemInstaller>("FunnelSystemInstaller");
  ComponentRegistry::Register<CopyToClipboard>("CopyToClipboard");
  RegisterMvcComponents();
  // The Game prefix belongs to the registered name, as the kernel prefix does above; content
  // without it would not match.
  ComponentRegistry::Register<Game::DIGameDataInstaller>("Game.DIGameDataInstaller");
  ComponentRegistry::Register<UserController>("UserController");
  ComponentRegistry::Register<UserView>("UserView");
  ComponentRegistry::Register<GameVariableImageHelper>("GameVariableImageHelper");
  ComponentRegistry::Register<SplashScreen>("SplashScreen");
  ComponentRegistry::Register<LoginErrorPopup>("LoginErrorPopup");
  ComponentRegistry::Register<NewVersionPopup>("NewVersionPopup");
  ComponentRegistry::Register<TaskRefreshSplashScreen>("TaskRefreshSplashScreen");
  ComponentRegistry::Register<TaskHideSplashScreen>("TaskHideSplashScreen");
  ComponentRegistry::Register<TaskAuthenticate>("TaskAuthenticate");
  ComponentRegistry::Register<TaskInitializeFirebase>("TaskInitializeFirebase");
  ComponentRegistry::Register<TaskInitRegionChat>("TaskInitRegionChat");
  ComponentRegistry::Register<TaskIDFATracking>("TaskIDFATracking");
}

}  // namespace framework
