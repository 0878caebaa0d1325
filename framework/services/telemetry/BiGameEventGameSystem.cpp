/*
 * Connects the component callbacks to the telemetry queue and keeps two play-time trackers, one
 * for the session and one for the current goal. Injection has to come before OnStart, which passes
 * the goal tracker to the use cases and initializes the queue. Either service may be absent, so
 * each use is checked.
 */
#include "framework/services/telemetry/BiGameEventGameSystem.h"

#include "framework/services/telemetry/ActiveTimeTracker.h"
#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "framework/services/telemetry/IBiGameEventSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"

namespace framework {

void BiGameEventGameSystem::Inject(platform::di::Container& container) {
  _system = container.TryResolve<IBiGameEventSystem>();
  _useCases = container.TryResolve<BiGameEventUseCases>();
}

void BiGameEventGameSystem::OnStart() {
  _sessionTracker = std::make_shared<ActiveTimeTracker>();
  _goalTracker = std::make_shared<ActiveTimeTracker>();
  _sessionTracker->Initialize();
  _goalTracker->Initialize();
  if (_useCases) _useCases->SetGoalTracker(_goalTracker);
  if (_system) _system->Initialize();
}

void BiGameEventGameSystem::OnFrame() {
  if (_system) _system->Tick(static_cast<float>(platform::Time::DeltaTime()));
}

void BiGameEventGameSystem::OnApplicationFocus(bool focused) {
  // Both trackers are created together in OnStart, so testing one covers both.
  if (!_sessionTracker) return;  // not started yet
  _sessionTracker->Pause(!focused);
  _goalTracker->Pause(!focused);
  if (focused) return;
  if (_useCases) {
    _useCases->EnqueueEndSessionEvent(_sessionTracker->GetActiveTime());
    _useCases->EnqueueGoalDurationEvent();
  }
  // Saved last, so that the two records just queued are in the file.
  if (_system) _system->SaveData();
}

void BiGameEventGameSystem::OnApplicationQuit() {
  if (_system) _system->SaveData();
}

void BiGameEventGameSystem::OnDestroyed() {
  if (_useCases) _useCases->SetGoalTracker(nullptr);
  if (_system) _system->Dispose();
}

}  // namespace framework
