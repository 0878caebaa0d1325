#pragma once
// The settings of task graphs: how often dependency and boot checks poll (game-time
// seconds) and whether tasks write their "#Tasks#" lines. Bound in the container as a
// settings asset; tasks and managers without one use these defaults.
#include "platform/serial/Serial.h"

namespace framework {

struct TaskManagerSettings {
  float checkCompletedTaskInterval = 0.016f;
  bool enableTaskLogs = false;

  static void Describe(platform::serial::Fields<TaskManagerSettings>& f) {
    f("checkCompletedTaskInterval", &TaskManagerSettings::checkCompletedTaskInterval);
    f("enableTaskLogs", &TaskManagerSettings::enableTaskLogs);
  }

  // The values of a new settings asset.
  static const TaskManagerSettings& Defaults();
};

}  // namespace framework
