#pragma once
// Captures engine log lines for the lifetime of the object and keeps them out of the
// output; tests assert on what was logged.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace platform::testing {

struct LoggedLine {
  LogLevel level;
  std::string text;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LoggedLine>& Lines() const { return _lines; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear() { _lines.clear(); }
  std::string Dump() const;

 private:
  std::vector<LoggedLine> _lines;
  Log::Hook _previous;
  LogLevel _previousMinimum;
};

}  // namespace platform::testing
