/*
 * Decides which analytics settings are used, letting a component placed in a loaded scene override
 * the authored ones in development builds. Choose takes the build kind as a parameter, which lets
 * tests exercise both cases without DevelopmentBuild.
 */
#include "framework/services/analytics/SettingsHack.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/system/Application.h"

namespace framework {

void SettingsHack::Describe(platform::serial::Fields<SettingsHack>& f) {
  f("analyticsSettings", &SettingsHack::analyticsSettings);
}

std::shared_ptr<const AnalyticsSettings> SettingsHack::Choose(const platform::Engine* engine,
                                                              std::shared_ptr<const AnalyticsSettings> authored,
                                                              bool developmentBuild) {
  if (!developmentBuild || !engine) return authored;
  // Components on inactive objects count too. One without settings is skipped rather than ending
  // the search, and the first with settings wins.
  for (SettingsHack* hack : engine->FindObjectsOfType<SettingsHack>(/*includeInactive=*/true)) {
    if (!hack->analyticsSettings) continue;
    platform::Log::Info("#Analytics# The analytics settings of " + hack->Owner().Path() + " replace the installer's");
    return hack->analyticsSettings.asset;
  }
  // No candidate had settings, so the authored ones stand.
  return authored;
}

bool SettingsHack::DevelopmentBuild() {
  return platform::Application::IsDebugBuild() ||
         platform::Application::Platform() == platform::RuntimePlatform::Editor;
}

}  // namespace framework
