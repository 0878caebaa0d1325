#pragma once
// Small components and tasks of the framework's start-up.
#include <cstdint>

#include "framework/kernel/tasks/Task.h"
#include "platform/di/Container.h"
#include "platform/engine/Component.h"

namespace framework {

// Asks the engine for a frame-rate target when it is created.
class SetupTargetFrameRate : public platform::Component {
 public:
  int32_t _frameRate = 60;
  static void Describe(platform::serial::Fields<SetupTargetFrameRate>& f) {
    f("_frameRate", &SetupTargetFrameRate::_frameRate);
  }

 protected:
  void OnCreated() override;
};

// The static holder of a scene's container; nothing in the framework reads it yet.
class InjectionSystem {
 public:
  InjectionSystem() = delete;
  static platform::di::Container*& Container();
  // Stores the context's container, or clears the holder without one.
  static void UpdateContext(platform::di::Container* sceneContainer) { Container() = sceneContainer; }
};

namespace kernel {

// Completes at once: the kernel's controllers need no start-up of their own.
class TaskInitControllers : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskInitControllers>& f) { f.Base<Task>(); }
};

}  // namespace kernel
}  // namespace framework
