#pragma once
// Facts about the application and the device, and the focus, pause and quit state the
// host keeps. Each fact has a plain default and can be set by the host or a test.
// Safe to read from any thread.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IPhone, Editor };

const char* ToString(RuntimePlatform platform);

// The language of a POSIX locale name ("en_US.UTF-8" -> "English", "C" -> "English"),
// "Unknown" for an empty or unlisted one.
std::string LanguageFromLocale(std::string_view locale);

class Application {
 public:
  static std::string Version();  // "1.0.0" until set
  static void SetVersion(std::string version);

  static RuntimePlatform Platform();  // Linux until set
  static void SetPlatform(RuntimePlatform platform);

  // Whether this library was built without NDEBUG.
  static bool IsDebugBuild();
  // Whether the host was started with --developer: developer tools run as in a debug build.
  static bool IsDeveloperMode();
  static void SetDeveloperMode(bool on);

  // From $LANG until set.
  static std::string SystemLanguage();
  static void SetSystemLanguage(std::string language);

  // $XDG_DATA_HOME/snake, else $HOME/.local/share/snake, until set; without either, a
  // private folder of this user in the temporary folder ("snake-<uid>", or a fresh one
  // when that name is a link, another's or open to others). Created on first use, the
  // owner's alone, and cleared then of what interrupted saves left. Setting an empty path
  // goes back to the default.
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  // 32 random hex digits kept in the persistent data folder, so they survive restarts.
  // Read again after the data folder changes.
  static std::string DeviceUniqueIdentifier();
  static void SetDeviceUniqueIdentifier(std::string identifier);

  static std::string DeviceModel();  // the machine's product name where it tells one
  static void SetDeviceModel(std::string model);
  static std::string DeviceName();  // the name the device goes by (the host name here)
  static void SetDeviceName(std::string name);
  static std::string OperatingSystem();  // kernel name and release
  static void SetOperatingSystem(std::string name);

  static bool IsFocused();  // true until the host says otherwise
  static void SetFocused(bool focused);
  static bool IsPaused();
  static void SetPaused(bool paused);

  // Hands an http or https address to the host's opener (the browser or the store page;
  // the window host sets one); without an opener it is only logged. Any other address
  // is refused with a warning. True when it was handed on or logged.
  using UrlOpener = std::function<void(const std::string& url)>;
  static bool OpenURL(const std::string& url);
  static void SetUrlOpener(UrlOpener opener);

  // Asks the frame loop to stop after the current frame.
  static void Quit();
  static bool QuitRequested();

  // Every fact and state back to its default; for tests.
  static void ResetToDefaults();

  static constexpr std::string_view DEVICE_ID_FILE = "device-id";
};

}  // namespace platform
