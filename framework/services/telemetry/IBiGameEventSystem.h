#pragma once
// The in-house event telemetry queue.
#include <memory>

#include "framework/services/telemetry/BiGameEventModel.h"
#include "framework/services/telemetry/IBiGameEventModelProvider.h"

namespace framework {

class IBiGameEventSystem {
 public:
  virtual ~IBiGameEventSystem() = default;
  // The event-context provider set by the game, or null.
  virtual std::shared_ptr<IBiGameEventModelProvider> DataProvider() const = 0;
  // Sets the provider (null clears it) and refreshes the queue's context values.
  virtual void SetDataProvider(std::shared_ptr<IBiGameEventModelProvider> provider) = 0;
  // When the queue is active: stamps event_time with the queue's clock and appends the
  // event. Nothing when it is inactive.
  virtual void EnqueueEvent(BiGameEventModel eventModel) = 0;
  // Sends the queued events now.
  virtual void ForceSendEvents() = 0;
};

// Where the queue's events go when they are sent.
class IBiGameEventSender {
 public:
  virtual ~IBiGameEventSender() = default;
  virtual void Send(const std::vector<BiGameEventModel>& events) = 0;
};

}  // namespace framework
