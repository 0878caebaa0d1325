#pragma once
// The scene component that runs the telemetry queue: starts it, ticks its send timer each
// frame, and on a loss of focus records the session's play time and the time on the
// current goal and saves the queue (on quit it saves too).
#include <memory>

#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IBiGameEventSystem;
class BiGameEventUseCases;
class ActiveTimeTracker;

class BiGameEventGameSystem : public platform::Component, public platform::di::IInjectable {
 public:
  static void Describe(platform::serial::Fields<BiGameEventGameSystem>&) {}
  void Inject(platform::di::Container& container) override;

  void OnStart() override;
  void OnFrame() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroyed() override;

  const std::shared_ptr<ActiveTimeTracker>& SessionTracker() const { return _sessionTracker; }
  const std::shared_ptr<ActiveTimeTracker>& GoalTracker() const { return _goalTracker; }

 private:
  std::shared_ptr<IBiGameEventSystem> _system;
  std::shared_ptr<BiGameEventUseCases> _useCases;
  std::shared_ptr<ActiveTimeTracker> _sessionTracker;
  std::shared_ptr<ActiveTimeTracker> _goalTracker;
};

}  // namespace framework
