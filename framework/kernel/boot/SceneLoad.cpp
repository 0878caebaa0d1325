/*
 * Loads a scene the way its model's load type asks and mirrors the progress into the model, which
 * other code can poll. The shared pointer keeps the model alive while a routine is suspended.
 */
#include "framework/kernel/boot/SceneLoad.h"

#include "platform/engine/Engine.h"

namespace framework {

void SceneLoad::LoadScene(const SceneModel& scene, platform::LoadSceneMode mode) {
  platform::Engine::Get().LoadScene(scene.sceneName, mode);
}

platform::Routine SceneLoad::LoadScene(std::shared_ptr<SceneModel> scene) {
  scene->loadProgress = 0;
  const platform::LoadSceneMode mode = scene->isAdditive() ? platform::LoadSceneMode::Additive : platform::LoadSceneMode::Single;
  if (!scene->isAsync()) {
    // Asked before the load, because it decides whether one more frame must pass before the
    // routine may end.
    const bool deferred = platform::Engine::Get().InFrame();
    LoadScene(*scene, mode);
    scene->loadProgress = 1;
    if (deferred) co_await platform::WaitNextFrame();
    co_return;
  }
  co_await LoadSceneAsync(scene, mode);
  scene->loadProgress = 1;
}

platform::Routine SceneLoad::LoadSceneAsync(std::shared_ptr<SceneModel> scene, platform::LoadSceneMode mode) {
  std::shared_ptr<platform::SceneOperation> operation = platform::Engine::Get().LoadSceneAsync(scene->sceneName, mode);
  while (!operation->IsDone()) {
    co_await platform::WaitNextFrame();
    // An operation that is done at once never gets here; the caller's final 1 covers that case.
    scene->loadProgress = operation->Progress();
  }
}

}  // namespace framework
