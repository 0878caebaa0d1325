#pragma once
// Binds the server layer in the project container, in this order: the settings (the
// field's asset, else the defaults; its deciphered salt cleared), the server clock, the
// call queue, the call engine on this object (added when missing), the request signer,
// the call registry, registration and login, the creators of the framework's calls and
// the geo-IP lookup.
#include "framework/server/CoreServerSettings.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace framework {

class DICoreServerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<CoreServerSettings> settings;

  static void Describe(platform::serial::Fields<DICoreServerInstaller>& f) {
    f("settings", &DICoreServerInstaller::settings);
  }

  void InstallBindings(platform::di::Container& container) override;
};

// Makes the server layer's components known to content ("DICoreServerInstaller",
// "WebCallJsonEngine", "DIJsonInstaller"). Again is harmless.
void RegisterServerComponents();

}  // namespace framework
