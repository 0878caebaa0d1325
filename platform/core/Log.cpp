/*
 * Carries a log line first to the printing hook, then to the listeners. Write filters by switch
 * and level, then Tell chooses by thread: the owner thread calls the listeners at once, another
 * thread hands a copy to the poster, and without an owner or a poster the listeners miss the line.
 * A mute count per thread keeps lines logged inside a listener from being heard again. The rest of
 * the state is one object built on first use.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/core/Errors.h"
#include "platform/core/ListenerList.h"
#include "platform/core/LogListeners.h"

namespace platform {
namespace {
struct LogState {
  Log::Hook hook = WriteLogToStderr;
  LogLevel minimum = LogLevel::Info;
  bool enabled = true;

  std::mutex mutex;  // guards owner and poster
  std::thread::id owner;
  std::function<void(std::function<void()>)> poster;
  ListenerList<std::string_view, std::string_view, LogType> listeners;  // owner thread only
};
// A count, not a flag: nested mutes end with the outermost one, and other threads are not
// affected.
thread_local int t_muted = 0;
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
  // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so they
  // pass unchanged.
  for (char c : text.substr(0, limit)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (text.size() > limit) out += "...";
  return out;
}

void WriteLogToStderr(LogLevel level, std::string_view line) {
  // A string_view need not end in a null byte, hence the explicit length.
  std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(line.size()), line.data());
}

const char* ToString(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "?";
}

namespace {
LogType TypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return LogType::Log;
    case LogLevel::Warning: return LogType::Warning;
    case LogLevel::Error: return LogType::Error;
  }
  return LogType::Log;
}

void Invoke(LogState& s, std::string_view line, std::string_view stackTrace, LogType type) {
  if (s.listeners.Empty()) return;
  LogListeners::Mute mute;  // what a listener logs is not heard again
  try {
    s.listeners.Invoke(line, stackTrace, type);
  } catch (const std::exception& e) {
    if (s.hook) s.hook(LogLevel::Error, std::string("a log listener failed: ") + e.what());
  } catch (...) {
    if (s.hook) s.hook(LogLevel::Error, "a log listener failed");
  }
}

void Tell(LogState& s, std::string_view line, std::string_view stackTrace, LogType type) {
  if (t_muted > 0) return;
  std::function<void(std::function<void()>)> poster;
  {
    // The lock covers only the choice of route. Poster and listeners run after it is released,
    // because a listener that logs or adds another listener takes this same mutex.
    std::lock_guard lock(s.mutex);
    if (s.owner == std::thread::id()) return;  // nobody listens yet
    if (s.owner != std::this_thread::get_id()) {
      if (!s.poster) return;
      poster = s.poster;
    }
  }
  if (poster) {
    // The views may be dead by the time the work runs, so both texts are copied; the state is
    // static and can be held by reference.
    poster([&s, text = std::string(line), trace = std::string(stackTrace), type] { Invoke(s, text, trace, type); });
    return;
  }
  Invoke(s, line, stackTrace, type);
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  if (!s.enabled || level < s.minimum) return;
  // The hook runs on the writing thread and ignores mutes, which take effect only in Tell.
  if (s.hook) s.hook(level, line);
  Tell(s, line, {}, TypeOf(level));
}

void LogException(std::string_view line, std::string_view stackTrace) {
  auto& s = State();
  // No level test is needed: Error is the highest level, so no minimum would drop it.
  if (!s.enabled) return;
  if (s.hook) s.hook(LogLevel::Error, line);
  Tell(s, line, stackTrace, LogType::Exception);
}

Connection LogListeners::Add(Listener listener) {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    // The binding is permanent: disposing the last listener does not release the owner thread.
    if (s.owner == std::thread::id()) s.owner = std::this_thread::get_id();
    else if (s.owner != std::this_thread::get_id()) throw MisuseError("log listeners are added on the main thread");
  }
  return s.listeners.Add(std::move(listener));
}

void LogListeners::SetForeignThreadPoster(std::function<void(std::function<void()>)> poster) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.poster = std::move(poster);
}

LogListeners::Mute::Mute() { ++t_muted; }
LogListeners::Mute::~Mute() { --t_muted; }
bool LogListeners::Muted() { return t_muted > 0; }

// An empty hook is allowed: nothing is printed then, but listeners still hear the lines.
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
