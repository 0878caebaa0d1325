#pragma once
// The server clock: the reference time of the last login reply plus the device's UTC
// seconds elapsed since it was set; the device's own clock until a reply sets it. Counts
// are 64-bit inside so the clock does not wrap in 2038.
#include <chrono>
#include <cstdint>
#include <functional>

namespace framework {

class ServerTimeController {
 public:
  using Clock = std::function<int64_t()>;  // device UTC, Unix seconds

  ServerTimeController();
  explicit ServerTimeController(Clock deviceClock);

  // Called with the "time_reference" of a login reply.
  void SetReferenceTime(int64_t serverUnixSeconds);
  bool HasReference() const { return _hasReference; }

  // Unix seconds; never fails.
  int64_t Time() const;
  std::chrono::sys_seconds GetServerTime() const { return std::chrono::sys_seconds(std::chrono::seconds(Time())); }

 private:
  Clock _deviceClock;
  bool _hasReference = false;
  int64_t _reference = 0;
  int64_t _deviceAtReference = 0;
};

}  // namespace framework
