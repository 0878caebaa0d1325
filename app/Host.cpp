#include "app/Host.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/system/Application.h"
#include "platform/system/FilePreferences.h"
#include "platform/system/Preferences.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

int RunHost(const HostOptions& options) {
  if (options.quiet) Log::SetMinimumLevel(LogLevel::Warning);
  if (options.forceWindow) {
    std::fprintf(stderr, "snake: this build has no window; run headless instead\n");
    return 2;
  }

  if (!options.dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (ec || !fs::is_directory(options.dataDir)) {
      std::fprintf(stderr, "snake: cannot use data folder '%s': %s\n", options.dataDir.c_str(), ec.message().c_str());
      return 2;
    }
    Application::SetPersistentDataPath(options.dataDir);
  }
  auto prefs = std::make_shared<FilePreferences>(Application::PersistentDataPath() / FilePreferences::FILE_NAME);
  Preferences::SetCurrent(prefs);

  if (options.seed) Random::Seed(*options.seed);

  Engine engine;
  if (options.nowUnixSeconds) engine.SetWallClockTicks(WallClock::UnixSecondsToTicks(*options.nowUnixSeconds));
  Time::SetTargetFrameRate(options.fps);

  std::string error;
  if (!RegisterContent(engine, options, error)) {
    std::fprintf(stderr, "snake: %s\n", error.c_str());
    return 2;
  }

  UseAssetScenes(engine);
  engine.LoadScene(options.scene);
  if (!engine.GetScene(options.scene)) {
    std::fprintf(stderr, "snake: scene '%s' could not be loaded\n", options.scene.c_str());
    return 1;
  }

  const double seconds = options.seconds.value_or(HostOptions::DEFAULT_HEADLESS_SECONDS);
  // The frame rate the game asks for wins over the option once it sets one.
  while (engine.GetTimeState().unscaledTime + 1e-9 < seconds && !Application::QuitRequested()) {
    int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : options.fps;
    engine.Frame(1.0f / static_cast<float>(fps));
  }

  engine.SendApplicationPause(true);
  engine.SendApplicationQuit();
  prefs->Save();
  Log::Info("Run ended after " + std::to_string(engine.GetTimeState().frameCount) + " frames in scene '" +
            (engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string("none")) + "'");
  return 0;
}

}  // namespace app
