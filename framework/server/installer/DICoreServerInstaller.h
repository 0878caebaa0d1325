#pragma once
// Binds the server layer in the project container, in this order: the settings (the
// field's asset, else the defaults; its deciphered salt cleared), the server clock, the
// call queue, the call engine on this object (added when missing), the calls' analytics
// trail, the request signer, the text downloader on this object (added when missing), the
// call registry, registration and login, the creators of the framework's calls, the
// geo-IP lookup (the field's component, else one on this object) and the account link of
// the sign-in step.
#include "framework/server/CoreServerSettings.h"
#include "framework/server/session/CallGeoIp.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/engine/Resources.h"

namespace framework {

class DICoreServerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<CoreServerSettings> settings;
  platform::Ref<CallGeoIp> GeoIpEngine;

  static void Describe(platform::serial::Fields<DICoreServerInstaller>& f) {
    f("settings", &DICoreServerInstaller::settings);
    f("GeoIpEngine", &DICoreServerInstaller::GeoIpEngine);
  }

  void InstallBindings(platform::di::Container& container) override;
};

// Makes the server layer's components known to content ("DICoreServerInstaller",
// "WebCallJsonEngine", "GenericDownloader", "CallGeoIp", "DIJsonInstaller",
// "DiAssertionSystemInstaller"). Again is harmless.
void RegisterServerComponents();

}  // namespace framework
