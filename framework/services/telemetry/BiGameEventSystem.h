#pragma once
// The telemetry queue, first cut: in memory, sent only when asked (ForceSendEvents) to
// the bound sender, in order. Events of one name are never merged. The queue's clock is
// the device's UTC clock in Unix seconds unless replaced.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/telemetry/IBiGameEventSystem.h"
#include "platform/serial/Serial.h"

namespace platform::di {
class Container;
}

namespace framework {

// The settings asset ("Settings/BiGameEventSettings").
struct BiGameEventSettings {
  bool active = true;  // an inactive queue drops every event

  static void Describe(platform::serial::Fields<BiGameEventSettings>& f) { f("active", &BiGameEventSettings::active); }
};

class BiGameEventSystem : public IBiGameEventSystem {
 public:
  using Interfaces = std::tuple<IBiGameEventSystem>;
  using Clock = std::function<int64_t()>;

  BiGameEventSystem(std::shared_ptr<const BiGameEventSettings> settings, std::shared_ptr<IBiGameEventSender> sender);
  // The settings and the sender of the container, when bound.
  static std::shared_ptr<BiGameEventSystem> Create(platform::di::Container& container);

  std::shared_ptr<IBiGameEventModelProvider> DataProvider() const override { return _provider; }
  void SetDataProvider(std::shared_ptr<IBiGameEventModelProvider> provider) override;
  void EnqueueEvent(BiGameEventModel eventModel) override;
  // Without a sender the events stay queued.
  void ForceSendEvents() override;

  bool SystemActive() const override { return _active; }
  std::optional<std::string> SerializedEvents() const override;
  bool SendingEvents() const override { return _sending; }
  void SetSendingFlag(bool sending) override { _sending = sending; }
  void MarkEventsAsSending() override;
  void CleanEvents() override;

  bool Active() const { return _active; }
  void SetActive(bool active) { _active = active; }
  void SetClock(Clock clock) { _clock = std::move(clock); }
  const std::vector<BiGameEventModel>& Queued() const { return _queue; }
  // The provider's variant, read when the provider was set; 0 without one.
  int32_t Variant() const { return _variant; }

 private:
  std::shared_ptr<IBiGameEventSender> _sender;
  std::shared_ptr<IBiGameEventModelProvider> _provider;
  std::vector<BiGameEventModel> _queue;
  Clock _clock;
  int32_t _variant = 0;
  bool _active = true;
  bool _sending = false;
};

// The local sender: keeps every event it is sent, in order, so tools can print them and
// tests can read them.
class RecordingBiGameEventSender : public IBiGameEventSender {
 public:
  void Send(const std::vector<BiGameEventModel>& events) override;

  const std::vector<BiGameEventModel>& Sent() const { return _sent; }
  int Batches() const { return _batches; }
  // One JSON line per sent event.
  std::vector<std::string> Lines() const;
  void Clear() { _sent.clear(); }

 private:
  std::vector<BiGameEventModel> _sent;
  int _batches = 0;
};

}  // namespace framework
