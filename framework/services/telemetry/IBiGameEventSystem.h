#pragma once
// The in-house event telemetry queue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/telemetry/BiGameEventModel.h"
#include "framework/services/telemetry/IBiGameEventModelProvider.h"

namespace framework {

class IBiGameEventSystem {
 public:
  virtual ~IBiGameEventSystem() = default;

  // The server's switch as last read; while it is off the queue takes and offers nothing.
  virtual bool SystemActive() const = 0;
  // None while inactive; otherwise the JSON array of the records to send: every queued
  // record, then the session records of earlier sessions ("[]" when empty).
  virtual std::optional<std::string> SerializedEvents() const = 0;
  // The event-context provider set by the game, or null.
  virtual std::shared_ptr<IBiGameEventModelProvider> DataProvider() const = 0;
  // A server call carrying the queue is under way.
  virtual bool SendingEvents() const = 0;
  virtual void EnableAutoSend() = 0;
  virtual void DisableAutoSend() = 0;
  // Reads the server variables and loads what an earlier run saved (once per queue).
  virtual void Initialize() = 0;
  // Saves what is unsaved, then empties both lists and stops the timed send.
  virtual void Dispose() = 0;
  // Sets the provider (null clears it), then reads the server variables again.
  virtual void SetDataProvider(std::shared_ptr<IBiGameEventModelProvider> provider) = 0;
  // The dump of both lists, through the silent debug facade.
  virtual void PrintAllData() = 0;
  // When active: stamps the record, gives it its client id, and merges it into the queued
  // record of the same key that never went out, or appends it.
  virtual void EnqueueEvent(BiGameEventModel eventModel) = 0;
  // When active: the latest record per parameter list.
  virtual void EnqueueSessionEvent(BiGameEventModel sessionEventModel) = 0;
  // After a successful call that carried the queue: removes exactly what it carried.
  virtual void CleanEvents() = 0;
  virtual void SetSendingFlag(bool sending) = 0;
  // Marks what SerializedEvents offers as gone out, and saves before the call leaves.
  virtual void MarkEventsAsSending() = 0;
  // Advances the send timer.
  virtual void Tick(float deltaTime) = 0;
  // Writes the queue's file now when anything changed since it was last written.
  virtual void SaveData() = 0;
  // Sends at once, as the timer does, without touching the timer.
  virtual void ForceSendEvents() = 0;
};

// How the queue sends: a sender that carries the queue (a server call) takes it through
// the call's handshake; a local one takes the records and they count as delivered.
class IBiGameEventSender {
 public:
  virtual ~IBiGameEventSender() = default;
  virtual bool CarriesQueue() const { return false; }
  virtual void Send(const std::vector<BiGameEventModel>& events) = 0;
};

}  // namespace framework
