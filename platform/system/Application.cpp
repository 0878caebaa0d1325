/*
 * Keeps the process-wide facts about the running game and its device behind static calls. Facts
 * about the system are worked out on first read and then cached, and a setter replaces the cached
 * value. They share one Facts object, in which one mutex guards the plain fields, a second guards
 * the device identifier and atomics hold the flags. The identifier lives in a file under the
 * persistent data folder, so asking for it may first choose, create and tidy that folder. Where
 * both mutexes are held, the identifier's is taken first.
 */
#include "platform/system/Application.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/system/FileIo.h"
#include "platform/system/PersistentFiles.h"

namespace platform {
namespace {

constexpr std::string_view DEFAULT_VERSION = "1.0.0";
constexpr std::string_view DATA_FOLDER_NAME = "snake";
// Must stay a multiple of 8: NewDeviceId adds eight digits per draw, and IsDeviceId accepts
// exactly this length.
constexpr size_t DEVICE_ID_DIGITS = 32;

// The atomics are read and written without a lock; the other fields need the mutex declared above
// them.
struct Facts {
  std::mutex mutex;
  std::string version{DEFAULT_VERSION};
  RuntimePlatform platform = RuntimePlatform::Linux;
  // An empty optional means not asked for yet; the getter fills it and later reads return the same
  // value.
  std::optional<std::string> language;
  std::optional<std::string> deviceModel;
  std::optional<std::string> deviceName;
  std::optional<std::string> operatingSystem;
  std::filesystem::path dataPath;  // empty: not chosen yet
  bool dataPathChosenHere = false;  // the default, not a caller's
  bool dataPathCreated = false;

  // Held across the file work, so concurrent first reads agree on one identifier.
  std::mutex deviceIdMutex;
  std::optional<std::string> deviceId;

  Application::UrlOpener urlOpener;

  std::atomic<bool> developerMode{false};
  std::atomic<bool> focused{true};
  std::atomic<bool> paused{false};
  std::atomic<bool> quitRequested{false};
};

Facts& State() {
  static Facts facts;
  return facts;
}

// Strips blanks at both ends: for " ab\n" first is 1 and the last kept index is 2, so two
// characters remain. Text of blanks alone returns early, which keeps npos out of the length sum.
std::string Trimmed(std::string_view text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

// Without a home the folder sits in the shared temporary folder, where another user may
// have taken the name first or left a link there: only a folder of this user's own, open
// to no one else and no link, is used; otherwise a fresh one for this run.
std::filesystem::path PrivateTemporaryDataPath() {
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) throw std::runtime_error("Application: no HOME and no temporary folder to keep the game's data in");
  // The user id keeps users of one machine apart: id 1000 gets "snake-1000".
  const std::filesystem::path path = temporary / (std::string(DATA_FOLDER_NAME) + "-" + std::to_string(::getuid()));
  struct stat info {};
  // A folder left by an earlier run is fine, hence EEXIST. lstat looks at the entry itself, so a
  // link fails the S_ISDIR test instead of being followed. The mask 077 picks the group and other
  // bits: mode 0750 leaves 050 and is refused, 0700 leaves 0 and passes.
  if ((::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && ::lstat(path.c_str(), &info) == 0 &&
      S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0) {
    Log::Warning("Application: neither XDG_DATA_HOME nor HOME is set; keeping data in '" + path.string() + "'");
    return path;
  }
  std::string fresh = (temporary / (std::string(DATA_FOLDER_NAME) + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's in place, so the string must be writable and
  // afterwards holds the real path. The folder is created with mode 0700.
  if (!::mkdtemp(fresh.data()))
    throw std::runtime_error("Application: '" + path.string() +
                             "' is not a private folder of this user and no fresh one could be made; set HOME");
  Log::Error("Application: neither XDG_DATA_HOME nor HOME is set and '" + path.string() +
             "' is not a private folder of this user (a link, another owner's or open to others); this run keeps "
             "its data in '" + fresh + "', which the next start will not find");
  return fresh;
}

// Takes the first that serves: an absolute XDG_DATA_HOME, so "/data" gives "/data/snake", then
// .local/share under HOME, then the temporary folder. The last may throw when no folder can be
// had.
std::filesystem::path DefaultDataPath() {
  // Relative values are ignored, as the base-directory convention asks.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / DATA_FOLDER_NAME;
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / DATA_FOLDER_NAME;
  return PrivateTemporaryDataPath();
}

std::string DefaultDeviceModel() {
  std::string text;
  std::error_code error;
  // The firmware's product name is absent on some machines; an unreadable or blank one falls
  // through to the hardware name from uname, such as "x86_64".
  if (ReadWholeFile("/sys/class/dmi/id/product_name", text, error) == ReadResult::Ok) {
    std::string model = Trimmed(text);
    if (!model.empty()) return model;
  }
  utsname names{};
  if (::uname(&names) == 0) return names.machine;
  return "Unknown";
}

std::string DefaultDeviceName() {
  utsname names{};
  if (::uname(&names) == 0 && names.nodename[0] != '\0') return names.nodename;
  return "Unknown";
}

std::string DefaultOperatingSystem() {
  utsname names{};
  if (::uname(&names) != 0) return "Unknown";
  return std::string(names.sysname) + " " + names.release;
}

// Only lowercase digits pass, the form NewDeviceId produces, so a damaged or hand-edited file is
// caught before its text is used.
bool IsDeviceId(std::string_view text) {
  if (text.size() != DEVICE_ID_DIGITS) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Not the game's seeded Random: that would make the identifier repeat across devices
// and shift the game's own random sequence.
std::string NewDeviceId() {
  std::random_device device;
  constexpr char DIGITS[] = "0123456789abcdef";
  std::string id;
  // Four draws of 32 bits give eight digits each, lowest four bits first: a draw of 0x1f adds
  // "f1000000".
  for (size_t i = 0; i < DEVICE_ID_DIGITS / 8; ++i) {
    std::uint32_t bits = device();
    for (int j = 0; j < 8; ++j, bits >>= 4) id += DIGITS[bits & 0xf];
  }
  return id;
}

}  // namespace

const char* ToString(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Linux: return "Linux";
    case RuntimePlatform::Windows: return "Windows";
    case RuntimePlatform::MacOS: return "MacOS";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhone: return "IPhone";
    case RuntimePlatform::Editor: return "Editor";
  }
  // Reached only by a value that matches none of the cases, such as one cast from an integer.
  return "?";
}

// Cuts the locale at the first separator, lowercases it and looks for an exact match:
// "de_DE.UTF-8" becomes "de" and gives "German", "C.UTF-8" becomes "c" and gives "English". A code
// outside the table gives "Unknown".
std::string LanguageFromLocale(std::string_view locale) {
  struct Entry {
    std::string_view code, language;
  };
  static constexpr Entry LANGUAGES[] = {
      {"c", "English"},       {"posix", "English"},   {"af", "Afrikaans"},   {"ar", "Arabic"},
      {"be", "Belarusian"},   {"bg", "Bulgarian"},    {"ca", "Catalan"},     {"cs", "Czech"},
      {"da", "Danish"},       {"de", "German"},       {"el", "Greek"},       {"en", "English"},
      {"es", "Spanish"},      {"et", "Estonian"},     {"eu", "Basque"},      {"fi", "Finnish"},
      {"fo", "Faroese"},      {"fr", "French"},       {"he", "Hebrew"},      {"hi", "Hindi"},
      {"hr", "Croatian"},     {"hu", "Hungarian"},    {"id", "Indonesian"},  {"is", "Icelandic"},
      {"it", "Italian"},      {"ja", "Japanese"},     {"ko", "Korean"},      {"lt", "Lithuanian"},
      {"lv", "Latvian"},      {"ms", "Malay"},        {"nb", "Norwegian"},   {"nl", "Dutch"},
      {"nn", "Norwegian"},    {"no", "Norwegian"},    {"pl", "Polish"},      {"pt", "Portuguese"},
      {"ro", "Romanian"},     {"ru", "Russian"},      {"sk", "Slovak"},      {"sl", "Slovenian"},
      {"sr", "Serbian"},      {"sv", "Swedish"},      {"th", "Thai"},        {"tr", "Turkish"},
      {"uk", "Ukrainian"},    {"vi", "Vietnamese"},   {"zh", "Chinese"},
  };
  // "ll_CC.codeset@modifier": only the language part matters.
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  for (const auto& entry : LANGUAGES)
    if (entry.code == code) return std::string(entry.language);
  return "Unknown";
}

std::string Application::Version() {
  std::lock_guard lock(State().mutex);
  return State().version;
}

void Application::SetVersion(std::string version) {
  std::lock_guard lock(State().mutex);
  State().version = std::move(version);
}

RuntimePlatform Application::Platform() {
  std::lock_guard lock(State().mutex);
  return State().platform;
}

void Application::SetPlatform(RuntimePlatform platform) {
  std::lock_guard lock(State().mutex);
  State().platform = platform;
}

bool Application::IsDebugBuild() {
#ifdef NDEBUG
  // Fixed when this file is compiled, by whether NDEBUG is defined, and unrelated to developer
  // mode.
  return false;
#else
  return true;
#endif
}

bool Application::IsDeveloperMode() { return State().developerMode; }
void Application::SetDeveloperMode(bool on) { State().developerMode = on; }

// LANG is looked at once; a later change to the environment goes unseen until ResetToDefaults
// clears the cached value.
std::string Application::SystemLanguage() {
  std::lock_guard lock(State().mutex);
  auto& language = State().language;
  if (!language) {
    const char* lang = std::getenv("LANG");
    language = LanguageFromLocale(lang ? lang : "");
  }
  return *language;
}

void Application::SetSystemLanguage(std::string language) {
  std::lock_guard lock(State().mutex);
  State().language = std::move(language);
}

// The lock is held through the file work, so a second caller waits until the folder has been set
// up. A failure to create it is logged and the path is returned all the same.
std::filesystem::path Application::PersistentDataPath() {
  std::lock_guard lock(State().mutex);
  auto& s = State();
  if (s.dataPath.empty()) {
    s.dataPath = DefaultDataPath();
    s.dataPathChosenHere = true;
  }
  if (!s.dataPathCreated) {
    // Set before the attempt, so a failure is not tried again on every call, only after the path
    // is set anew or reset.
    s.dataPathCreated = true;
    // It holds what logs in as the player: the owner's alone.
    std::error_code error;
    if (!CreatePrivateFolders(s.dataPath, error))
      Log::Error("Application: could not create the data folder '" + s.dataPath.string() + "' (" + error.message() +
                 ")");
    struct stat info {};
    // A default folder that already existed may be open to others, say with mode 0755, and is
    // narrowed to 0700. A folder chosen by a caller keeps its permissions.
    if (s.dataPathChosenHere && ::stat(s.dataPath.c_str(), &info) == 0 && info.st_uid == ::getuid() &&
        (info.st_mode & 077) != 0)
      ::chmod(s.dataPath.c_str(), 0700);
    // What saves cut off by a kill left, of every file kept here; this process saves next.
    RemoveStaleTemporariesUnder(s.dataPath);
  }
  return s.dataPath;
}

// The identifier belongs to the folder, so it is forgotten and looked up again in the new one; a
// value from SetDeviceUniqueIdentifier goes too, so set the path first. The locks are taken one
// after the other: nesting them in this order could deadlock with DeviceUniqueIdentifier, which
// nests them the other way round.
void Application::SetPersistentDataPath(std::filesystem::path path) {
  {
    std::lock_guard lock(State().mutex);
    State().dataPath = std::move(path);
    State().dataPathChosenHere = false;
    State().dataPathCreated = false;
  }
  std::lock_guard lock(State().deviceIdMutex);
  State().deviceId.reset();
}

std::string Application::DeviceUniqueIdentifier() {
  std::lock_guard lock(State().deviceIdMutex);
  auto& id = State().deviceId;
  if (id) return *id;

  // PersistentDataPath locks the other mutex while this one is held, so no code may ask for the
  // identifier with that mutex locked.
  PersistentFiles files(PersistentDataPath());
  if (auto stored = files.ReadAllText(DEVICE_ID_FILE)) {
    std::string text = Trimmed(*stored);
    if (IsDeviceId(text)) {
      id = std::move(text);
      return *id;
    }
    Log::Warning("Application: the stored device identifier is malformed; making a new one");
  }
  id = NewDeviceId();
  // On failure (logged) the identifier still holds for this run.
  files.WriteAllText(DEVICE_ID_FILE, *id + "\n");
  return *id;
}

// The value is taken as given, without the IsDeviceId check, and is not written to the file, so it
// does not outlast the process.
void Application::SetDeviceUniqueIdentifier(std::string identifier) {
  std::lock_guard lock(State().deviceIdMutex);
  State().deviceId = std::move(identifier);
}

std::string Application::DeviceModel() {
  std::lock_guard lock(State().mutex);
  auto& model = State().deviceModel;
  if (!model) model = DefaultDeviceModel();
  return *model;
}

void Application::SetDeviceModel(std::string model) {
  std::lock_guard lock(State().mutex);
  State().deviceModel = std::move(model);
}

std::string Application::DeviceName() {
  std::lock_guard lock(State().mutex);
  auto& name = State().deviceName;
  if (!name) name = DefaultDeviceName();
  return *name;
}

void Application::SetDeviceName(std::string name) {
  std::lock_guard lock(State().mutex);
  State().deviceName = std::move(name);
}

std::string Application::OperatingSystem() {
  std::lock_guard lock(State().mutex);
  auto& name = State().operatingSystem;
  if (!name) name = DefaultOperatingSystem();
  return *name;
}

void Application::SetOperatingSystem(std::string name) {
  std::lock_guard lock(State().mutex);
  State().operatingSystem = std::move(name);
}

bool Application::IsFocused() { return State().focused.load(); }
void Application::SetFocused(bool focused) { State().focused.store(focused); }
bool Application::IsPaused() { return State().paused.load(); }
void Application::SetPaused(bool paused) { State().paused.store(paused); }
// Only raises a flag; nothing here ends the process, so the caller's loop has to ask
// QuitRequested.
void Application::Quit() { State().quitRequested.store(true); }
bool Application::QuitRequested() { return State().quitRequested.load(); }

// The result tells whether the address was accepted, not whether anything opened: without an
// opener it is only logged and the call still returns true.
bool Application::OpenURL(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of(" \t\r\n") != std::string::npos) {
    Log::Warning("Application: not opening '" + url + "': only http and https addresses are opened");
    return false;
  }
  UrlOpener opener;
  {
    std::lock_guard lock(State().mutex);
    // Copied under the lock and called outside it: the mutex is not recursive, so an opener that
    // asks for, say, Version would otherwise deadlock.
    opener = State().urlOpener;
  }
  if (opener) opener(url);
  else Log::Info("Application: open " + url);
  return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
  std::lock_guard lock(State().mutex);
  State().urlOpener = std::move(opener);
}

// Clears the cached facts so that the next reads work them out again. Files stay on disk, so an
// identifier stored in the default folder is found again. The steps are not one atomic change:
// another thread may see some facts reset and others not yet.
void Application::ResetToDefaults() {
  {
    std::lock_guard lock(State().mutex);
    auto& s = State();
    s.version = DEFAULT_VERSION;
    s.platform = RuntimePlatform::Linux;
    s.language.reset();
    s.deviceModel.reset();
    s.deviceName.reset();
    s.operatingSystem.reset();
    s.dataPath.clear();
    s.dataPathChosenHere = false;
    s.dataPathCreated = false;
    s.urlOpener = nullptr;
    s.developerMode = false;
  }
  {
    std::lock_guard lock(State().deviceIdMutex);
    State().deviceId.reset();
  }
  State().focused.store(true);
  State().paused.store(false);
  State().quitRequested.store(false);
}

}  // namespace platform
