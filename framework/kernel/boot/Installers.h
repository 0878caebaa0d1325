#pragma once
// The installers of the framework's core scene: components whose fields name the scene
// objects and settings assets they bind. A ProjectContextComponent runs them in order.
#include <tuple>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/boot/KernelSettings.h"
#include "framework/kernel/boot/RestartManager.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/tasks/TaskManagerSettings.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/engine/Resources.h"

namespace framework {

// A plain installer placed in content as a component.
template <class I>
class InstallerComponent : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override { _installer.InstallBindings(container); }

 private:
  I _installer;
};

// The container itself as "MainContainer"; the kernel settings; the kernel as itself and
// its interfaces (so the container initializes it once everything is bound); the restart
// manager; the game settings. A missing field binds nothing, with an error line.
class DIKernelInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  static constexpr const char* MAIN_CONTAINER_ID = "MainContainer";

  platform::AssetRef<KernelSettings> settings;
  platform::Ref<RestartManager> restartManager;
  platform::Ref<Kernel> kernel;
  platform::AssetRef<GameSettings> gameSettings;

  static void Describe(platform::serial::Fields<DIKernelInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

class DITaskManagerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<TaskManagerSettings> settings;

  static void Describe(platform::serial::Fields<DITaskManagerInstaller>& f) {
    f("settings", &DITaskManagerInstaller::settings);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// The profile controller from the field, and the one profile record it shows.
class DIUserControllerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<UserController> userController;

  static void Describe(platform::serial::Fields<DIUserControllerInstaller>& f) {
    f("userController", &DIUserControllerInstaller::userController);
  }
  void InstallBindings(platform::di::Container& container) override;
};

namespace Game {

// The template's static and dynamic game models, each as itself and its interfaces, made
// when the container is built. A game that binds its own models uses its own installer
// in this one's place.
class DIGameDataInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace Game
}  // namespace framework
