#include "platform/system/CrashRecorder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include "platform/system/TempFolder.h"

namespace platform {
namespace {

// Runs `crash` in a child that installed the recorder at `path`; answers the signal it died of.
int CrashChild(const std::filesystem::path& path, const std::function<void()>& crash) {
  pid_t child = ::fork();
  if (child == 0) {
    if (!CrashRecorder::Install(path)) ::_exit(3);
    crash();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

TEST(CrashRecorderTest, AFatalSignalOrTerminateIsWrittenDownAndTheProcessStillDies) {
  if (!CrashRecorder::Records()) GTEST_SKIP() << "sanitizer builds keep their own handlers";
  testing::TempFolder folder;
  EXPECT_EQ(CrashChild(folder / "segv", [] {
              volatile int* nowhere = nullptr;
              *nowhere = 1;
            }),
            SIGSEGV);
  EXPECT_EQ(CrashChild(folder / "terminate", [] {
              try {
                throw std::runtime_error("out of cheese");
              } catch (...) {
                std::terminate();
              }
            }),
            SIGABRT);
  EXPECT_EQ(testing::ReadText(folder / "terminate"), "std::terminate after an uncaught exception: out of cheese\n");

  // The next start takes the record once and starts a clean file.
  ASSERT_TRUE(CrashRecorder::Install(folder / "segv"));
  EXPECT_EQ(CrashRecorder::TakePrevious(), "Fatal signal SIGSEGV");
  EXPECT_EQ(CrashRecorder::TakePrevious(), std::nullopt);
  EXPECT_EQ(testing::ReadText(folder / "segv"), "");
}

}  // namespace
}  // namespace platform
