/*
 * Sends the telemetry queue by starting a server call, and binds that route into the container.
 */
#include "framework/services/telemetry/calls/CallBiGameEventSender.h"

#include "framework/server/engine/CallFactory.h"
#include "framework/services/telemetry/calls/CallGameDataEventsSend.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace framework {

std::shared_ptr<CallBiGameEventSender> CallBiGameEventSender::Create(platform::di::Container& container) {
  return std::make_shared<CallBiGameEventSender>(container.TryResolve<CallFactory>());
}

// The records passed in are ignored, since the call picks the queue up itself. Without a call
// factory they remain queued.
void CallBiGameEventSender::Send(const std::vector<BiGameEventModel>&) {
  if (!_calls) {
    platform::Log::Error("#Telemetry# No call factory: the queue stays until a call carries it");
    return;
  }
  if (std::shared_ptr<CallGameDataEventsSend> call = _calls->Create<CallGameDataEventsSend>()) call->Call(nullptr, nullptr);
}

void BiGameEventDomainInstaller::InstallBindings(platform::di::Container& container) {
  // NonLazy creates the call's factory without waiting for something to resolve it.
  container.Bind<CallGameDataEventsSend::Factory>().AsSingle().NonLazy();
  container.Bind<IBiGameEventSender>().To<CallBiGameEventSender>().AsSingle();
}

}  // namespace framework
