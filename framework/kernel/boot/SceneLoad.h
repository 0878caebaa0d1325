#pragma once
// Scene loads by a SceneModel's load type, keeping its loadProgress.
#include <memory>

#include "framework/kernel/boot/SceneModel.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace framework {

class SceneLoad {
 public:
  SceneLoad() = delete;

  // loadProgress 0, the load by the scene's type, then 1. An immediate load asked inside
  // a frame takes effect at the end of that frame, so the routine waits for it: the
  // scene's objects exist when it ends.
  static platform::Routine LoadScene(std::shared_ptr<SceneModel> scene);
  // The engine's immediate load of the scene's name.
  static void LoadScene(const SceneModel& scene, platform::LoadSceneMode mode);
  // The engine's background load, copying its progress into loadProgress each frame.
  static platform::Routine LoadSceneAsync(std::shared_ptr<SceneModel> scene, platform::LoadSceneMode mode);
};

}  // namespace framework
