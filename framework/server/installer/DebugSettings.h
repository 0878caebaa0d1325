#pragma once
// The debug settings of the server layer: binds the call engine's debug settings and the
// assertion settings it holds, each as an instance of its type. A missing asset binds
// nothing, with a warning.
#include "framework/server/assertion/AssertionSystem.h"
#include "framework/server/engine/WebCallJsonEngineSettings.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace framework {

class DebugSettings : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<WebCallJsonEngineSettings> WebCallEngineSettings;
  platform::AssetRef<AssertionSystemSettings> AssertionSystem;

  static void Describe(platform::serial::Fields<DebugSettings>& f);
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
