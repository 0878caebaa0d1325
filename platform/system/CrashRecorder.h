#pragma once
// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and std::terminate write one
// line to a crash file opened at start, with async-signal-safe calls only; the previous
// handler is put back and the signal raised again, so the process still dies as it would
// have. The next start reads the line back. Sanitizer builds keep their own handlers and
// write nothing.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class CrashRecorder {
 public:
  // Its name in the persistent data folder.
  static constexpr const char* FILE_NAME = "crash.txt";

  // Takes the record an earlier run left at `path` (see TakePrevious), then opens `path`
  // afresh for this run and installs the handlers. Once per process; false when the file
  // cannot be opened (nothing is installed then).
  static bool Install(const std::filesystem::path& path);
  // The earlier run's crash line, once; none when that run ended without a crash.
  static std::optional<std::string> TakePrevious();
  // Whether this build records crashes (false under the sanitizers).
  static bool Records();
};

}  // namespace platform
