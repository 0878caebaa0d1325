/*
 * Holds one immutable set of default settings, built on first use.
 */
#include "framework/kernel/tasks/TaskManagerSettings.h"

namespace framework {

const TaskManagerSettings& TaskManagerSettings::Defaults() {
  static const TaskManagerSettings defaults;
  return defaults;
}

}  // namespace framework
