#pragma once
// Binds the server layer in the project container: the geo-IP lookup, registration and
// login, the server clock, and the server settings (the field's asset, else the defaults).
#include "framework/server/CoreServerSettings.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace framework {

class DIServerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<CoreServerSettings> settings;

  static void Describe(platform::serial::Fields<DIServerInstaller>& f) { f("settings", &DIServerInstaller::settings); }

  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
