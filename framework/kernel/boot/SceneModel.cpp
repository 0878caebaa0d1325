/*
 * Describes a scene's stored fields and finds its controller by object name on demand. Nothing is
 * cached, so a result reflects the scenes loaded at that moment.
 */
#include "framework/kernel/boot/SceneModel.h"

#include "framework/kernel/boot/SceneController.h"
#include "platform/engine/Engine.h"

namespace framework {

void SceneModel::Describe(platform::serial::Fields<SceneModel>& f) {
  f("sceneName", &SceneModel::sceneName);
  f("id", &SceneModel::id);
  f("sceneControllerName", &SceneModel::sceneControllerName);
  f("loadType", &SceneModel::loadType, platform::serial::EnumAsName);
}

SceneController* SceneModel::sceneController() const {
  if (sceneControllerName.empty()) return nullptr;
  // May be null when no engine exists, which counts as no controller.
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  // With several owners of the same name, the first one returned wins.
  for (SceneController* controller : engine->FindObjectsOfType<SceneController>())
    if (controller->Owner().Name() == sceneControllerName) return controller;
  return nullptr;
}

}  // namespace framework
