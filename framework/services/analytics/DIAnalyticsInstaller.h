#pragma once
// Binds the analytics settings from the field, the local recording service and the
// analytics facade over every bound service, each one shared instance. Without settings
// the facade drops every event outside release builds on a device, with an error line.
#include "framework/kernel/data/AnalyticsEvents.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace framework {

class DIAnalyticsInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<AnalyticsSettings> settings;

  static void Describe(platform::serial::Fields<DIAnalyticsInstaller>& f) {
    f("settings", &DIAnalyticsInstaller::settings);
  }
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIAnalyticsInstaller" known to content. Again is harmless.
void RegisterAnalyticsComponents();

}  // namespace framework
