#include "app/HostOptions.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"

namespace app {
namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// http(s)://host[:port][/path], http only on loopback; the answer ends in "/".
std::optional<std::string> CheckServerUrl(const std::string& url, std::string& error) {
  std::string rest;
  bool secure = false;
  if (url.rfind("https://", 0) == 0) {
    secure = true;
    rest = url.substr(8);
  } else if (url.rfind("http://", 0) == 0) {
    rest = url.substr(7);
  } else {
    error = "--server takes an http:// or https:// address, not '" + url + "'";
    return std::nullopt;
  }
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  std::string host = authority;
  if (!host.empty() && host[0] == '[') {
    host = host.substr(0, host.find(']') == std::string::npos ? host.size() : host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty() || authority.find('@') != std::string::npos || rest.find_first_of("?#") != std::string::npos) {
    error = "--server takes a plain server address, not '" + url + "'";
    return std::nullopt;
  }
  if (!secure && host != "127.0.0.1" && host != "localhost" && host != "[::1]") {
    error = "--server over http only to this machine (127.0.0.1, localhost, [::1]); use https for '" + url + "'";
    return std::nullopt;
  }
  return url.back() == '/' ? url : url + "/";
}
}  // namespace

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
  --seconds S        stop after S seconds of simulated time
  --data-dir DIR     persistent data folder (preferences in DIR/prefs.json)
  --seed N           seed of the random source, so a run repeats exactly
  --now ISO-TIME     start of the simulated wall clock, e.g. 2026-01-31T12:00:00Z
  --input FILE       replay timed values of the action "Move": one "t x y" per line
  --scene NAME       first scene to load (default "Snake - Menu")
  --level N          start level N at once, in the level scene, without the menu
  --fps N            frames per simulated second (default 60)
  --events           print each analytics and telemetry event as one JSON line
  --summary          at exit, print the scene the run ended in and the player record
  --developer        the developer overlay: shown at start, a long press hides or shows it
  --server URL       play against the game server at URL (its bundles at URL/bundles/);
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
  if (i < args.size() && !args[i].empty() && args[i][0] != '-') {
    o.command = args[i++];
    if (o.command != "run") {
      error = "unknown command '" + platform::Printable(o.command) + "' (try --help)";
      return std::nullopt;
    }
  }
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
      o.help = true;
    } else if (a == "--events") {
      o.events = true;
    } else if (a == "--summary") {
      o.summary = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--headless") {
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
      if (v->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--seed") {
      auto v = value(a);
      if (!v) return std::nullopt;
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
  if (!o.regionsFile.empty() && o.screenshotFile.empty()) {
    error = "--screenshot-regions describes the --screenshot picture: give --screenshot too";
    return std::nullopt;
  }
  if (o.level && !o.sceneGiven) o.scene = HostOptions::LEVEL_SCENE;
  return o;
}

}  // namespace app
