/*
 * Binds the three task types to the type names that authored content uses; changing a string here
 * breaks scenes and templates that name it.
 */
#include "framework/kernel/tasks/TaskComponents.h"

#include "framework/kernel/tasks/Task.h"
#include "framework/kernel/tasks/TaskManager.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void RegisterTaskComponents() {
  platform::ComponentRegistry::Register<Task>("Task");
  platform::ComponentRegistry::Register<TaskCacheable>("TaskCacheable");
  platform::ComponentRegistry::Register<TaskManager>("TaskManager");
}

}  // namespace framework
