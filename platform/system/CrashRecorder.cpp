/*
 * Keeps a file open from the start so that a dying process only has to write one line to it.
 * Install reads the earlier line before truncating the file, then sets g_fd, and installs the
 * handlers last because they use it. The signal and terminate paths share g_written, so whichever
 * comes first writes the record. The handlers never take g_mutex, since the interrupted thread
 * might be holding it.
 */
#include "platform/system/CrashRecorder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>

#include "platform/system/FileIo.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define SNAKE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define SNAKE_SANITIZED 1
#endif
#endif

namespace platform {
namespace {

constexpr std::array<int, 5> SIGNALS{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

int g_fd = -1;
std::atomic<bool> g_written{false};
// Indexed by signal number. Install fills the entries for SIGNALS, and OnFatalSignal puts them
// back.
struct sigaction g_previous[NSIG];
std::terminate_handler g_previousTerminate = nullptr;

std::mutex g_mutex;
std::optional<std::string> g_previousRecord;
bool g_installed = false;

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

// Async-signal-safe: no allocation, no locks, write(2) only.
void WriteRaw(const char* text) {
  if (g_fd < 0) return;
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = ::write(g_fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// The signal is blocked while its handler runs, so the raise stays pending until the return and
// then meets the restored handler.
void OnFatalSignal(int signal) {
  if (!g_written.exchange(true)) {
    WriteRaw("Fatal signal ");
    WriteRaw(SignalName(signal));
    WriteRaw("\n");
    ::fsync(g_fd);
  }
  ::sigaction(signal, &g_previous[signal], nullptr);
  ::raise(signal);
}

// The abort that follows raises SIGABRT, but its handler finds g_written set and adds nothing, so
// a terminate leaves one line.
void OnTerminate() {
  if (!g_written.exchange(true)) {
    WriteRaw("std::terminate");
    if (std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        WriteRaw(" after an uncaught exception: ");
        WriteRaw(e.what());
      } catch (...) {
        WriteRaw(" after an uncaught exception");
      }
    }
    WriteRaw("\n");
    ::fsync(g_fd);
  }
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

}  // namespace

bool CrashRecorder::Records() {
#ifdef SNAKE_SANITIZED
  return false;
#else
  return true;
#endif
}

bool CrashRecorder::Install(const std::filesystem::path& path) {
  std::lock_guard lock(g_mutex);
  if (g_installed) return true;
  std::string earlier;
  std::error_code error;
  // A file over 64 KiB is refused and gives no record, but the installation goes on.
  if (ReadWholeFile(path, earlier, error, 64 * 1024) == ReadResult::Ok) {
    while (!earlier.empty() && (earlier.back() == '\n' || earlier.back() == '\r')) earlier.pop_back();
    if (!earlier.empty()) g_previousRecord = std::move(earlier);
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  g_fd = fd;
  g_installed = true;
  if (!Records()) return true;
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  // Lets the handler run on a thread's alternate stack where one is set up, as after a stack
  // overflow the normal one has no room.
  action.sa_flags = SA_ONSTACK;
  for (int signal : SIGNALS) ::sigaction(signal, &action, &g_previous[signal]);
  g_previousTerminate = std::set_terminate(OnTerminate);
  return true;
}

std::optional<std::string> CrashRecorder::TakePrevious() {
  std::lock_guard lock(g_mutex);
  std::optional<std::string> record = std::move(g_previousRecord);
  // A moved-from optional still holds a value, so without the reset a second call would return a
  // string instead of nullopt.
  g_previousRecord.reset();
  return record;
}

}  // namespace platform
