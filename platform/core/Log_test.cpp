/*
 * Compares what the printing hook receives with what a listener hears: the fixture records the
 * first in printed and the second in heard. The log's state is shared by the whole process, so the
 * fixture puts the old hook back and clears the poster after each test, while its listener ends
 * with the connection member.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/LogListeners.h"

namespace platform {
namespace {

struct Heard {
  std::string condition;
  std::string stackTrace;
  LogType type;
  bool operator==(const Heard&) const = default;
};

class LogListenersTest : public ::testing::Test {
 protected:
  // _previous is declared last, so the vector the hook writes to already exists when the hook is
  // installed.
  LogListenersTest() : _previous(Log::SetHook([this](LogLevel, std::string_view line) { printed.emplace_back(line); })) {
    connection = LogListeners::Add([this](std::string_view c, std::string_view s, LogType t) {
      heard.push_back({std::string(c), std::string(s), t});
      // Without the mute around listener calls this line would come back here and echo without
      // end.
      if (echo) Log::Error("echo of " + std::string(c));
    });
  }
  ~LogListenersTest() override {
    LogListeners::SetForeignThreadPoster(nullptr);
    Log::SetHook(std::move(_previous));
  }

  std::vector<std::string> printed;
  std::vector<Heard> heard;
  bool echo = false;
  Connection connection;

 private:
  Log::Hook _previous;
};

TEST_F(LogListenersTest, ListenersHearEveryLineWithItsTypeBesideTheHook) {
  Log::Info("i");
  Log::Warning("w");
  Log::Error("e");
  LogException("x", "at f()");
  EXPECT_EQ(heard, (std::vector<Heard>{{"i", "", LogType::Log},
                                       {"w", "", LogType::Warning},
                                       {"e", "", LogType::Error},
                                       {"x", "at f()", LogType::Exception}}));
  EXPECT_EQ(printed, (std::vector<std::string>{"i", "w", "e", "x"}));
  connection.Dispose();
  Log::Error("after");
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(LogListenersTest, LinesLoggedByAListenerOrUnderAMuteArePrintedButNotHeard) {
  echo = true;
  Log::Error("first");
  {
    LogListeners::Mute mute;
    Log::Error("muted");
  }
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(printed, (std::vector<std::string>{"first", "echo of first", "muted"}));
  EXPECT_FALSE(LogListeners::Muted());
}

TEST_F(LogListenersTest, OtherThreadsReachTheListenersThroughThePosterOnly) {
  // The fixture's listener bound the owner to the main thread, and no poster is set yet, so this
  // line reaches the hook alone.
  std::thread([] { Log::Error("dropped"); }).join();
  EXPECT_TRUE(heard.empty());
  std::vector<std::function<void()>> posted;
  LogListeners::SetForeignThreadPoster([&](std::function<void()> work) { posted.push_back(std::move(work)); });
  std::thread([] { Log::Error("worker"); }).join();
  // The worker has finished, yet nothing is heard until the stored work is run here on the main
  // thread.
  EXPECT_TRUE(heard.empty());
  ASSERT_EQ(posted.size(), 1u);
  posted[0]();
  EXPECT_EQ(heard, (std::vector<Heard>{{"worker", "", LogType::Error}}));
  bool refused = false;
  std::thread([&] {
    // The exception is caught inside the thread, since one that escapes a thread function
    // terminates the program.
    try {
      Connection c = LogListeners::Add([](std::string_view, std::string_view, LogType) {});
    } catch (const MisuseError&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace platform
