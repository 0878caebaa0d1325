#pragma once
// Binds the analytics services: the game analytics, social and attribution adapters, the
// attribution settings and the scene's callback receiver, the tag and statistics
// collectors, the app analytics and log adapters, the local recording provider, the
// controller under its own type and both its interfaces, and last the analytics
// settings. The adapters are bound under their own types only, so IAnalyticsProvider is
// always the controller. A missing analytics settings asset leaves analytics off, with an
// error line.
#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/services/analytics/AppsFlyerCallbackReceiver.h"
#include "framework/services/analytics/AppsFlyerSettings.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace framework {

class DIAnalyticsControllerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<AnalyticsSettings> settings;
  platform::AssetRef<AppsFlyerSettings> appsFlyerSettings;
  platform::Ref<AppsFlyerCallbackReceiver> appsFlyerCallbackReceiver;

  static void Describe(platform::serial::Fields<DIAnalyticsControllerInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the analytics components known to content ("DIAnalyticsControllerInstaller",
// "AppsFlyerCallbackReceiver", "TaskTrackAppLaunch"). Again is harmless.
void RegisterAnalyticsComponents();

}  // namespace framework
