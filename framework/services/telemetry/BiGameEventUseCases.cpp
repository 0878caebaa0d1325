#include "framework/services/telemetry/BiGameEventUseCases.h"

#include "platform/di/Container.h"

namespace framework {

std::shared_ptr<BiGameEventUseCases> BiGameEventUseCases::Create(platform::di::Container& container) {
  return std::make_shared<BiGameEventUseCases>(container.TryResolve<IBiGameEventSystem>());
}

void BiGameEventUseCases::EnqueueGoalEvent() {
  if (!_biGameEventSystem) return;
  std::shared_ptr<IBiGameEventModelProvider> provider = _biGameEventSystem->DataProvider();
  if (!provider) return;
  BiGameEventModel event = provider->CreateEventModelBase();
  event.event_name = GOAL_REACHED_EVENT_NAME;
  _biGameEventSystem->EnqueueEvent(std::move(event));
}

void BiGameEventUseCases::EnqueueErrorEvent(const std::string& errorMessage, const std::string& stackTrace,
                                            const std::string& errorType) {
  if (!_biGameEventSystem) return;
  std::shared_ptr<IBiGameEventModelProvider> provider = _biGameEventSystem->DataProvider();
  if (!provider) return;
  BiGameEventModel event = provider->CreateEventModelBase();
  event.event_name = ERROR_EVENT_NAME;
  event.event_params = {errorMessage, stackTrace, errorType};
  _biGameEventSystem->EnqueueEvent(std::move(event));
}

}  // namespace framework
