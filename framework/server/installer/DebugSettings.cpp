/*
 * Puts the two debug settings assets into a container for the server layer to resolve. Each is
 * handled on its own, so a missing one does not stop the other from being bound.
 */
#include "framework/server/installer/DebugSettings.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace framework {

void DebugSettings::Describe(platform::serial::Fields<DebugSettings>& f) {
  f("WebCallEngineSettings", &DebugSettings::WebCallEngineSettings);
  f("AssertionSystem", &DebugSettings::AssertionSystem);
}

void DebugSettings::InstallBindings(platform::di::Container& container) {
  // Binds a copy, so changes made through the container do not reach the loaded asset.
  if (WebCallEngineSettings)
    container.Bind<WebCallJsonEngineSettings>().FromInstance(
        std::make_shared<WebCallJsonEngineSettings>(*WebCallEngineSettings));
  else platform::Log::Warning("#Server# DebugSettings has no WebCallJsonEngineSettings");
  if (AssertionSystem)
    container.Bind<AssertionSystemSettings>().FromInstance(std::make_shared<AssertionSystemSettings>(*AssertionSystem));
  else platform::Log::Warning("#Server# DebugSettings has no AssertionSystemSettings");
}

}  // namespace framework
