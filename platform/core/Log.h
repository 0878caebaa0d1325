#pragma once
// The engine log: every line goes through one hook with its level, so the host can
// print it and tests can capture it.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* ToString(LogLevel level);

class Log {
 public:
  using Hook = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Replaces the hook; returns the previous one so callers can restore it.
  static Hook SetHook(Hook hook);
  // Lines below this level are dropped before they reach the hook.
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  // Whole-log switch, the engine's "log enabled" flag.
  static void SetEnabled(bool enabled);
  static bool Enabled();
};

// Outside input quoted into the log: control bytes become '?' and the text is cut at
// `limit` bytes (with "..."), so a line stays one short line.
std::string Printable(std::string_view text, size_t limit = 200);

// Writes to standard error as "[level] line"; the default hook.
void WriteLogToStderr(LogLevel level, std::string_view line);

}  // namespace platform
