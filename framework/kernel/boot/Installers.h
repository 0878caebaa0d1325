#pragma once
// The installers of the framework's core scene: components whose fields name the scene
// objects and settings assets they bind. A ProjectContextComponent runs them in order.
#include <cstdint>
#include <string>
#include <tuple>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/boot/KernelSettings.h"
#include "framework/kernel/boot/ProjectContextComponent.h"
#include "framework/kernel/boot/RestartManager.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/mvc/PooledByTypeController.h"
#include "framework/kernel/tasks/TaskManagerSettings.h"
#include "framework/kernel/util/DateTime.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/engine/Resources.h"
#include "platform/ui/Text.h"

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
  // The local push-notification service; nothing reads it here. It lives in a layer above
  // the kernel, so it is held by its base.
  platform::Ref<platform::Component> notificationApi;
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

// The profile controller from the field as itself and its interfaces, its initial view, and
// the one profile record it shows.
class DIUserControllerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<UserController> userController;

  static void Describe(platform::serial::Fields<DIUserControllerInstaller>& f) {
    f("userController", &DIUserControllerInstaller::userController);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// The project-wide context component from the field.
class DIProjectContextInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<ProjectContextComponent> mainProjectContext;

  static void Describe(platform::serial::Fields<DIProjectContextInstaller>& f) {
    f("mainProjectContext", &DIProjectContextInstaller::mainProjectContext);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// The by-type pooled controller from the field.
class DIControllerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<PooledByTypeController> pooledByTypeController;

  static void Describe(platform::serial::Fields<DIControllerInstaller>& f) {
    f("pooledByTypeController", &DIControllerInstaller::pooledByTypeController);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// The platform sign-in bound on Android, one shared instance.
class DIAuthenticationSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Takes the text of its label (the plain one when set, else the styled one); the text goes
// nowhere: the headless device has no clipboard.
class CopyToClipboard : public platform::Component {
 public:
  platform::Ref<platform::ui::Text> _textLabel;
  platform::Ref<platform::ui::Text> _styledTextLabel;

  static void Describe(platform::serial::Fields<CopyToClipboard>& f) {
    f("_textLabel", &CopyToClipboard::_textLabel);
    f("_styledTextLabel", &CopyToClipboard::_styledTextLabel);
  }
  // The text Copy takes.
  std::string Text() const;
  void Copy() {}
};

class TestUtil {
 public:
  TestUtil() = delete;
  // Whole seconds since 1970-01-01 00:00:00, truncated toward zero; the kind is ignored.
  static int64_t UnixTimestampFromDateTime(const DateTime& date) {
    return (date.Ticks() - DateTime::UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_SECOND;
  }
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
