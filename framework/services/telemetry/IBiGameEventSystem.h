#pragma once
// The in-house event telemetry queue.
#include <memory>
#include <optional>
#include <string>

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

  // The handshake with server calls: a call that may carry the queue takes
  // SerializedEvents while no other call carries it (SendingEvents false), marks the
  // records and sets the flag; its reply clears the flag, and its success removes the
  // marked records. A failed call leaves them queued for the next call.
  virtual bool SystemActive() const = 0;
  // None while inactive; otherwise the JSON array of every queued record ("[]" when empty).
  virtual std::optional<std::string> SerializedEvents() const = 0;
  virtual bool SendingEvents() const = 0;
  virtual void SetSendingFlag(bool sending) = 0;
  virtual void MarkEventsAsSending() = 0;
  // Removes the marked records.
  virtual void CleanEvents() = 0;
};

// Where the queue's events go when they are sent.
class IBiGameEventSender {
 public:
  virtual ~IBiGameEventSender() = default;
  virtual void Send(const std::vector<BiGameEventModel>& events) = 0;
};

}  // namespace framework
