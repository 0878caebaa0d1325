#pragma once
// The ad code's log lines carry one tag, so a device log can be filtered to them.
#include <string>

#include "platform/core/Log.h"

namespace framework {

inline void LogVideo(const std::string& line) { platform::Log::Info("#Video# " + line); }

}  // namespace framework
