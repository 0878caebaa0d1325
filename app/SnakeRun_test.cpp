// The `snake` executable run as a separate process: exit codes, what it prints, and its
// saves when it is killed at random moments.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct RunResult {
  int exitCode = -1;  // the signal's number, negated, when killed
  std::string out, err;
};

// Reads a pipe to its end into `text`.
void Drain(int fd, std::string& text) {
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
}

// Starts snake with `args`; `inChild` runs in the child before exec (limits, signals).
pid_t Start(const std::vector<std::string>& args, int* outFd, int* errFd,
            const std::function<void()>& inChild = {}) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return -1;
  std::vector<char*> argv;
  std::string program = SNAKE_EXECUTABLE;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (inChild) inChild();
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  *outFd = out[0];
  *errFd = err[0];
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

RunResult RunSnake(const std::vector<std::string>& args, const std::function<void()>& inChild = {}) {
  RunResult run;
  int outFd, errFd;
  const pid_t pid = Start(args, &outFd, &errFd, inChild);
  if (pid < 0) return run;
  std::thread errReader([&] { Drain(errFd, run.err); });
  Drain(outFd, run.out);
  errReader.join();
  run.exitCode = Wait(pid);
  return run;
}

class SnakeRunTest : public ::testing::Test {
 protected:
  std::string DataDir() const { return (_folder / "data").string(); }
  fs::path Prefs() const { return _folder / "data" / "prefs.json"; }
  platform::testing::TempFolder _folder;
};

TEST_F(SnakeRunTest, ASceneThatDoesNotExistIsAnErrorExitTwo) {
  RunResult run = RunSnake({"--headless", "--seconds", "1", "--data-dir", DataDir(), "--scene", "No Such Scene"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_THAT(run.err, HasSubstr("no scene 'No Such Scene'"));
  // The scenes there are, so the next try can be right.
  EXPECT_THAT(run.err, HasSubstr(R"(the scenes there: "Guidance - Camera", )"));
  EXPECT_THAT(run.err, HasSubstr(R"("Snake - Menu", "Template - Game", "Template - Meta")"));

  // The menu scene missing (an assets folder without it) fails the same way.
  RunResult empty = RunSnake({"--headless", "--seconds", "1", "--data-dir", DataDir()},
                       [dir = _folder.Path().string()] { ::setenv("SNAKE_ASSETS", dir.c_str(), 1); });
  EXPECT_EQ(empty.exitCode, 2) << empty.err;
  EXPECT_THAT(empty.err, HasSubstr("no scene 'Snake - Menu'"));
  EXPECT_THAT(empty.err, HasSubstr("the scenes there: none"));
}

TEST_F(SnakeRunTest, ALevelWithoutATemplateIsAnErrorExitTwo) {
  RunResult run = RunSnake({"--headless", "--seconds", "1", "--data-dir", DataDir(), "--level", "42"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_THAT(run.err, HasSubstr("no level 42: no template 'Snake - Levels/42'"));
  EXPECT_THAT(run.err, HasSubstr("the levels there: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100\n"));
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr("FATAL")));
}

TEST_F(SnakeRunTest, TheSummarySaysHowTheLevelStands) {
  RunResult playing = RunSnake({"--headless", "--quiet", "--seconds", "5", "--summary", "--data-dir", DataDir(), "--level", "2"});
  ASSERT_EQ(playing.exitCode, 0) << playing.err;
  EXPECT_THAT(playing.out, HasSubstr(R"("level":{"name":"2","outcome":"playing"},"player":)"));
  // Without a level played there is no level to tell of.
  RunResult menu = RunSnake({"--headless", "--quiet", "--seconds", "1", "--summary", "--scene", "Modules - Widgets",
                             "--data-dir", DataDir()});
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
  EXPECT_THAT(menu.out, HasSubstr(R"("level":null,"player":)"));
}

// A FIFO, a folder or an oversized file as the server settings is refused at once; a run
// that waited on a FIFO for a writer would be ended by the alarm.
TEST_F(SnakeRunTest, ServerSettingsAreReadOnlyFromARegularFileOfBoundedSize) {
  const fs::path fifo = _folder / "settings.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = _folder / "large.json";
  platform::testing::WriteText(large, "{\"serverList\": \"" + std::string(2 << 20, 'x') + "\"}");
  const std::pair<fs::path, const char*> cases[] = {
      {fifo, "Operation not supported"}, {_folder.Path(), "Is a directory"}, {large, "File too large"},
      {_folder / "none.json", "no such file"}};
  for (const auto& [file, why] : cases) {
    RunResult run = RunSnake({"--headless", "--seconds", "1", "--data-dir", DataDir(), "--server-config", file.string()},
                             [] { ::alarm(60); });
    EXPECT_EQ(run.exitCode, 2) << file;
    EXPECT_THAT(run.err, HasSubstr("the server settings '" + file.string() + "'"));
    EXPECT_THAT(run.err, HasSubstr(why));
  }
}

TEST_F(SnakeRunTest, AFailedSaveExitsNonZeroAndTheSummarySaysSo) {
  // A disk that takes no more than a few bytes per file: every write of the record fails.
  RunResult run = RunSnake({"--headless", "--seconds", "2", "--summary", "--quiet", "--data-dir", DataDir()}, [] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_THAT(run.err, HasSubstr("could not be saved"));
  EXPECT_THAT(run.out, HasSubstr(R"("saved":false)"));
  EXPECT_FALSE(fs::exists(Prefs()));

  RunResult fine = RunSnake({"--headless", "--seconds", "2", "--summary", "--quiet", "--data-dir", DataDir()});
  EXPECT_EQ(fine.exitCode, 0) << fine.err;
  EXPECT_THAT(fine.out, HasSubstr(R"("saved":true)"));
}

TEST_F(SnakeRunTest, EchoedInputIsCutAndPrintable) {
  const fs::path script = _folder / "moves.txt";
  platform::testing::WriteText(script, std::string(1'000'000, '1') + "\n");
  const std::string longName = std::string(5000, 'd') + std::string("\x1b[2J", 4);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--input", script.string()}, {"--scene", longName}, {"--seed", longName},
        {"--server", "http://127.0.0.1/" + longName}, {"--server-config", longName}}) {
    std::vector<std::string> all{"--headless", "--seconds", "1", "--data-dir", DataDir()};
    all.insert(all.end(), args.begin(), args.end());
    RunResult run = RunSnake(all);
    EXPECT_EQ(run.exitCode, 2) << args[0];
    EXPECT_LT(run.err.size(), 2000u) << args[0];
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << args[0];
  }
}

// Killed at random moments of runs that save, the data folder always holds the record
// before a save or after it, never a torn one, and nothing is ever moved aside.
TEST_F(SnakeRunTest, KilledAtRandomMomentsTheSavedRecordIsWhole) {
  RunResult first = RunSnake({"--headless", "--seconds", "1", "--quiet", "--data-dir", DataDir()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_TRUE(fs::exists(Prefs()));

  std::mt19937 random(20261227);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int kills = 0;
  for (int round = 0; round < 300 && std::chrono::steady_clock::now() < deadline; ++round) {
    int outFd, errFd;
    // A level run saves at its start and end, the lives system as it catches up.
    const pid_t pid = Start({"--headless", "--level", "1", "--seconds", "240", "--quiet", "--data-dir", DataDir()},
                            &outFd, &errFd);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150'000)(random)));
    ::kill(pid, SIGKILL);
    std::thread errReader([&] {
      std::string ignored;
      Drain(errFd, ignored);
    });
    std::string ignored;
    Drain(outFd, ignored);
    errReader.join();
    if (Wait(pid) == -SIGKILL) ++kills;

    const std::string text = platform::testing::ReadText(Prefs());
    auto prefs = nlohmann::ordered_json::parse(text, nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << "round " << round << ": " << text.substr(0, 200);
    ASSERT_TRUE(prefs.contains("user_data")) << "round " << round;
    auto record = nlohmann::ordered_json::parse(prefs["user_data"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(record.is_object() && record.contains("CurrentLevel")) << "round " << round;
  }
  EXPECT_GE(kills, 50) << "too few runs were killed while running";
  for (auto& name : _folder.Entries(_folder / "data")) {
    EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
  }
  // The next start clears what the killed saves left, also of files it does not read at
  // start (a kill during the reminders' save is rare: one is planted).
  platform::testing::WriteText(_folder / "data" / "notifications.bin.tmp-1-0-0", "[");
  RunResult last = RunSnake({"--headless", "--seconds", "0", "--quiet", "--data-dir", DataDir()});
  EXPECT_EQ(last.exitCode, 0) << last.err;
  for (auto& name : _folder.Entries(_folder / "data")) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

}  // namespace
}  // namespace app
