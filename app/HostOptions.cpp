/*
 * Turns the command-line arguments into a HostOptions value or a single error text, and holds the
 * help text. ParseHostOptions walks the arguments once from left to right, checks each value as it
 * takes it and stops at the first fault; rules that join two options wait until the walk is over.
 * When an option is repeated, the later one wins. Nothing here opens a file, a window or the
 * engine: whether a named file, scene or level exists is found out later, in RunHost and
 * RegisterContent.
 */
#include "app/HostOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"

namespace app {
namespace {
// Accepts the text only when the number fills it completely. "12x" stores 12 in out but returns
// false, since ptr stops at the x, so out counts only after a true result. Empty text, a leading
// space or plus sign and a value too large for T fail as well, and so does a minus sign when T is
// unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Brackets hold an IPv6 address, hence ':' and '.'; a plain name or IPv4 address may have '-' and
// '.' instead. This filters characters and does not prove the address well formed. The cast
// matters because isalnum is undefined for negative char values.
bool IsHostChar(char c, bool bracketed) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return bracketed ? c == ':' || c == '.' : c == '-' || c == '.';
}

// What a URL path may hold unescaped, and '%' of an escape.
bool IsPathChar(char c) {
  // '?' and '#' are absent from the set, so an address with a query or a fragment is refused.
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~!$&'()*+,;=:@/%").find(c) != std::string_view::npos;
}

// http(s)://host[:port][/path], http only on loopback; the answer ends in "/".
std::optional<std::string> CheckServerUrl(const std::string& url, std::string& error) {
  const std::string quoted = "'" + platform::Printable(url) + "'";
  std::string rest;
  bool secure = false;
  if (url.rfind("https://", 0) == 0) {
    secure = true;
    rest = url.substr(8);
  } else if (url.rfind("http://", 0) == 0) {
    rest = url.substr(7);
  } else {
    error = "--server takes an http:// or https:// address, not " + quoted;
    return std::nullopt;
  }
  // find gives npos, the largest size_t, when there is no slash; min turns that into the end of
  // the text, which makes the path empty.
  const size_t pathStart = std::min(rest.find('/'), rest.size());
  const std::string authority = rest.substr(0, pathStart);
  const bool bracketed = !authority.empty() && authority[0] == '[';
  // An IPv6 address has colons of its own, so a bracketed host ends at ']' and not at the first
  // ':'. "[::1]:8080" gives hostEnd 4, host "[::1]" and port ":8080"; "localhost:8080" gives
  // hostEnd 9 and the same port. Without a closing bracket the whole authority becomes the host
  // and is refused below.
  const size_t hostEnd = bracketed ? authority.find(']') : authority.find(':');
  std::string host = authority.substr(0, bracketed && hostEnd != std::string::npos ? hostEnd + 1 : hostEnd);
  std::string port = host.size() < authority.size() ? authority.substr(host.size()) : std::string();
  // The host without its brackets: "[::1]" has size 5, so 3 characters from index 1 give "::1". A
  // lone "[" gives an empty name, which is refused. The view points into host, so host must not
  // change while it is in use.
  const std::string_view hostName = bracketed ? std::string_view(host).substr(1, host.size() - (host.back() == ']' ? 2 : 1))
                                              : std::string_view(host);
  // The last condition catches text stuck to a closing bracket, as in "[::1]x", where the port
  // part would be "x".
  bool plain = !hostName.empty() && (!bracketed || host.back() == ']') &&
               std::all_of(hostName.begin(), hostName.end(), [&](char c) { return IsHostChar(c, bracketed); }) &&
               std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(pathStart), rest.end(), IsPathChar) &&
               (port.empty() || port[0] == ':');
  if (plain && !port.empty()) {
    int number = 0;
    // The colon is still at the front of port. A bare "host:" leaves empty text here, which
    // ParseNumber refuses.
    plain = ParseNumber(port.substr(1), number) && number >= 1 && number <= 65535;
  }
  if (!plain) {
    error = "--server takes a plain server address (http(s)://host[:port][/path], port 1 to 65535), not " + quoted;
    return std::nullopt;
  }
  if (!secure && host != "127.0.0.1" && host != "localhost" && host != "[::1]") {
    error = "--server over http only to this machine (127.0.0.1, localhost, [::1]); use https for " + quoted;
    return std::nullopt;
  }
  return url.back() == '/' ? url : url + "/";
}
}  // namespace

// The defaults quoted in this text, such as 180 seconds and 60 frames, are typed in and not taken
// from HostOptions, so a changed default has to be changed here too.
std::string HostUsage() {
  return R"(usage: snake [run] [options]
       snake --help

Runs the game. Without a display (or with --headless) it runs on a simulated clock as
fast as it can and stops after --seconds of game time (180 when not given). Where a
display is, it opens a window on the real clock and runs until the window is closed
(or for --seconds of real time).

options:
  --headless         simulated clock, no window (the default without a display)
  --window           a window on the real clock; fails when there is no display
  --screenshot FILE  write the last frame drawn to FILE as a PNG (window runs)
  --screenshot-regions FILE
                     with --screenshot: what that frame shows where (renderers and
                     canvas graphics in screen pixels), as JSON for snake_screenshot_check
  --seconds S        stop after S seconds: of game time headless (180 when not
                     given), of real time in a window (until closed when not given)
  --data-dir DIR     persistent data folder (preferences in DIR/prefs.json); without
                     it $XDG_DATA_HOME/snake, else ~/.local/share/snake
  --seed N           seed of the random source, so a run repeats exactly
  --now ISO-TIME     start of the simulated wall clock, e.g. 2026-01-31T12:00:00Z
  --input FILE       replay timed values of the action "Move": one "t x y" per line
  --scene NAME       first scene to load (default "Snake - Menu"); the assets' Scenes/
                     folder holds them, and a name that is not there lists them
  --level N          start level N at once, in the level scene, without the menu;
                     the levels are the templates in "Snake - Levels/"
  --fps N            frames per simulated second (default 60)
  --events           print each analytics and telemetry event as one JSON line
  --summary          at exit, print the scene the run ended in, the last level played
                     and how it ended (won, lost and why, or still playing) and the
                     player record as saved
  --developer        the developer overlay: shown at start, a long press hides or shows it
  --server URL       play against the game server at URL (its bundles at URL/bundles/),
                     such as the address snake_test_server prints; without it (or
                     --server-config) the game runs offline;
                     http only on this machine (127.0.0.1, localhost, [::1]), else https
  --server-config FILE
                     server settings for this run, a JSON object over the authored ones:
                     "serverList", "_selectedServer", "_productionServer", "_S3BucketURL",
                     "_serverHash", "_encryptedCalls", "_encryptedBundle", "cryptoKey",
                     "cryptoIV", "passPhrase"
  --quiet            log only warnings and errors
  -h, --help         this text
)";
}

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error) {
  HostOptions o;
  size_t i = 0;
  // The command is optional and counts only as the first argument, so args must not include the
  // program's name. An empty first argument is left to the loop, which reports it as an unknown
  // option.
  if (i < args.size() && !args[i].empty() && args[i][0] != '-') {
    o.command = args[i++];
    if (o.command != "run") {
      error = "unknown command '" + platform::Printable(o.command) + "' (try --help)";
      return std::nullopt;
    }
  }
  // Moves i onto the value, and the loop's own step then passes it. A value may start with '-', so
  // "--seconds -1" reaches the range check and gets its message instead of "needs a value".
  auto value = [&](const std::string& name) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      // Only sets a flag; parsing goes on, so a fault in a later argument is still an error.
      o.help = true;
    } else if (a == "--events") {
      o.events = true;
    } else if (a == "--summary") {
      o.summary = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--headless") {
      // This option and --window each set all three flags, so the last one given decides. With
      // neither, RunHost opens a window when a display is available.
      o.headless = true;
      o.forceHeadless = true;
      o.forceWindow = false;
    } else if (a == "--window") {
      o.forceWindow = true;
      o.forceHeadless = false;
      o.headless = false;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--seconds") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // Left unset: the || below reads it only after ParseNumber has succeeded. The other numeric
      // options rely on the same order.
      double s;
      // from_chars reads "nan" and "inf" too: a bound that holds rejects both.
      if (!ParseNumber(*v, s) || !(s >= 0 && s <= HostOptions::MAX_SECONDS)) {
        error = "--seconds takes a number of seconds from 0 to " + std::to_string(static_cast<int>(HostOptions::MAX_SECONDS)) +
                ", not '" + platform::Printable(*v) + "'";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--data-dir") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // RunHost takes an empty string as "not given", so an empty value would be silently ignored.
      // The file options that refuse empty text do so for the same reason.
      if (v->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--seed") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // Unsigned, so "-1" is refused. 0 is a valid seed, told apart from no seed because the field
      // is optional.
      uint64_t s;
      if (!ParseNumber(*v, s)) {
        error = "--seed takes a whole number, not '" + platform::Printable(*v) + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--now") {
      auto v = value(a);
      if (!v) return std::nullopt;
      int64_t t;
      if (!platform::WallClock::TryParseIso8601(v->c_str(), t)) {
        error = "--now takes a UTC time like 2026-01-31T12:00:00Z, not '" + platform::Printable(*v) + "'";
        return std::nullopt;
      }
      o.nowUnixSeconds = t;
    } else if (a == "--input") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.inputFile = *v;
    } else if (a == "--scene") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.scene = *v;
      // The scene has a default name, so its text cannot show whether the user chose it; the level
      // rule at the end needs to know.
      o.sceneGiven = true;
    } else if (a == "--screenshot") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      o.screenshotFile = *v;
    } else if (a == "--screenshot-regions") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot-regions needs a file name";
        return std::nullopt;
      }
      o.regionsFile = *v;
    } else if (a == "--level") {
      auto v = value(a);
      if (!v) return std::nullopt;
      int level;
      if (!ParseNumber(*v, level) || level < 1 || level > HostOptions::MAX_LEVEL) {
        error = "--level takes a level number from 1 to " + std::to_string(HostOptions::MAX_LEVEL) + ", not '" + platform::Printable(*v) + "'";
        return std::nullopt;
      }
      o.level = level;
    } else if (a == "--fps") {
      auto v = value(a);
      if (!v) return std::nullopt;
      int fps;
      // The lower bound also keeps RunHost from dividing by zero when it turns the rate into a
      // frame's length.
      if (!ParseNumber(*v, fps) || fps < 1 || fps > 1000) {
        error = "--fps takes a number of frames from 1 to 1000, not '" + platform::Printable(*v) + "'";
        return std::nullopt;
      }
      o.fps = fps;
    } else if (a == "--server") {
      auto v = value(a);
      if (!v) return std::nullopt;
      auto url = CheckServerUrl(*v, error);
      if (!url) return std::nullopt;
      o.serverUrl = *url;
    } else if (a == "--server-config") {
      auto v = value(a);
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--server-config needs a file name";
        return std::nullopt;
      }
      o.serverConfigFile = *v;
    } else {
      error = "unknown option '" + platform::Printable(a) + "' (try --help)";
      return std::nullopt;
    }
  }
  // Checked after the loop so that the two options may come in either order.
  if (!o.regionsFile.empty() && o.screenshotFile.empty()) {
    error = "--screenshot-regions describes the --screenshot picture: give --screenshot too";
    return std::nullopt;
  }
  // Also waits for the whole walk: an explicit --scene wins over the level scene whether it stands
  // before or after --level.
  if (o.level && !o.sceneGiven) o.scene = HostOptions::LEVEL_SCENE;
  return o;
}

}  // namespace app
