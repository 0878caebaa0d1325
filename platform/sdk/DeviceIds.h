#pragma once
// Identifiers the stand-ins hand out in the form their platforms use.
#include <string>

namespace platform::sdk {

// A random UUID in its usual text form (8-4-4-4-12 lower-case hex digits, version 4).
std::string NewUuid();

}  // namespace platform::sdk
