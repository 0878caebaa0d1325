/*
 * Checks what ParseHostOptions accepts, what it refuses and what the returned HostOptions hold.
 * The tests pass arguments as a vector, then either read the options or look for a fragment of the
 * one-line reason in error. Rules with many cases are kept as tables walked by a loop, so a new
 * case is one more row. Nothing is shared between tests, and the paths given here are only
 * compared as text, so no file has to exist.
 */
#include "app/HostOptions.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(HostOptions, DefaultsAndValues) {
  std::string error;
  // The vector starts after the program's own name: an empty one is a bare `snake`, and a first
  // element such as "run" is the command.
  auto o = ParseHostOptions({}, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  // Left unset instead of filled with 180, so that a given length can be told from the default.
  EXPECT_FALSE(o->seconds);
  EXPECT_EQ(o->scene, "Snake - Menu");
  EXPECT_FALSE(o->events);
  EXPECT_FALSE(o->summary);
  EXPECT_FALSE(o->developer);
  o = ParseHostOptions({"run", "--events", "--summary", "--developer", "--headless", "--seconds", "2.5", "--data-dir", "/tmp/x", "--seed", "42", "--now",
                        "2026-01-31T12:00:00Z", "--quiet"},
                       error);
  ASSERT_TRUE(o) << error;
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(*o->seed, 42u);
  // 2026 starts at 1767225600; 30 days of 86400 s and 43200 s up to noon make 1769860800.
  EXPECT_EQ(*o->nowUnixSeconds, 1769860800);
  EXPECT_TRUE(o->quiet);
  EXPECT_TRUE(o->events);
  EXPECT_TRUE(o->summary);
  EXPECT_TRUE(o->developer);
}

TEST(HostOptions, ErrorsNameTheProblem) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"fly"}, "unknown command 'fly'"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "soon"}, "--seconds takes a number"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--now", "tomorrow"}, "--now takes a UTC time"},
      {{"--fps", "0"}, "--fps takes a number"},
      {{"--level", "0"}, "--level takes a level number"},
      {{"--level", "two"}, "--level takes a level number"},
      {{"--level"}, "--level needs a value"},
      {{"--server", "ftp://127.0.0.1/"}, "--server takes an http:// or https://"},
      {{"--server", "http://example.org/"}, "--server over http only to this machine"},
      {{"--server", "http://127.0.0.1.example.org/"}, "--server over http only to this machine"},
      {{"--server", "http://127.0.0.1@example.org/"}, "--server takes a plain server address"},
      {{"--server", "http://127.0.0.1/?x=1"}, "--server takes a plain server address"},
      {{"--server", "http://127.0.0.1:99999/"}, "--server takes a plain server address"},
      {{"--server", "http://127.0.0.1:0/"}, "--server takes a plain server address"},
      {{"--server", "http://127.0.0.1:/"}, "--server takes a plain server address"},
      {{"--server", "http://127.0.0.1:80x/"}, "--server takes a plain server address"},
      {{"--server", "http://127.0.0.1/a b"}, "--server takes a plain server address"},
      {{"--server", "http:// 127.0.0.1/"}, "--server takes a plain server address"},
      {{"--server", "http://[::1/"}, "--server takes a plain server address"},
      {{"--server", "http://[::1]x/"}, "--server takes a plain server address"},
      {{"--server", "https://games.exa_mple.org/"}, "--server takes a plain server address"},
      {{"--server", "http://"}, "--server takes a plain server address"},
      {{"--server-config", ""}, "--server-config needs a file name"},
  };
  for (auto& [args, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseHostOptions(args, error));
    // Only a fragment is compared, so the full reason may go on, for example with the allowed
    // range; the whole text is printed on a mismatch.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(HostOptions, ServerAddressesEndInASlash) {
  // A missing final slash is added and an existing one is not doubled, because "bundles/" is
  // appended directly to this address. The first three rows are this machine, where plain http is
  // allowed; the last needs https.
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
      {"http://localhost/game/", "http://localhost/game/"},
      {"http://[::1]:9000/", "http://[::1]:9000/"},
      {"https://games.example.org/snake", "https://games.example.org/snake/"},
  };
  for (auto& [given, expected] : cases) {
    std::string error;
    auto o = ParseHostOptions({"--server", given}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->serverUrl, expected);
  }
  std::string error;
  // With no --server the address stays empty, which means an offline run; no lone slash may be
  // added to it.
  EXPECT_TRUE(ParseHostOptions({}, error)->serverUrl.empty());
}

TEST(HostOptions, SecondsAreFiniteAndBounded) {
  // A NaN compares false with both bounds, so a plain range comparison would let it through. 1e308
  // is finite yet far too large, and 86400.5 is just half a second over the limit.
  for (const char* bad : {"nan", "-nan", "inf", "infinity", "1e308", "86400.5", "-1", "-0.5"}) {
    std::string error;
    EXPECT_FALSE(ParseHostOptions({"--seconds", bad}, error)) << bad;
    EXPECT_NE(error.find("--seconds takes a number of seconds from 0 to 86400"), std::string::npos) << error;
  }
  std::string error;
  // Both ends belong to the range: a full day and zero seconds are accepted.
  EXPECT_DOUBLE_EQ(*ParseHostOptions({"--seconds", "86400"}, error)->seconds, 86400.0) << error;
  EXPECT_DOUBLE_EQ(*ParseHostOptions({"--seconds", "0"}, error)->seconds, 0.0) << error;
}

TEST(HostOptions, NowIsAValidCalendarTime) {
  // A date alone means midnight, the final Z may be left out, and a fraction of a second is
  // dropped: 23:59:59.999 gives the same count as 23:59:59.
  const std::pair<const char*, int64_t> good[] = {
      {"2026-01-31T12:00:00Z", 1769860800},
      {"2024-02-29", 1709164800},             // a leap day
      {"2000-02-29T00:00:00", 951782400},     // a leap century
      {"1969-12-31T23:59:59Z", -1},           // before the Unix epoch is still a time
      {"0001-01-01T00:00:00Z", -62135596800}, // where ticks start
      {"9999-12-31T23:59:59.999Z", 253402300799},
  };
  for (auto& [text, seconds] : good) {
    std::string error;
    auto o = ParseHostOptions({"--now", text}, error);
    ASSERT_TRUE(o) << text << ": " << error;
    EXPECT_EQ(*o->nowUnixSeconds, seconds) << text;
  }
  // Fields have a fixed width and hold digits only, so signs and spaces that common number parsers
  // take are refused. 1900 is no leap year, since a century needs to divide by 400, while 2000
  // does. A dot must be followed by digits, and an empty text is not a time.
  for (const char* bad : {"2026-02-30", "2023-02-29", "1900-02-29", "2026-04-31", "0000-01-01", "-001-01-01",
                          "+2026-01-01", "2026--1-01", "2026-1-01", "2026-01-01T-1:00:00", "2026-01-01T24:00:00",
                          "2026-01-01T12:60:00", "2026-01-01T12:00:61", "2026-01-01T 1:00:00", "20260-01-01",
                          "2026-01-01T12:00:00.Z", "2026-01-01x", ""}) {
    std::string error;
    EXPECT_FALSE(ParseHostOptions({"--now", bad}, error)) << bad;
    EXPECT_NE(error.find("--now takes a UTC time"), std::string::npos) << error;
  }
}

TEST(HostOptions, ErrorsQuoteTheValueShortAndPrintable) {
  std::string error;
  // A million digits overflow the seed, and the reason must still fit on a short line instead of
  // repeating them.
  EXPECT_FALSE(ParseHostOptions({"--seed", std::string(1'000'000, '9')}, error));
  EXPECT_LT(error.size(), 300u);
  // The length 8 is given because the text holds a NUL, where a plain C string would end. The NUL
  // and the escape character each turn into one question mark.
  EXPECT_FALSE(ParseHostOptions({std::string("--x\0\x1b[2J", 8)}, error));
  EXPECT_NE(error.find("'--x??[2J'"), std::string::npos) << error;
  const std::string longPath(5000, 'a');
  // One address for each refusal: not a plain address, wrong scheme, and http to another machine.
  // Each path must be cut and stripped of escape characters.
  for (const std::string& url : {"http://127.0.0.1/" + longPath + "\x1b[2J", "ftp://\x1b[2J" + longPath,
                                 "http://example.org/" + longPath}) {
    EXPECT_FALSE(ParseHostOptions({"--server", url}, error));
    EXPECT_LT(error.size(), 400u) << error.substr(0, 100);
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error.substr(0, 100);
  }
}

TEST(HostOptions, LevelStartsInTheLevelSceneUnlessASceneIsGiven) {
  std::string error;
  auto o = ParseHostOptions({"--level", "4"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(*o->level, 4);
  EXPECT_EQ(o->scene, "Snake - LevelRunner");
  // The scene stays "Test" although --level comes after it, so --level must not overwrite a scene
  // that was given.
  o = ParseHostOptions({"--scene", "Test", "--level", "2"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scene, "Test");
  EXPECT_FALSE(ParseHostOptions({}, error)->level);
}

TEST(HostOptions, WindowSwitchesAndScreenshot) {
  // The last two rows differ only in order: the later switch also clears the earlier one, so both
  // flags are not set together.
  const struct {
    std::vector<std::string> args;
    bool forceWindow, forceHeadless;
  } cases[] = {
      {{}, false, false},
      {{"--window"}, true, false},
      {{"--headless"}, false, true},
      {{"--window", "--headless"}, false, true},  // the last one given wins
      {{"--headless", "--window"}, true, false},
  };
  for (auto& c : cases) {
    std::string error;
    auto o = ParseHostOptions(c.args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->forceWindow, c.forceWindow) << c.args.size();
    EXPECT_EQ(o->forceHeadless, c.forceHeadless) << c.args.size();
  }
  std::string error;
  auto o = ParseHostOptions({"--window", "--screenshot", "/tmp/last.png"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->screenshotFile, "/tmp/last.png");
  EXPECT_FALSE(ParseHostOptions({"--screenshot"}, error));
  EXPECT_NE(error.find("--screenshot needs a value"), std::string::npos) << error;

  o = ParseHostOptions({"--screenshot", "/tmp/last.png", "--screenshot-regions", "/tmp/last.json"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->regionsFile, "/tmp/last.json");
  // The regions describe the frame in the screenshot, so asking for them without a screenshot is
  // an error.
  EXPECT_FALSE(ParseHostOptions({"--screenshot-regions", "/tmp/last.json"}, error));
  EXPECT_NE(error.find("give --screenshot too"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
