/*
 * Sets up the telemetry queue for a scene's container and makes the telemetry components known to
 * content by name. The installer's settings, when present, go in as a copy, and the queue,
 * recording sender and event builders are shared single instances. No IBiGameEventSender is bound
 * here, so without another installer supplying one the queue falls back on the recording sender.
 */
#include "framework/services/telemetry/DIBiGameEventInstaller.h"

#include <memory>

#include "framework/services/telemetry/BiGameEventGameSystem.h"
#include "framework/services/telemetry/BiGameEventTasks.h"
#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

void DIBiGameEventInstaller::InstallBindings(platform::di::Container& container) {
  // The container holds its own copy, so later changes to the loaded asset do not reach the queue.
  if (settings) container.Bind<BiGameEventSettings>().FromInstance(std::make_shared<BiGameEventSettings>(*settings));
  else platform::Log::Error("#Telemetry# DIBiGameEventInstaller has no BiGameEventSettings");
  container.Bind<RecordingBiGameEventSender>().AsSingle();
  // Interface and concrete type resolve to the same object, so both see one queue.
  container.BindInterfacesAndSelfTo<BiGameEventSystem>().AsSingle();
  container.Bind<BiGameEventUseCases>().AsSingle();
}

void RegisterTelemetryComponents() {
  platform::ComponentRegistry::Register<DIBiGameEventInstaller>("DIBiGameEventInstaller");
  platform::ComponentRegistry::Register<BiGameEventGameSystem>("BiGameEventGameSystem");
  platform::ComponentRegistry::Register<TaskEnableBiGameEventAutoSend>("TaskEnableBiGameEventAutoSend");
  platform::ComponentRegistry::Register<TaskSendBiGameEventSessionStart>("TaskSendBiGameEventSessionStart");
  platform::ComponentRegistry::Register<TaskSetBiGameEventDataProvider>("TaskSetBiGameEventDataProvider");
}

}  // namespace framework
