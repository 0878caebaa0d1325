#pragma once
// Command line of the `snake` executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct HostOptions {
  std::string command = "run";
  bool headless = true;
  bool forceWindow = false;
  bool forceHeadless = false;      // --headless: no window even where a display is
  std::string screenshotFile;      // --screenshot: the last frame as a PNG (window runs)
  std::string regionsFile;         // --screenshot-regions: what that frame shows where, as JSON
  bool quiet = false;
  bool help = false;
  std::optional<double> seconds;  // game time headless (default 180), real time in a window
  std::string dataDir;            // empty: the platform default
  std::optional<uint64_t> seed;
  std::optional<int64_t> nowUnixSeconds;
  std::string inputFile;
  std::string scene = "Snake - Menu";
  bool sceneGiven = false;
  // Starts this level at once through the shell's AutoPlay switch, in the level scene.
  std::optional<int> level;
  int fps = 60;
  // --events: each analytics event, service stand-in call and telemetry record the queue
  // takes, as one JSON line. --summary: at exit, the scene the run ended in and the player record.
  bool events = false;
  bool summary = false;
  // --developer: the developer tools (the overlay opened by a long press) as in a debug build.
  bool developer = false;
  // --server: the game server (and its bundle host, URL + "bundles/") for this run, ending
  // in "/". --server-config: a JSON object over the authored server settings. Without
  // either the game runs offline.
  std::string serverUrl;
  std::string serverConfigFile;

  static constexpr double DEFAULT_HEADLESS_SECONDS = 180.0;
  static constexpr double MAX_SECONDS = 86400.0;  // a day, simulated or real
  static constexpr const char* LEVEL_SCENE = "Snake - LevelRunner";
  static constexpr int MAX_LEVEL = 9999;
};

// Parses argv; on error returns nullopt and sets error to a one-line reason.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error);
std::string HostUsage();

}  // namespace app
