#pragma once
// Ready-made events of the telemetry queue.
#include <memory>
#include <string>

#include "framework/services/telemetry/IBiGameEventSystem.h"

namespace platform::di {
class Container;
}

namespace framework {

class BiGameEventUseCases {
 public:
  static constexpr const char* GOAL_REACHED_EVENT_NAME = "goal_reached";
  static constexpr const char* ERROR_EVENT_NAME = "error";

  explicit BiGameEventUseCases(std::shared_ptr<IBiGameEventSystem> biGameEventSystem)
      : _biGameEventSystem(std::move(biGameEventSystem)) {}
  static std::shared_ptr<BiGameEventUseCases> Create(platform::di::Container& container);

  // When the queue has a data provider: a new event from it, named "goal_reached",
  // enqueued. Nothing otherwise.
  void EnqueueGoalEvent();
  // The same for an "error" event with the parameters [errorMessage, stackTrace, errorType].
  void EnqueueErrorEvent(const std::string& errorMessage, const std::string& stackTrace, const std::string& errorType);

 private:
  std::shared_ptr<IBiGameEventSystem> _biGameEventSystem;
};

}  // namespace framework
