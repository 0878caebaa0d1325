#include "framework/services/telemetry/DIBiGameEventInstaller.h"

#include <memory>

#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

void DIBiGameEventInstaller::InstallBindings(platform::di::Container& container) {
  if (settings) container.Bind<BiGameEventSettings>().FromInstance(std::make_shared<BiGameEventSettings>(*settings));
  else platform::Log::Error("#Telemetry# DIBiGameEventInstaller has no BiGameEventSettings");
  container.Bind<RecordingBiGameEventSender>().AsSingle();
  container.Bind<IBiGameEventSender>().To<RecordingBiGameEventSender>().AsSingle();
  container.BindInterfacesAndSelfTo<BiGameEventSystem>().AsSingle();
  container.Bind<BiGameEventUseCases>().AsSingle();
}

void RegisterTelemetryComponents() {
  platform::ComponentRegistry::Register<DIBiGameEventInstaller>("DIBiGameEventInstaller");
}

}  // namespace framework
