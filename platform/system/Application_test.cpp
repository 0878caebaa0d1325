/*
 * Checks the facts Application keeps, using a fixture that saves the environment variables behind
 * the defaults and moves the data folder into a temporary one. Tests of derived values follow one
 * order: change the environment or plant files, drop what Application holds through
 * ResetToDefaults or SetPersistentDataPath, and only then ask for the value. Storage tests then
 * look at the disk itself, at modes, links and file contents, not just at the returned path. Log
 * captures show that a refusal or replacement was also reported.
 */
#include "platform/system/Application.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

// Keeps the environment and the facts as they were, and the real data folder untouched.
class ApplicationTest : public ::testing::Test {
 protected:
  // The environment is recorded before anything changes it. The reset comes before the data path
  // is set because it puts that path back to its default too; the other way round, tests would
  // work in the user's real folder.
  void SetUp() override {
    for (auto name : VARIABLES) {
      const char* value = std::getenv(name);
      _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    Application::ResetToDefaults();
    Application::SetPersistentDataPath(_folder / "data");
  }
  // Variables are restored before the reset, so no default taken after it can come from a test's
  // values.
  void TearDown() override {
    for (auto& [name, value] : _saved)
      value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    Application::ResetToDefaults();
  }
  static void SetEnv(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

  static constexpr const char* VARIABLES[] = {"LANG", "HOME", "XDG_DATA_HOME", "TMPDIR"};
  // nullopt marks a variable that was not set at all. TearDown must unset such a one, since
  // setting it to "" would leave a different environment.
  std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
  testing::TempFolder _folder;
};

TEST_F(ApplicationTest, OnlyWebAddressesReachTheUrlOpener) {
  std::vector<std::string> opened;
  testing::LogCapture log;
  EXPECT_TRUE(Application::OpenURL("https://store.example/app")) << "logged without an opener";
  // The opener refers to the local `opened`, so no address may be handed over once the test body
  // has ended.
  Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  EXPECT_TRUE(Application::OpenURL("http://store.example/app?id=1"));
  for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a.example/ x", "store.example"})
    EXPECT_FALSE(Application::OpenURL(refused)) << refused;
  EXPECT_EQ(opened, std::vector<std::string>{"http://store.example/app?id=1"});
  // One warning for each of the five refused addresses. The capture also covers the first call, so
  // this shows that logging an address without an opener is not a warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
}

TEST(LanguageFromLocale, TakesTheLanguagePart) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The country, encoding and modifier are cut off and case is ignored: "ZH_cn.GB2312" is looked
  // up by its "zh" part. "english" is a language name and not a code, so it stays "Unknown".
  const Case cases[] = {
      {"en_US.UTF-8", "English"}, {"fr_FR", "French"},    {"de", "German"},     {"pt_BR.utf8", "Portuguese"},
      {"sr_RS@latin", "Serbian"}, {"ZH_cn.GB2312", "Chinese"}, {"C", "English"}, {"C.UTF-8", "English"},
      {"POSIX", "English"},       {"", "Unknown"},       {"xx_YY", "Unknown"}, {"english", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(ApplicationTest, SystemLanguageComesFromLangUntilSet) {
  SetEnv("LANG", "ja_JP.UTF-8");
  // This also drops the data path from SetUp, so the rest of this test must not ask for the folder
  // or the device identifier.
  Application::ResetToDefaults();
  EXPECT_EQ(Application::SystemLanguage(), "Japanese");
  Application::SetSystemLanguage("German");
  EXPECT_EQ(Application::SystemLanguage(), "German");
}

TEST_F(ApplicationTest, DataPathDefaultsFromTheEnvironmentAndIsCreated) {
  struct Case {
    std::optional<std::string> xdg;
    std::filesystem::path expected;
  };
  // HOME is set in all three cases, so the first shows that XDG_DATA_HOME wins over it. The third
  // shows that a relative XDG_DATA_HOME is passed over, not resolved against the working
  // directory.
  const Case cases[] = {
      {(_folder / "xdg").string(), _folder / "xdg" / "snake"},
      {std::nullopt, _folder / "home" / ".local" / "share" / "snake"},
      {"relative/xdg", _folder / "home" / ".local" / "share" / "snake"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.string());
    SetEnv("HOME", (_folder / "home").string());
    // SetEnv returns void and unsetenv an int; the cast gives both branches of the conditional the
    // same type.
    c.xdg ? SetEnv("XDG_DATA_HOME", *c.xdg) : (void)::unsetenv("XDG_DATA_HOME");
    // An empty path drops the one in use, so the next call works out the default from the
    // variables just set.
    Application::SetPersistentDataPath({});
    EXPECT_EQ(Application::PersistentDataPath(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
}

// Looks at the entry itself and does not follow a link. The mask keeps the nine permission bits
// and drops set-id and sticky bits, so the result can be compared with owner_all.
std::filesystem::perms ModeOf(const std::filesystem::path& path) {
  return std::filesystem::symlink_status(path).permissions() & std::filesystem::perms::all;
}

TEST_F(ApplicationTest, TheDataFolderIsTheOwnersAlone) {
  SetEnv("HOME", (_folder / "home").string());
  ::unsetenv("XDG_DATA_HOME");
  Application::SetPersistentDataPath({});
  const auto path = Application::PersistentDataPath();
  EXPECT_EQ(ModeOf(path), std::filesystem::perms::owner_all);
  EXPECT_EQ(ModeOf(_folder / "home" / ".local"), std::filesystem::perms::owner_all) << "made on the way";

  // A folder an earlier build made open to others is closed.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
  // Setting the path again makes the next call a first use, which is when the mode is put right.
  Application::SetPersistentDataPath({});
  EXPECT_EQ(Application::PersistentDataPath(), path);
  EXPECT_EQ(ModeOf(path), std::filesystem::perms::owner_all);
}

// Without a home the folder is in the shared temporary folder, where others can take the
// name first: a link or a folder open to others is never used.
TEST_F(ApplicationTest, WithoutAHomeOnlyAPrivateFolderOfThisUserIsUsed) {
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  // Puts the shared temporary folder inside the test's own, so the usual name can be occupied
  // without touching the real one.
  SetEnv("TMPDIR", _folder.Path().string());
  const auto usual = _folder / ("snake-" + std::to_string(::getuid()));
  // The target of the planted link. It must stay empty, or something was written through the link.
  std::filesystem::create_directories(_folder / "theirs");

  struct Case {
    const char* name;
    std::function<void()> plant;
    bool usable;
  };
  const Case cases[] = {
      {"nothing there", [] {}, true},
      {"a link", [&] { std::filesystem::create_directory_symlink(_folder / "theirs", usual); }, false},
      {"open to others",
       [&] {
         // The mode given to a new folder is narrowed by the umask, so chmod sets 0777 explicitly
         // afterwards.
         std::filesystem::create_directory(usual);
         ::chmod(usual.c_str(), 0777);
       },
       false},
      {"a file", [&] { testing::WriteText(usual, "x"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // Clears what the previous case planted or used. On a link remove_all removes the link alone,
    // so "theirs" survives for the later checks.
    std::filesystem::remove_all(usual, ignored);
    c.plant();
    testing::LogCapture log;
    Application::SetPersistentDataPath({});
    const auto path = Application::PersistentDataPath();
    struct stat info {};
    // lstat and not stat: a returned link would be reported as a link and fail the folder check,
    // where stat would describe its target.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(path == usual, c.usable) << path;
    if (!c.usable) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, usual.string())) << log.Dump();
      EXPECT_TRUE(std::filesystem::is_empty(_folder / "theirs"));
    }
    // Makes Application write a file into the folder it chose, so the check on "theirs" covers a
    // real write as well as the choice of path.
    Application::DeviceUniqueIdentifier();
    EXPECT_TRUE(std::filesystem::is_empty(_folder / "theirs")) << "nothing written through the link";
    // A replacement folder has a name the next round's cleanup doesn't know, so it is removed
    // here.
    if (path != usual) std::filesystem::remove_all(path);
  }
}

// Saves cut off by a kill leave temporaries beside any file written atomically: the
// first use of the folder clears them all, and nothing else.
TEST_F(ApplicationTest, TakingTheDataFolderRemovesWhatInterruptedSavesLeft) {
  const auto data = _folder / "kept";
  const std::vector<std::filesystem::path> stale = {
      data / "device-id.tmp-12-0a1b2c3d-0", data / "BiGameEvents.json.tmp-1-0-7",
      data / "store" / "pending.json.tmp-99-ffffffff-12", data / "prefs.json.tmp-4-1-2"};
  // Near misses that must survive: "draft.txt" after the marker has characters that are not hex
  // digits, and "1-2" has two parts where a temporary has three.
  const std::vector<std::filesystem::path> kept = {data / "prefs.json", data / "notes.tmp-draft.txt",
                                                   data / "store" / "pending.json", data / "x.tmp-1-2"};
  // This loop also creates "kept" and "kept/store", which the files written after it need.
  for (const auto& path : stale) {
    std::filesystem::create_directories(path.parent_path());
    testing::WriteText(path, "[");
  }
  for (const auto& path : kept) testing::WriteText(path, "{}");
  // Set only after the files are in place, because the folder is cleared on first use, which is
  // the call on the next line.
  Application::SetPersistentDataPath(data);
  EXPECT_EQ(Application::PersistentDataPath(), data);
  for (const auto& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST_F(ApplicationTest, DeviceIdentifierIsStableAndKeptInTheDataFolder) {
  std::string id = Application::DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  // The file holds 33 bytes, the 32 digits and a newline.
  EXPECT_EQ(testing::ReadText(_folder / "data" / Application::DEVICE_ID_FILE), id + "\n");

  // A new run reads it back.
  Application::SetPersistentDataPath(_folder / "data");
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);

  // Another data folder is another device.
  Application::SetPersistentDataPath(_folder / "other");
  std::string other = Application::DeviceUniqueIdentifier();
  EXPECT_NE(other, id);

  // A damaged file is replaced, not trusted.
  testing::WriteText(_folder / "other" / Application::DEVICE_ID_FILE, "../../etc/passwd");
  // Setting the same folder again forces a fresh read; otherwise the identifier already in memory
  // could hide the damaged file.
  Application::SetPersistentDataPath(_folder / "other");
  testing::LogCapture log;
  std::string fresh = Application::DeviceUniqueIdentifier();
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, other);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "device identifier")) << log.Dump();
  EXPECT_EQ(testing::ReadText(_folder / "other" / Application::DEVICE_ID_FILE), fresh + "\n");
}

TEST_F(ApplicationTest, StateHoldersAndDefaults) {
  EXPECT_EQ(Application::Version(), "1.0.0");
  EXPECT_EQ(Application::Platform(), RuntimePlatform::Linux);
  EXPECT_TRUE(Application::IsFocused());
  EXPECT_FALSE(Application::IsPaused());
  EXPECT_FALSE(Application::QuitRequested());
  // The model and system name depend on the machine running the test, so only their presence can
  // be checked. After the reset, the model is likewise only compared with the value set here.
  EXPECT_FALSE(Application::DeviceModel().empty());
  EXPECT_FALSE(Application::OperatingSystem().empty());

  Application::SetVersion("2.3.4");
  Application::SetPlatform(RuntimePlatform::Android);
  Application::SetFocused(false);
  Application::SetPaused(true);
  Application::SetDeviceModel("Test Phone");
  Application::Quit();
  EXPECT_EQ(Application::Version(), "2.3.4");
  EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
  EXPECT_FALSE(Application::IsFocused());
  EXPECT_TRUE(Application::IsPaused());
  EXPECT_EQ(Application::DeviceModel(), "Test Phone");
  EXPECT_TRUE(Application::QuitRequested());

  Application::ResetToDefaults();
  EXPECT_EQ(Application::Version(), "1.0.0");
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_NE(Application::DeviceModel(), "Test Phone");
}

}  // namespace
}  // namespace platform
