#pragma once
// One scene the kernel knows: its engine name, the id the rest of the system asks for it
// by, the object that carries its SceneController, and how it is loaded.
#include <cstdint>
#include <string>

#include "platform/serial/Serial.h"

namespace framework {

class SceneController;

class SceneModel {
 public:
  enum class LOAD_TYPE : int32_t { SYNC = 0, ADDITIVE_SYNC = 1, ASYNC = 2, ADDITIVE_ASYNC = 3 };

  std::string sceneName;
  int32_t id = 0;
  std::string sceneControllerName;  // empty when the scene has no controller
  LOAD_TYPE loadType = LOAD_TYPE::ASYNC;
  float loadProgress = 0;  // 0 before a load, the engine's progress during one, 1 when it ended

  static void Describe(platform::serial::Fields<SceneModel>& f);

  bool isAdditive() const { return loadType == LOAD_TYPE::ADDITIVE_SYNC || loadType == LOAD_TYPE::ADDITIVE_ASYNC; }
  bool isAsync() const { return loadType == LOAD_TYPE::ASYNC || loadType == LOAD_TYPE::ADDITIVE_ASYNC; }
  // The SceneController on the active object named sceneControllerName, in any loaded
  // scene; null when the name is empty or no such object is loaded.
  SceneController* sceneController() const;
};

PLATFORM_SERIAL_ENUM_NAMES(SceneModel::LOAD_TYPE, SYNC, ADDITIVE_SYNC, ASYNC, ADDITIVE_ASYNC)

}  // namespace framework
