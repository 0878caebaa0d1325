/*
 * Runs the application from container start-up into its first scene and from then on between
 * scenes, using coroutines polled once a frame. Initialize finds the active scene's model and
 * starts StartUp, which waits for the boot graph and then enters that scene. EnterScene starts
 * ExitAndEnter, which leaves the old scene, loads the new one and runs its enter tasks. The two
 * flags and the current and previous scene are shared by EnterScene, RestartScene and
 * ExitAndEnter, so a change stopped half-way leaves them as they stood at its last wait. Inject
 * has to come before Initialize, which reads the settings.
 */
#include "framework/kernel/boot/Kernel.h"

#include <exception>
#include <string>

#include "framework/kernel/boot/SceneController.h"
#include "framework/kernel/boot/SceneLoad.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Time.h"

namespace framework {

using Game::UI::LoadingScreen;

void Kernel::Describe(platform::serial::Fields<Kernel>& f) { f("tasks", &Kernel::tasks); }

void Kernel::Inject(platform::di::Container& container) {
  // A type the container can't resolve leaves its field as it was, so a value set beforehand
  // survives.
  if (auto injected = container.TryResolve<KernelSettings>()) settings = std::move(injected);
  if (auto injected = container.TryResolve<UserModel>()) player = std::move(injected);
  if (auto injected = container.TryResolve<IGameStaticModel>()) gameData = std::move(injected);
  OnInject();
}

void Kernel::Initialize() {
  platform::Time::SetTargetFrameRate(FRAME_RATE);
  platform::Scene* active = Owner().GetEngine().ActiveScene();
  // Without settings, an active scene or an exact name match this is null; the kernel's own tasks
  // still run and only the scene entry is skipped.
  currentScene = settings && active ? settings->GetSceneByName(active->Name()) : nullptr;
  if (!currentScene) platform::Log::Warning("The initial scene isn't defined in KernelSettings. Add it to fix the error.");
  StartTasks();
}

void Kernel::StartTasks() {
  platform::Log::Info("#Kernel# Kernel initialized. Start tasks can now be started.");
  StopRoutine(_startUp);  // a second start replaces the first
  _startUp = StartRoutine(StartUp());
}

void Kernel::StopTasks() {
  // Left running, StartUp would still enter the current scene once bootCompleted turned true. A
  // scene change under way is not touched here.
  StopRoutine(_startUp);
  if (TaskManager* manager = tasks.Get()) manager->StopTasks();
  if (currentScene)
    if (SceneController* controller = currentScene->sceneController()) controller->StopTasks();
}

platform::Routine Kernel::StartUp() {
  platform::Log::Info("#Kernel# Starting kernel initial tasks.");
  // The wait keeps to the manager it started, even if the field is set again. A null or destroyed
  // manager ends the wait and the scene is entered.
  platform::Ref<TaskManager> manager = tasks;
  if (TaskManager* m = manager.Get()) m->StartTasks();
  while (manager.Get() && !manager->bootCompleted()) co_await platform::WaitNextFrame();
  EnterCurrentScene();
}

void Kernel::EnterCurrentScene() {
  const char* prefix = "Unable to enter current scene from kernel: ";
  if (!currentScene) {
    platform::Log::Warning(std::string(prefix) + "there is no current scene");
    return;
  }
  // A scene authored without a controller has no enter tasks; nothing failed.
  if (currentScene->sceneControllerName.empty()) return;
  SceneController* controller = currentScene->sceneController();
  if (!controller) {
    platform::Log::Warning(prefix + std::string("no object '") + currentScene->sceneControllerName +
                           "' with a SceneController is loaded");
    return;
  }
  // A failing enter graph becomes a warning here instead of an exception leaving the StartUp
  // coroutine.
  try {
    controller->Enter();
  } catch (const std::exception& error) {
    platform::Log::Warning(prefix + std::string(error.what()));
  }
}

void Kernel::EnterScene(int32_t sceneId, LoadingScreen* loadingScreen) {
  std::shared_ptr<SceneModel> scene = settings ? settings->GetSceneById(sceneId) : nullptr;
  if (!scene) {
    platform::Log::Error("The scene doesn't exist, id: " + std::to_string(sceneId));
    return;
  }
  EnterScene(std::move(scene), loadingScreen);
}

void Kernel::EnterScene(std::shared_ptr<SceneModel> newScene, LoadingScreen* loadingScreen) {
  if (!newScene) {
    platform::Log::Error("EnterScene ignored, no scene given");
    return;
  }
  // A secondary scene is only added: no lock, no screen, no tasks, no current scene change.
  if (newScene->sceneControllerName.empty() && newScene->isAdditive()) {
    // Both conditions must hold: an additive scene with a controller takes the full path below.
    // Standing before the lock test, this load goes ahead even during a locked change.
    StartRoutine(SceneLoad::LoadScene(std::move(newScene)));
    return;
  }
  if (enterMainSceneLocked) {
    platform::Log::Error("EnterScene ignored, already changing scene");
    return;
  }
  // A change still running here is past its lock and in its enter tasks. Stopping it skips its
  // closing lines, so the new change takes over the flags.
  StopRoutine(_sceneChange);
  _sceneChange = StartRoutine(ExitAndEnter(std::move(newScene), platform::Ref<LoadingScreen>(loadingScreen)));
}

// ExitAndEnter sets previousScene before its first wait, so stopping a change from Menu to Level
// goes back to Menu. Before the first change previousScene is null and EnterScene only logs an
// error.
void Kernel::RestartScene() {
  if (_sceneChange.IsRunning()) {
    StopRoutine(_sceneChange);
    changingMainScene = false;
    // The lock belongs to the stopped change; left set, it would refuse every change after.
    enterMainSceneLocked = false;
  }
  EnterScene(previousScene, nullptr);
}

// The arguments are taken by value because the coroutine outlives the call that started it.
platform::Routine Kernel::ExitAndEnter(std::shared_ptr<SceneModel> newScene, platform::Ref<LoadingScreen> screen) {
  // Set before the first wait, so a caller sees the change as soon as EnterScene returns.
  changingMainScene = true;
  enterMainSceneLocked = true;
  previousScene = currentScene;
  // A replaced change never reached the reset at its end, so its scene's progress is cleared here.
  if (previousScene) previousScene->loadProgress = 0;
  currentScene = newScene;

  // The exit tasks wait until MarksLoadingScreenAsShown reports the view covered; a screen already
  // visible skips this.
  if (LoadingScreen* s = screen.Get(); s && !s->IsVisible()) {
    s->Show();
    // A screen destroyed meanwhile cannot answer; the change goes on without it.
    while (!_hasLoadingScreenFinishedShowing && screen.Get()) co_await platform::WaitNextFrame();
  }

  if (previousScene)
    if (SceneController* controller = previousScene->sceneController()) co_await controller->ExitAndWait();

  // The headless engine keeps no unused assets and no managed heap: nothing to free here.

  if (!Owner().GetEngine().GetScene(newScene->sceneName)) {
    if (screen.Get()) {
      // Loading in a routine of its own leaves this one free to pass the progress on each frame.
      const platform::RoutineHandle load = StartRoutine(SceneLoad::LoadScene(newScene));
      while (newScene->loadProgress < 1 || load.IsRunning()) {
        if (LoadingScreen* s = screen.Get()) s->SetProgress(newScene->loadProgress);
        co_await platform::WaitNextFrame();
      }
      // The loop can end before the last value was passed on, so the full bar is set here.
      if (LoadingScreen* s = screen.Get()) s->SetProgress(1);
    } else {
      co_await SceneLoad::LoadScene(newScene);
    }
  }

  // Released before the enter tasks, so one of them can itself ask for another scene.
  enterMainSceneLocked = false;

  // With initialSceneId 1, a change to scene 1 runs no enter tasks and a change to scene 2 does.
  // Without settings no scene is exempt.
  if (!settings || newScene->id != settings->initialSceneId)
    if (SceneController* controller = newScene->sceneController()) co_await controller->EnterAndWait();

  if (LoadingScreen* s = screen.Get()) s->Hide();
  // Cleared for the next change, whose wait for its screen would otherwise end at once.
  _hasLoadingScreenFinishedShowing = false;
  newScene->loadProgress = 0;
  changingMainScene = false;
}

void KernelHack::Describe(platform::serial::Fields<KernelHack>& f) { f("settings", &KernelHack::settings); }

}  // namespace framework
