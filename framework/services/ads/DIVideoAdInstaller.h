#pragma once
// Binds the video ad system from its field, the mediation settings from the asset, the
// controller factory, the three ad event services and the revenue service, each one
// shared instance; and the mediation service's stand-in when nothing above bound one.
#include "framework/services/ads/AppLovinMaxSettings.h"
#include "framework/services/ads/VideoAdSystem.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"

namespace framework {

class DIVideoAdInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::AssetRef<AppLovinMaxSettings> appLovinMaxSettings;
  platform::Ref<VideoAdSystem> videoAdSystem;

  static void Describe(platform::serial::Fields<DIVideoAdInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the ads layer's components and tasks known to content. Again is harmless.
void RegisterVideoAdComponents();

}  // namespace framework
