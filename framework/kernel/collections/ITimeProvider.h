#pragma once
// A clock in whole seconds, read by the collections that know when an element expires.
// The server clock is the usual one (current server time in Unix seconds).
#include <cstdint>

namespace framework {

class ITimeProvider {
 public:
  virtual ~ITimeProvider() = default;
  virtual int32_t Time() const = 0;
};

}  // namespace framework
