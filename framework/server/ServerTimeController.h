#pragma once
// The server clock: the reference time of the last login reply plus the device's UTC
// seconds elapsed since it was set; the device's own clock until a reply sets it. Counts
// are 64-bit inside so the clock does not wrap in 2038. Ticked once a frame by the
// container, it posts SecondElapsedEvent once a second (at most one per frame, so a long
// frame is caught up one event per frame).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/collections/ITimeProvider.h"
#include "platform/di/Lifecycle.h"

namespace platform::di {
class Container;
}

namespace framework {

class ServerTimeController : public platform::di::ITickable {
 public:
  using Clock = std::function<int64_t()>;  // device UTC, Unix seconds
  using Interfaces = std::tuple<platform::di::ITickable>;

  struct SecondElapsedEvent : IMessageBusEvent {
    explicit SecondElapsedEvent(int64_t time) : Time(time) {}
    int64_t Time;  // the server time when it was posted
  };

  ServerTimeController();
  explicit ServerTimeController(Clock deviceClock, std::shared_ptr<IMessageBusGlobalSubscriber> messageBus = nullptr);
  // With the container's bus when one is bound.
  static std::shared_ptr<ServerTimeController> Create(platform::di::Container& container);

  // Called with the "time_reference" of a login reply: the reference is that time, taken
  // at the device's current UTC time.
  void SetReferenceTime(int64_t serverUnixSeconds);
  int64_t ServerReferenceTime() const { return _serverReferenceTime; }
  bool HasReference() const { return _hasReference; }

  // Device UTC seconds since the reference was set.
  int64_t GetDelta() const { return _deviceClock() - _localTimeWhenReferenceSetted; }
  // Unix seconds; never fails.
  int64_t Time() const { return _serverReferenceTime + GetDelta(); }
  int64_t GetServerTimestamp() const { return Time(); }
  std::chrono::sys_seconds GetServerTime() const { return std::chrono::sys_seconds(std::chrono::seconds(Time())); }
  // Whole hours of (device local time - device UTC time), cut toward zero: +5:30 gives 5.
  static int32_t GetHoursDifferenceWithServer();

  void Tick() override;

 private:
  Clock _deviceClock;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  int64_t _serverReferenceTime = 0;
  int64_t _localTimeWhenReferenceSetted = 0;
  float _timeElapsed = 0;
  bool _hasReference = false;
};

// The server clock for readers of 32-bit seconds (the expirable collections): its time,
// held at the largest 32-bit value past 2038 rather than wrapped into the past.
class ServerTimeProvider : public ITimeProvider {
 public:
  explicit ServerTimeProvider(std::shared_ptr<const ServerTimeController> clock) : _clock(std::move(clock)) {}
  int32_t Time() const override;

 private:
  std::shared_ptr<const ServerTimeController> _clock;
};

}  // namespace framework
