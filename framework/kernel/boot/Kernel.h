#pragma once
// The framework's application object. When its container has been built the kernel asks
// for 60 frames per second, runs its own task graph (the framework's start-up) and then
// enters the active scene through that scene's SceneController. It also changes between
// the scenes of KernelSettings behind a loading screen:
//
//   idle -> locked (exit tasks, load: further changes are refused)
//        -> entering (enter tasks: a further change replaces this one) -> idle
#include <cstdint>
#include <memory>
#include <tuple>

#include "framework/kernel/boot/KernelSettings.h"
#include "framework/kernel/boot/SceneModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/tasks/TaskManager.h"
#include "framework/kernel/ui/LoadingScreen.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths

namespace framework {

class Kernel : public platform::Component,
               public platform::di::IInitializable,
               public platform::di::IInjectable,
               public Game::UI::ILoadingScreenListener {
 public:
  using Interfaces = std::tuple<platform::di::IInitializable, Game::UI::ILoadingScreenListener>;

  static constexpr int32_t FRAME_RATE = 60;

  platform::Ref<TaskManager> tasks;          // the framework's start-up graph
  std::shared_ptr<KernelSettings> settings;  // injected
  std::shared_ptr<UserModel> player;         // injected
  std::shared_ptr<IGameStaticModel> gameData;  // injected
  std::shared_ptr<SceneModel> currentScene;
  std::shared_ptr<SceneModel> previousScene;
  bool changingMainScene = false;
  bool enterMainSceneLocked = false;

  static void Describe(platform::serial::Fields<Kernel>& f);

  void Inject(platform::di::Container& container) override;
  void OnInject() {}
  // Called once by the container after every binding of its context is installed.
  void Initialize() override;

  void StartTasks();
  void StopTasks();
  // Unknown id: an error line and no change.
  void EnterScene(int32_t sceneId, Game::UI::LoadingScreen* loadingScreen);
  void EnterScene(std::shared_ptr<SceneModel> newScene, Game::UI::LoadingScreen* loadingScreen);
  void RestartScene();
  void MarksLoadingScreenAsShown() override { _hasLoadingScreenFinishedShowing = true; }

 private:
  platform::Routine StartUp();
  platform::Routine ExitAndEnter(std::shared_ptr<SceneModel> newScene, platform::Ref<Game::UI::LoadingScreen> screen);
  void EnterCurrentScene();

  platform::RoutineHandle _sceneChange;
  platform::RoutineHandle _startUp;
  bool _hasLoadingScreenFinishedShowing = false;
};

// Holds the kernel settings on an object, for tools; no behaviour.
class KernelHack : public platform::Component {
 public:
  platform::AssetRef<KernelSettings> settings;
  static void Describe(platform::serial::Fields<KernelHack>& f);
};

}  // namespace framework
