#pragma once
// Binds the telemetry settings from the field, the local recording sender, the queue and
// the event builders, each one shared instance. The queue sends through the bound
// IBiGameEventSender (the server call's, calls/), or locally to the recording sender.
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace framework {

class DIBiGameEventInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<BiGameEventSettings> settings;

  static void Describe(platform::serial::Fields<DIBiGameEventInstaller>& f) {
    f("settings", &DIBiGameEventInstaller::settings);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the installer, the event game system and the queue's start-up steps known to
// content. Again is harmless.
void RegisterTelemetryComponents();

}  // namespace framework
