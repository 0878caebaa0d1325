/*
 * Carries the identification steps of the start-up tasks to the ErrorCaptureManager in the loaded
 * scenes, which passes them to the handler.
 */
#include "framework/services/errors/ErrorTasks.h"

#include "framework/services/errors/ErrorCaptureManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace framework {
namespace {
ErrorCaptureManager* FindManager(const platform::Component& task) {
  auto* manager = task.Owner().GetEngine().FindObjectOfType<ErrorCaptureManager>();
  if (!manager) platform::Log::Error("ErrorModule: no ErrorCaptureManager in the loaded scenes");
  return manager;
}
}  // namespace

void TaskSetUserAsAnonymous::DoStart() {
  if (auto* manager = FindManager(*this)) manager->NotifyUserAnonymous();
  // Reached with or without a manager, so a scene that lacks one does not hold up whatever waits
  // for this task.
  Complete();
}

void TaskSetUserAsIdentified::DoStart() {
  if (auto* manager = FindManager(*this)) manager->NotifyUserIdentified();
  Complete();
}

}  // namespace framework
