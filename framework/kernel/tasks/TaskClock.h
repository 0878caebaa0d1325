#pragma once
// The clock both tasks and the manager time their steps with.
#include "platform/engine/Time.h"

namespace framework {

inline float TaskClockNow() { return static_cast<float>(platform::Time::RealtimeSinceStartup()); }

}  // namespace framework
