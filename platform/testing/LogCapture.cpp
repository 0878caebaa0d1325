/*
 * Swaps the global log hook for one that stores lines in memory and puts back the old hook and
 * minimum level at the end, so nested captures must end in reverse order.
 */
#include "platform/testing/LogCapture.h"

namespace platform::testing {

LogCapture::LogCapture() : _previousMinimum(Log::MinimumLevel()) {
  // The previous hook is kept but not called, so a hook that fails the test on certain lines does
  // not see them during a capture. The lambda holds this, so the object must stay where it is.
  _previous = Log::SetHook([this](LogLevel level, std::string_view line) {
    _lines.push_back({level, std::string(line)});
  });
  Log::SetMinimumLevel(LogLevel::Info);
}

LogCapture::~LogCapture() {
  Log::SetHook(std::move(_previous));
  Log::SetMinimumLevel(_previousMinimum);
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& l : _lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (auto& l : _lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (auto& l : _lines) n += l.level == level;
  return n;
}

std::string LogCapture::Dump() const {
  std::string out;
  for (auto& l : _lines) {
    out += '[';
    out += ToString(l.level);
    out += "] ";
    out += l.text;
    out += '\n';
  }
  return out;
}

}  // namespace platform::testing
