#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
struct LogState {
  Log::Hook hook = WriteLogToStderr;
  LogLevel minimum = LogLevel::Info;
  bool enabled = true;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

std::string Printable(std::string_view text, size_t limit) {
  std::string out;
  out.reserve(std::min(text.size(), limit) + 3);
  for (char c : text.substr(0, limit)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (text.size() > limit) out += "...";
  return out;
}

void WriteLogToStderr(LogLevel level, std::string_view line) {
  std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(line.size()), line.data());
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  if (!s.enabled || level < s.minimum || !s.hook) return;
  s.hook(level, line);
}

Log::Hook Log::SetHook(Hook hook) {
  Hook old = std::move(State().hook);
  State().hook = std::move(hook);
  return old;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }
void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }

}  // namespace platform
