#pragma once
// Binds the funnel names and the funnel system over the bound profile.
#include "framework/kernel/data/FunnelSystem.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class FunnelSystemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  FunnelSettings _settings;

  static void Describe(platform::serial::Fields<FunnelSystemInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
