#pragma once
// The scene's installer of the queue's server side: the send call's factory and the
// sender that starts it, so the queue leaves the device over the game server. The queue
// itself, its builders and the local recording sender come from DIBiGameEventInstaller.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace framework {

class BiGameEventModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  static void Describe(platform::serial::Fields<BiGameEventModuleInstaller>&) {}
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the module installer known to content. Again is harmless.
void RegisterTelemetryCallComponents();

}  // namespace framework
