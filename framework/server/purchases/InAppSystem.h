#pragma once
// The real-money purchase service. First cut: the two device identifiers the server calls
// of registration, login and purchases send.
#include <string>

namespace framework {

class InAppSystem {
 public:
  // The device's advertising id through the platform's bridge; the device model name when
  // ad tracking is limited, the id is empty or the lookup fails.
  static std::string GetIDFA();
  // The platform's unique identifier of the device.
  static std::string GetIDFV();
};

}  // namespace framework
