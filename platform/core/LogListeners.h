#pragma once
// Listeners beside the log's printing hook: they hear every line that passes the log's
// level and switch as a message (text, stack trace, type) on the main thread. A line
// written on another thread reaches them through the poster the host sets, and is
// dropped for them while none is set.
#include <functional>
#include <string_view>

#include "platform/core/Connection.h"

namespace platform {

// The type a listener hears; numbered as the engine's log types.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* ToString(LogType type);

class LogListeners {
 public:
  using Listener = std::function<void(std::string_view condition, std::string_view stackTrace, LogType type)>;

  // From the main thread: the first listener binds the listeners to its thread. Throws
  // MisuseError for an empty listener or another thread.
  static Connection Add(Listener listener);
  // How lines of other threads reach the main thread (the main-thread dispatcher's Post);
  // an empty poster drops them for the listeners.
  static void SetForeignThreadPoster(std::function<void(std::function<void()>)> poster);

  // While one lives, lines written on its thread reach the printing hook but no listener
  // (a listener's own lines, the outcome of a report): capture never feeds on itself.
  class Mute {
   public:
    Mute();
    ~Mute();
    Mute(const Mute&) = delete;
    Mute& operator=(const Mute&) = delete;
  };
  static bool Muted();
};

// An exception that escaped a hook or a routine: printed at error level, heard as
// LogType::Exception.
void LogException(std::string_view line, std::string_view stackTrace = {});

}  // namespace platform
