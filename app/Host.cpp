#include "app/Host.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Content.h"
#include "app/StandIns.h"
#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/SecretBlanking.h"
#include "framework/services/analytics/RecordingAnalyticsProvider.h"
#include "framework/services/notifications/NotificationTime.h"
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/LevelRunner.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "platform/di/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/system/Application.h"
#include "platform/system/CrashRecorder.h"
#include "platform/text/Localization.h"
#include "platform/system/FileIo.h"
#include "platform/system/FilePreferences.h"
#include "platform/system/Preferences.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/window/WindowModuleLoader.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

namespace {

// Prints, one JSON line each as it happens: every event the analytics controller takes,
// every call a service stand-in receives (naming the service) and every record the
// telemetry queue takes. The user id never shows: it is what logs a player in.
class EventPrinter {
 public:
  EventPrinter() {
    _sdkCalls = sdk::SdkCallLog::Observe([](const sdk::SdkCallLog& log, const sdk::SdkCall& call) {
      nlohmann::ordered_json line;
      line["service"] = log.Service();
      line["call"] = call.operation;
      const bool userId = call.operation == "SetCustomerUserId" ||
                          (call.operation == "SetCustomKey" && call.Field("key") == "UserId");
      for (const auto& [key, value] : call.fields)
        line[key] = userId && (key == "id" || key == "value") ? std::string("***") : value;
      Print(line);
    });
  }

  // Follows the current project container's recorders.
  void Poll() {
    if (!di::ProjectContext::Exists()) return;
    di::Container& container = di::ProjectContext::Instance();
    if (auto analytics = container.TryResolve<framework::RecordingAnalyticsProvider>();
        analytics && analytics != _analytics.lock()) {
      _analytics = analytics;
      // What it took before it was followed (the first frame's), then the rest as it comes.
      for (const auto& event : analytics->Events()) PrintAnalytics(*event, false);
      for (const auto& event : analytics->AttributionEvents()) PrintAnalytics(*event, true);
      _analyticsEvents = analytics->OnEvent(&PrintAnalytics);
    }
    if (auto queue = container.TryResolve<framework::BiGameEventSystem>(); queue && queue != _queue.lock()) {
      _queue = queue;
      _telemetryTaken = queue->OnTaken([](const framework::BiGameEventModel& record) {
        nlohmann::ordered_json line;
        line["telemetry"] = serial::Write(record);
        Print(line);
      });
    }
  }

 private:
  static void PrintAnalytics(const framework::IEvent& event, bool attributionOnly) {
    nlohmann::ordered_json line;
    line["analytics"] = framework::DescribeEvent(event);
    if (attributionOnly) line["attributionOnly"] = true;
    Print(line);
  }
  static void Print(nlohmann::ordered_json line) {
    framework::BlankSecrets(line);
    std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    std::fflush(stdout);
  }

  std::weak_ptr<framework::RecordingAnalyticsProvider> _analytics;
  std::weak_ptr<framework::BiGameEventSystem> _queue;
  Connection _sdkCalls;
  Connection _analyticsEvents;
  Connection _telemetryTaken;
};

// The last level played and how it stands, followed frame by frame: the level run goes
// with its scene, and its end is what the summary reports.
class LevelOutcome {
 public:
  void Poll() {
    game::GameplaySystem* run = game::GameplaySystem::Instance();
    // Idle: no level yet, or one that could not be built; the last one played stays.
    if (!run || run->State() == State::Idle) return;
    if (const game::LevelModel* level = run->GetLevelModel()) {
      if (_name != level->Name) _name = level->Name;
      _state = run->State();
      _cause = static_cast<game::eLOSE_CAUSE>(game::LevelStatistics::Instance().endReason);
    }
  }

  // {"name": "3", "outcome": "won" | "lost" | "playing", "cause": why it was lost}, or null.
  nlohmann::ordered_json ToJson() const {
    if (!_state) return nullptr;
    nlohmann::ordered_json level = {{"name", _name}};
    level["outcome"] = *_state == State::Won ? "won" : *_state == State::Lost ? "lost" : "playing";
    if (*_state == State::Lost) level["cause"] = game::LoseCauseText(_cause);
    return level;
  }

 private:
  using State = game::GameplaySystem::LevelState;
  std::string _name;
  std::optional<State> _state;
  game::eLOSE_CAUSE _cause = game::eLOSE_CAUSE::TIME_UP;
};

void PrintSummary(Engine& engine, bool saved, const LevelOutcome& level) {
  nlohmann::ordered_json summary;
  summary["scene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string();
  // False when the record shown is not what the data folder holds.
  summary["saved"] = saved;
  summary["level"] = level.ToJson();
  if (game::GameSystem* shell = game::GameSystem::Instance()) {
    const std::string text = shell->PlayerModel.ToText();
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(text, nullptr, false);
    summary["player"] = record.is_discarded() ? nlohmann::ordered_json(text) : record;
  } else {
    summary["player"] = nullptr;
  }
  // The reminders handed to the device, as the device would show them.
  nlohmann::ordered_json reminders = nlohmann::ordered_json::array();
  for (const auto& n : sdk::LocalNotificationFacility::Shared().Scheduled()) {
    nlohmann::ordered_json entry = {{"title", n.Title},
                                    {"subtitle", n.Subtitle},
                                    {"deliveryTime", framework::notification_time::IsoUtc(n.DeliveryTime)},
                                    {"deliveryUnixSeconds", n.DeliveryTime},
                                    {"data", n.Data}};
    entry["badge"] = n.BadgeNumber ? nlohmann::ordered_json(*n.BadgeNumber) : nlohmann::ordered_json();
    reminders.push_back(std::move(entry));
  }
  summary["notifications"] = std::move(reminders);
  std::printf("%s\n", summary.dump().c_str());
  std::fflush(stdout);
}

// A settings object is a few hundred bytes: anything near this is no settings file.
constexpr size_t MAX_SERVER_CONFIG_BYTES = 1 << 20;

// "a", "b" and "c", each name cut and printable; "none" when empty.
template <class List, class Name>
std::string Listed(const List& items, Name name) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + Printable(name(item), 80);
  return text.empty() ? std::string("none") : text;
}

// --server and --server-config over the authored server settings, for this run.
bool UseServerOptions(const HostOptions& options, std::string& error) {
  if (options.serverUrl.empty() && options.serverConfigFile.empty()) return true;
  constexpr const char* ASSET = "Settings/CoreServerSettings";
  auto authored = Resources::Load<framework::CoreServerSettings>(ASSET);
  auto settings = authored ? std::make_shared<framework::CoreServerSettings>(*authored)
                           : std::make_shared<framework::CoreServerSettings>();
  if (!options.serverConfigFile.empty()) {
    const std::string name = "the server settings '" + Printable(options.serverConfigFile) + "'";
    std::string text;
    std::error_code ec;
    switch (ReadWholeFile(options.serverConfigFile, text, ec, MAX_SERVER_CONFIG_BYTES)) {
      case ReadResult::Ok: break;
      case ReadResult::Missing: error = name + ": no such file"; return false;
      case ReadResult::Refused:
      case ReadResult::Failed: error = "cannot read " + name + ": " + ec.message(); return false;
    }
    serial::Json config;
    serial::Result result = serial::ParseText(text, config);
    if (result.ok()) result = settings->PopulateRunConfig(config);
    if (!result.ok()) {
      error = name + " do not read: " + Printable(result.error());
      return false;
    }
  }
  if (!options.serverUrl.empty()) settings->UseServer(options.serverUrl);
  Resources::Override<framework::CoreServerSettings>(ASSET, settings);
  return true;
}

}  // namespace

int RunHost(const HostOptions& options) {
  if (options.quiet) Log::SetMinimumLevel(LogLevel::Warning);
  // A window where a display is, unless told otherwise; --window insists on one.
  const bool wantWindow = options.forceWindow || (!options.forceHeadless && window::DisplayAvailable());
  if (!options.screenshotFile.empty() && !wantWindow) {
    std::fprintf(stderr, "snake: --screenshot needs the window (give --window, with a display)\n");
    return 2;
  }

  if (!options.dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (ec || !fs::is_directory(options.dataDir)) {
      std::fprintf(stderr, "snake: cannot use data folder '%s': %s\n", Printable(options.dataDir).c_str(),
                   ec.message().c_str());
      return 2;
    }
    Application::SetPersistentDataPath(options.dataDir);
  }
  // Before anything can crash: the record of an earlier run's crash is read back here and
  // reported once the error capture starts.
  if (!CrashRecorder::Install(Application::PersistentDataPath() / CrashRecorder::FILE_NAME))
    Log::Warning("crashes of this run are not recorded: the data folder cannot be written");
  // The store and the seed are the engine's: set once it exists.
  Engine engine;
  auto prefs = std::make_shared<FilePreferences>(Application::PersistentDataPath() / FilePreferences::FILE_NAME);
  // The reminders' file is read only when a reminder is first used: what a killed save of
  // it left is cleared at start, as the preferences clear theirs.
  RemoveStaleTemporaries(Application::PersistentDataPath() / sdk::LocalNotificationFacility::FILE_NAME);
  Preferences::SetCurrent(prefs);
  if (options.seed) Random::Seed(*options.seed);
  if (options.nowUnixSeconds) engine.SetWallClockTicks(WallClock::UnixSecondsToTicks(*options.nowUnixSeconds));
  Time::SetTargetFrameRate(options.fps);

  // Opened before the content loads, so canvases fit the window's size from the start;
  // declared after the engine, so it goes first.
  std::unique_ptr<window::IWindowModuleHost> windowHost;
  if (wantWindow) {
    std::string why;
    windowHost = window::OpenWindowModule(engine, why);
    if (!windowHost || !windowHost->Open(why)) {
      windowHost.reset();
      if (options.forceWindow || !options.screenshotFile.empty()) {
        std::fprintf(stderr, "snake: cannot open the window: %s\n", why.c_str());
        return 2;
      }
      Log::Warning("no window (" + why + "); running headless");
    }
  }

  std::string error;
  if (!RegisterContent(engine, options, error)) {
    std::fprintf(stderr, "snake: %s\n", error.c_str());
    return 2;
  }

  if (!UseServerOptions(options, error)) {
    std::fprintf(stderr, "snake: %s\n", error.c_str());
    return 2;
  }

  if (!UseStandIns(error)) {
    std::fprintf(stderr, "snake: %s\n", error.c_str());
    return 2;
  }

  UseAssetScenes(engine);
  // Loading a scene always leaves one behind, built or empty: ask for the asset first.
  if (!Resources::LoadTemplate("Scenes/" + options.scene)) {
    std::fprintf(stderr, "snake: no scene '%s' in the assets folder '%s'; the scenes there: %s\n",
                 Printable(options.scene).c_str(), Printable(Resources::Root().string()).c_str(),
                 Listed(Resources::List("Scenes"), [](const std::string& n) { return "\"" + n + "\""; }).c_str());
    return 2;
  }
  if (options.level && !game::LevelRunner::LevelTemplate(*options.level)) {
    std::fprintf(stderr, "snake: no level %d: no template '%s' in the assets folder '%s'; the levels there: %s\n",
                 *options.level, game::LevelRunner::LevelPath(*options.level).c_str(),
                 Printable(Resources::Root().string()).c_str(),
                 Listed(game::LevelRunner::LevelNumbers(), [](int n) { return std::to_string(n); }).c_str());
    return 2;
  }
  // The texts the screens show, by key and sheet, before any screen asks for one.
  Localization::Shared().LoadFromDirectory(Resources::Root() / "Localization");
  std::optional<EventPrinter> printer;
  if (options.events) printer.emplace();
  std::optional<LevelOutcome> level;
  if (options.summary) level.emplace();
  auto afterFrame = [&] {
    if (printer) printer->Poll();
    if (level) level->Poll();
  };
  engine.LoadScene(options.scene);
  afterFrame();

  // The frame rate the game asks for wins over the option once it sets one.
  auto frameRate = [&] { return Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : options.fps; };
  int exitCode = 0;
  if (windowHost) {
    // Real time: until the window closes, or for --seconds when given.
    while ((!options.seconds || engine.GetTimeState().unscaledTime + 1e-9 < *options.seconds) &&
           !Application::QuitRequested()) {
      if (!windowHost->Step(frameRate())) break;
      afterFrame();
    }
    if (!options.screenshotFile.empty()) {
      std::string why;
      if (!windowHost->Screenshot(options.screenshotFile, why, options.regionsFile)) {
        std::fprintf(stderr, "snake: screenshot: %s\n", why.c_str());
        exitCode = 1;
      }
    }
  } else {
    const double seconds = options.seconds.value_or(HostOptions::DEFAULT_HEADLESS_SECONDS);
    while (engine.GetTimeState().unscaledTime + 1e-9 < seconds && !Application::QuitRequested()) {
      engine.Frame(1.0f / static_cast<float>(frameRate()));
      afterFrame();
    }
  }

  engine.SendApplicationPause(true);
  engine.SendApplicationQuit();
  afterFrame();
  const bool saved = prefs->Save();
  if (level) PrintSummary(engine, saved, *level);
  if (!saved) {
    std::fprintf(stderr, "snake: the player's progress could not be saved to '%s'\n",
                 Printable(prefs->Path().string()).c_str());
    exitCode = 1;
  }
  Log::Info("Run ended after " + std::to_string(engine.GetTimeState().frameCount) + " frames in scene '" +
            (engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string("none")) + "'");
  return exitCode;
}

}  // namespace app
