/*
 * Lets a scene install the server-side sending of telemetry by handing its container on to
 * BiGameEventDomainInstaller, which does the actual binding and needs no scene component.
 */
#include "framework/services/telemetry/calls/BiGameEventModuleInstaller.h"

#include "framework/services/telemetry/calls/CallBiGameEventSender.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void BiGameEventModuleInstaller::InstallBindings(platform::di::Container& container) {
  BiGameEventDomainInstaller().InstallBindings(container);
}

void RegisterTelemetryCallComponents() {
  platform::ComponentRegistry::Register<BiGameEventModuleInstaller>("BiGameEventModuleInstaller");
}

}  // namespace framework
