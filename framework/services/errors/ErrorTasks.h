#pragma once
// Start-up steps that move the error capture between its two roads: each finds the first
// ErrorCaptureManager of the loaded scenes, tells it, and completes at once.
#include "framework/kernel/tasks/Task.h"

namespace framework {

class TaskSetUserAsAnonymous : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskSetUserAsAnonymous>& f) { f.Base<Task>(); }

 protected:
  void DoStart() override;
};

class TaskSetUserAsIdentified : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskSetUserAsIdentified>& f) { f.Base<Task>(); }

 protected:
  void DoStart() override;
};

}  // namespace framework
