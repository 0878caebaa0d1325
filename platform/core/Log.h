#pragma once
// The engine log: every line goes through one hook with its level, so the host can
// print it and tests can capture it. Listeners beside the hook hear every line that
// passes the level and switch as a message (text, stack trace, type) on the main thread:
// a line written on another thread reaches them through the poster the host sets, and is
// dropped for them while none is set.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Connection.h"

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* ToString(LogLevel level);

// The type a listener hears; numbered as the engine's log types.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* ToString(LogType type);

class Log {
 public:
  using Hook = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);
  // An exception that escaped a hook or a routine: printed at error level, heard as
  // LogType::Exception.
  static void Exception(std::string_view line, std::string_view stackTrace = {});

  using Listener = std::function<void(std::string_view condition, std::string_view stackTrace, LogType type)>;
  // From the main thread: the first listener binds the listeners to its thread. Throws
  // MisuseError for an empty listener.
  static Connection AddListener(Listener listener);
  // How lines of other threads reach the main thread (the main-thread dispatcher's Post);
  // an empty poster drops them for the listeners.
  static void SetForeignThreadPoster(std::function<void(std::function<void()>)> poster);

  // While one lives, lines written on its thread reach the printing hook but no listener
  // (a listener's own lines, the outcome of a report): capture never feeds on itself.
  class MuteListeners {
   public:
    MuteListeners();
    ~MuteListeners();
    MuteListeners(const MuteListeners&) = delete;
    MuteListeners& operator=(const MuteListeners&) = delete;
  };
  static bool ListenersMuted();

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
