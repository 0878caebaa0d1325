#pragma once
// The bus events of a task manager's boot, sent on its plain bus face.
#include <string>

#include "framework/kernel/bus/Handler.h"

namespace framework {

// Sent by StartTasks before any task starts.
struct LoadingStartEvent : IMessageBusEvent {
  float startTime = 0;  // the manager's start, real-time seconds since the application started
};

// Sent when every boot task has completed.
struct LoadingEndEvent : IMessageBusEvent {
  float endTime = 0;  // real-time seconds at the boot completion
  float delta = 0;    // endTime minus the manager's start
  std::string scene;  // the scene active when the event was built
};

}  // namespace framework
