/*
 * Hands the configured frame rate to the engine and keeps one process-wide container pointer, null
 * until set.
 */
#include "framework/kernel/boot/BootComponents.h"

#include "platform/engine/Time.h"

namespace framework {

void SetupTargetFrameRate::OnCreated() { platform::Time::SetTargetFrameRate(_frameRate); }

platform::di::Container*& InjectionSystem::Container() {
  static platform::di::Container* container = nullptr;
  return container;
}

}  // namespace framework
