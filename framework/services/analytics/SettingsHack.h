#pragma once
// Development builds' way to try other analytics settings without editing the core
// scene: a SettingsHack with settings in a loaded scene replaces the analytics
// installer's own, in the editor and in debug builds only. No behaviour of its own.
#include <memory>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Engine;
}

namespace framework {

class SettingsHack : public platform::Component {
 public:
  platform::AssetRef<AnalyticsSettings> analyticsSettings;

  static void Describe(platform::serial::Fields<SettingsHack>& f);

  // The settings to bind: those of the first SettingsHack with settings in the loaded
  // scenes of `engine` when `developmentBuild`, else `authored`.
  static std::shared_ptr<const AnalyticsSettings> Choose(const platform::Engine* engine,
                                                         std::shared_ptr<const AnalyticsSettings> authored,
                                                         bool developmentBuild);
  // The editor or a debug build.
  static bool DevelopmentBuild();
};

}  // namespace framework
