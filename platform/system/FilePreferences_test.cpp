/*
 * Drives the JSON-backed preference store against real files in a temporary folder. A test
 * typically lays down a file, builds a store (the constructor does the load), changes keys, calls
 * Save and then checks the bytes on disk, the folder's listing, the captured log, or what a second
 * store reads from the same path. Building a store is not a passive read: it removes stale
 * temporaries and can rename the file aside, so the order of writing a file and constructing
 * matters. A log capture has to exist before the store whose load messages it should see.
 */
#include "platform/system/FilePreferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/system/FileIo.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;
using ::testing::StartsWith;

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and no
// preferences file.
class FilePreferencesTest : public ::testing::Test {
 protected:
  std::filesystem::path PrefsPath() const { return _folder / "prefs.json"; }
  std::vector<std::string> Entries() const { return _folder.Entries(); }
  // Lists the folder again on each call, so a result shows the state at that moment; take it after
  // the load or save under test.
  std::vector<std::string> AsideFiles() const {
    std::vector<std::string> aside;
    for (auto& name : Entries())
      if (name.starts_with("prefs.json.corrupt-")) aside.push_back(name);
    return aside;
  }

  testing::TempFolder _folder;
};

TEST_F(FilePreferencesTest, FileIsPlainJsonWithTypesKept) {
  FilePreferences prefs(PrefsPath());
  prefs.SetString("name", "Ann");
  prefs.SetInt("level", 7);
  prefs.SetFloat("volume", 0.1f);
  // A whole number as a float is the hard case for the types: it has to reach the file as 2.0,
  // because a bare 2 would load as an integer.
  prefs.SetFloat("speed", 2.0f);
  ASSERT_TRUE(prefs.Save());

  std::string text = testing::ReadText(PrefsPath());
  auto json = nlohmann::ordered_json::parse(text);
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json["name"], "Ann");
  EXPECT_TRUE(json["level"].is_number_integer());
  EXPECT_EQ(json["level"], 7);
  EXPECT_TRUE(json["volume"].is_number_float());
  EXPECT_TRUE(json["speed"].is_number_float());
  // Floats are written in their short form, the way a person would type them.
  EXPECT_EQ(json["volume"].get<double>(), 0.1);
  // Widening 0.1f straight to double gives 0.10000000149011612, whose text contains "0.1000". Save
  // goes through the shortest decimal form instead, so the file says 0.1.
  EXPECT_EQ(text.find("0.1000"), std::string::npos) << text;
}

TEST_F(FilePreferencesTest, HandEditedFileIsReadAndUnusableEntriesAreNamed) {
  testing::WriteText(PrefsPath(), R"({"name": "Bo", "level": 3, "gain": 1.25, "big": 5000000000,
                                      "flag": true, "none": null, "list": [1], "neg": -2})");
  testing::LogCapture log;
  FilePreferences prefs(PrefsPath());
  EXPECT_EQ(prefs.GetString("name"), "Bo");
  EXPECT_EQ(prefs.GetInt("level"), 3);
  EXPECT_EQ(prefs.GetFloat("gain"), 1.25f);
  EXPECT_EQ(prefs.GetInt("neg"), -2);
  // 5000000000 is an integer but exceeds 2147483647, the 32-bit maximum, so it is set apart just
  // like the boolean, the null and the list. Each such key has to be named in quotes in the
  // warning.
  for (auto key : {"big", "flag", "none", "list"}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("'") + key + "'")) << log.Dump();
  }
  // Entries of other types do not make the file corrupt: they cost one warning, and the file stays
  // in place with its good keys loaded.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(FilePreferencesTest, EntriesItCannotReadAreNeverWrittenOver) {
  const std::string original = R"({"user_data": {"Coins": 5, "CurrentLevel": 12}, "big": 5000000000, "level": 3})";
  testing::WriteText(PrefsPath(), original);
  testing::LogCapture log;
  {
    // Other keys change: the unreadable entries are written back as they were.
    FilePreferences prefs(PrefsPath());
    // "level" is an ordinary loaded key, so this save replaces no set-apart entry and needs no
    // copy aside.
    prefs.SetInt("level", 4);
    ASSERT_TRUE(prefs.Save());
    auto json = nlohmann::ordered_json::parse(testing::ReadText(PrefsPath()));
    EXPECT_EQ(json["user_data"], nlohmann::ordered_json::parse(R"({"Coins": 5, "CurrentLevel": 12})"));
    EXPECT_EQ(json["big"], 5000000000);
    EXPECT_EQ(json["level"], 4);
    EXPECT_TRUE(AsideFiles().empty());
  }
  const std::string before = testing::ReadText(PrefsPath());
  {
    // Replacing one (a fresh record over the one it could not read) keeps the file aside first.
    FilePreferences prefs(PrefsPath());
    // The set-apart entry stays in its own list, but the same key now also exists in the map. That
    // overlap is what makes Save keep a copy first, and the map's value is the one written.
    prefs.SetString("user_data", R"({"Coins": 0})");
    // Deletion takes the other route to the same copy: the entry leaves the list at once, so a
    // flag has to remember that one was dropped.
    prefs.DeleteKey("big");
    ASSERT_TRUE(prefs.Save());
    ASSERT_THAT(AsideFiles(), SizeIs(1));
    // The copy is made before the new content is renamed over the path, so it holds the bytes from
    // before this save.
    EXPECT_EQ(testing::ReadText(_folder / AsideFiles()[0]), before);
    // "user_data" still overlaps the set-apart entry here, so only the once-per-load flag stops
    // this save from making a second copy.
    prefs.SetInt("level", 5);
    ASSERT_TRUE(prefs.Save());
    EXPECT_THAT(AsideFiles(), SizeIs(1)) << "once per load";
  }
  auto json = nlohmann::ordered_json::parse(testing::ReadText(PrefsPath()));
  // Compares with a JSON string: the new value is text that happens to look like an object, not
  // the nested object that was there before.
  EXPECT_EQ(json["user_data"], R"({"Coins": 0})");
  EXPECT_FALSE(json.contains("big"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept a copy aside")) << log.Dump();
}

TEST_F(FilePreferencesTest, ManyKeysLoadAndSaveInLinearTime) {
  // 80,000 keys took tens of seconds each way when every insert scanned the object.
  std::string text = "{";
  // Builds {"k0": 0,"k1": 1,...}, each value equal to its key's number, so checking k79999 shows
  // that the load got to the end.
  for (int i = 0; i < 80'000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
  text += "}";
  testing::WriteText(PrefsPath(), text);
  FilePreferences prefs(PrefsPath());
  EXPECT_EQ(prefs.All().size(), 80'000u);
  EXPECT_EQ(prefs.GetInt("k79999"), 79999);
  prefs.SetInt("k0", -1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("k0"), -1);
}

TEST_F(FilePreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
  FilePreferences prefs(PrefsPath());
  ASSERT_TRUE(prefs.Save());
  EXPECT_TRUE(Entries().empty()) << "nothing to store, nothing written";

  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Save());
  // Overwritten behind the store's back: a save that would rewrite the file shows.
  const std::string sentinel = R"({"sentinel": 1})";
  testing::WriteText(PrefsPath(), sentinel);
  // Nothing has changed since the last write, so Save answers true without touching the file and
  // the sentinel survives.
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("level", 1);  // same value: no change
  prefs.DeleteKey("absent");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(testing::ReadText(PrefsPath()), sentinel);

  prefs.SetInt("level", 2);
  ASSERT_TRUE(prefs.Save());
  // The save writes the whole store from memory and does not merge with the disk, so the sentinel
  // is replaced.
  EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("level"), 2);
  EXPECT_THAT(Entries(), ElementsAre("prefs.json")) << "no temporary left behind";
}

TEST_F(FilePreferencesTest, InterruptedSaveLeavesTheOldFileWhole) {
  {
    FilePreferences prefs(PrefsPath());
    prefs.SetInt("level", 5);
    ASSERT_TRUE(prefs.Save());
  }
  // A save that stopped before its rename: the new bytes sit in a temporary beside
  // the target (same folder, so the rename cannot cross file systems).
  const std::string torn = R"({"level": 6, "na)";
  std::error_code error;
  // Runs only the first of the two steps of an atomic write, which leaves the temporary in place
  // with the target not yet replaced.
  auto temporary = WriteTemporaryFor(
      PrefsPath(), std::span(reinterpret_cast<const std::uint8_t*>(torn.data()), torn.size()), error);
  ASSERT_FALSE(temporary.empty()) << error.message();
  EXPECT_EQ(temporary.parent_path(), PrefsPath().parent_path());
  EXPECT_THAT(temporary.filename().string(), StartsWith("prefs.json" + std::string(TEMPORARY_MARKER)));

  // Finishing the step replaces the file whole.
  ASSERT_TRUE(CommitTemporary(temporary, PrefsPath(), error)) << error.message();
  // The commit is a plain rename that never looks at the content, so even this cut-off JSON
  // arrives byte for byte.
  EXPECT_EQ(testing::ReadText(PrefsPath()), torn);
  EXPECT_THAT(Entries(), ElementsAre("prefs.json"));
}

TEST_F(FilePreferencesTest, StaleTemporariesAreRemovedAtLoadAndNeverBlockASave) {
  {
    FilePreferences prefs(PrefsPath());
    prefs.SetInt("level", 5);
    ASSERT_TRUE(prefs.Save());
  }
  // What saves killed before their rename leave, named as by an earlier process 1 and by
  // this process; and something else the store must not touch.
  for (const std::string& pid : {std::string("1"), std::to_string(::getpid())})
    for (int sequence = 0; sequence < 3; ++sequence)
      testing::WriteText(_folder / ("prefs.json" + std::string(TEMPORARY_MARKER) + pid + "-" + std::to_string(sequence)),
                         R"({"level": 6, "na)");
  // A temporary belonging to another target in the same folder: the clean-up at load is limited to
  // names that start with this store's own file name.
  testing::WriteText(_folder / "other.json.tmp-1-0", "{}");

  testing::LogCapture log;
  FilePreferences reloaded(PrefsPath());
  EXPECT_EQ(reloaded.GetInt("level"), 5);
  // Clearing up after interrupted saves is routine, so it leaves no line in the log at any level.
  EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
  EXPECT_THAT(Entries(), ElementsAre("other.json.tmp-1-0", "prefs.json"));

  // Names taken by someone else between the load and the save cost a retry, not the save.
  for (int sequence = 0; sequence < 64; ++sequence)
    testing::WriteText(_folder / ("prefs.json" + std::string(TEMPORARY_MARKER) + std::to_string(::getpid()) + "-" +
                                  std::to_string(sequence)),
                       "{}");
  reloaded.SetInt("level", 7);
  ASSERT_TRUE(reloaded.Save());
  EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("level"), 7);
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The content is a std::string so that it can hold NUL bytes.
struct CorruptCase {
  const char* name;
  std::string content;
};

class CorruptPreferences : public FilePreferencesTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPreferences, FileIsMovedAsideLoggedAndNeverOverwritten) {
  const std::string content = GetParam().content;
  testing::WriteText(PrefsPath(), content);

  testing::LogCapture log;
  FilePreferences prefs(PrefsPath());
  // The truncated case has a complete "token" member before the cut; nothing from a file that
  // fails to parse may reach the store.
  EXPECT_FALSE(prefs.HasKey("token"));
  ASSERT_THAT(AsideFiles(), SizeIs(1));
  auto aside = _folder / AsideFiles()[0];
  EXPECT_EQ(testing::ReadText(aside), content);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, PrefsPath().string() + "'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, aside.string()));
  EXPECT_FALSE(log.Contains("s3cret")) << "the file's text stays out of the log";

  // Moving the file aside frees the path, so saving stays possible and creates a new file there
  // while the one set aside keeps its bytes.
  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(testing::ReadText(aside), content);
  EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("level"), 1);
}

// Array and String are valid JSON and fail only because the top level is no object; the others
// fail in the parser. NestedTooDeeply has balanced brackets, so depth alone rules it out.
// BinaryJunk passes its length because the leading NUL would otherwise end the text at zero bytes;
// 11 is its ten characters plus the literal's closing NUL.
INSTANTIATE_TEST_SUITE_P(
    Contents, CorruptPreferences,
    ::testing::Values(CorruptCase{"Truncated", R"({"token": "s3cret", "lev)"},
                      CorruptCase{"NotJson", "token=s3cret"}, CorruptCase{"Empty", ""},
                      CorruptCase{"Array", R"(["s3cret"])"}, CorruptCase{"String", R"("s3cret")"},
                      CorruptCase{"BinaryJunk", std::string("\0\xff\xfe s3cret", 11)},
                      // Past the parser's depth limit: copying such a value overflowed the stack.
                      CorruptCase{"NestedTooDeeply", R"({"a": )" + std::string(50'000, '[') +
                                                         std::string(50'000, ']') + R"(, "token": "s3cret"})"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(FilePreferencesTest, EachCorruptFileGetsItsOwnAsideName) {
  testing::LogCapture log;
  testing::WriteText(PrefsPath(), "first");
  FilePreferences one(PrefsPath());
  testing::WriteText(PrefsPath(), "second");  // within the same second, most likely
  // If the clock second is unchanged, the first aside name is taken and the move retries with "-1"
  // appended. If it has ticked over, the names differ anyway, so the test holds both ways.
  FilePreferences two(PrefsPath());

  auto aside = AsideFiles();
  ASSERT_THAT(aside, SizeIs(2));
  std::vector<std::string> contents{testing::ReadText(_folder / aside[0]), testing::ReadText(_folder / aside[1])};
  // Sorted so that the check does not depend on which aside name is listed first.
  std::sort(contents.begin(), contents.end());
  EXPECT_THAT(contents, ElementsAre("first", "second"));
}

TEST_F(FilePreferencesTest, AFolderInItsPlaceIsMovedAside) {
  std::filesystem::create_directory(PrefsPath());  // opens, but is no file to read
  testing::LogCapture log;
  FilePreferences prefs(PrefsPath());
  // The move aside is a rename of the entry itself, so it works for a folder just as for a file.
  EXPECT_THAT(AsideFiles(), SizeIs(1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a regular file")) << log.Dump();
  prefs.SetInt("level", 1);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("level"), 1);
}

TEST_F(FilePreferencesTest, FileThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
  // A link to itself cannot be opened (as no permission would be, were the tests not root).
  std::filesystem::create_symlink("prefs.json", PrefsPath());
  testing::LogCapture log;
  FilePreferences prefs(PrefsPath());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be read")) << log.Dump();
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_FALSE(prefs.CanSave());
  // The store still works in memory; only Save refuses, before it creates or renames anything.
  prefs.SetInt("level", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(std::filesystem::is_symlink(PrefsPath()));
}

TEST_F(FilePreferencesTest, OnlyARegularFileWithinTheLimitIsRead) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  // Each entry is refused by its kind or its size, not by its content. For the device, the rename
  // moves the link and not what it points to. The last one is 33554433 bytes, one more than the 32
  // MiB limit.
  const Case cases[] = {
      // A FIFO blocked the start for ever; a link to an endless device ate the memory.
      {"fifo", [](auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"endless device", [](auto& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"over the limit",
       [](auto& path) {
         testing::WriteText(path, "{}");
         std::filesystem::resize_file(path, FilePreferences::MAX_FILE_BYTES + 1);  // sparse: no disk used
       }},
  };
  for (const Case& c : cases) {
    // A folder for each case keeps one case's aside file and saved file out of the next.
    testing::TempFolder folder;
    const auto path = folder / "prefs.json";
    c.make(path);
    testing::LogCapture log;
    FilePreferences prefs(path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it aside")) << c.name << log.Dump();
    prefs.SetInt("level", 1);
    EXPECT_TRUE(prefs.Save()) << c.name;
    EXPECT_EQ(FilePreferences(path).GetInt("level"), 1) << c.name;
  }
}

TEST_F(FilePreferencesTest, FailedWriteIsLoggedOnceAndRetried) {
  testing::WriteText(_folder / "blocker", "a file where the folder should be");
  auto path = _folder / "blocker" / "prefs.json";
  // The load finds no file beneath "blocker" and starts empty without blocking saves, so the
  // failure shows up only when Save tries to make the parent folder.
  FilePreferences prefs(path);
  prefs.SetInt("level", 1);

  testing::LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_FALSE(prefs.Save());
  // Both saves fail, but the store logs only the first of a run of failures; a successful save
  // would arm the message again.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(path.string()));

  std::filesystem::remove(_folder / "blocker");
  EXPECT_TRUE(prefs.Save()) << "the change is still pending after a failure";
  EXPECT_EQ(FilePreferences(path).GetInt("level"), 1);
}

TEST_F(FilePreferencesTest, ASaveTheNextLoadWouldRefuseFailsAndKeepsTheSavedFile) {
  FilePreferences prefs(PrefsPath());
  prefs.SetInt("level", 4);
  ASSERT_TRUE(prefs.Save());

  // The value alone fills the limit, so the key, the quotes and the other entry push the text over
  // it. The size is checked before anything is written.
  prefs.SetString("huge", std::string(FilePreferences::MAX_FILE_BYTES, 'x'));
  testing::LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, PrefsPath().string())) << log.Dump();
  EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("level"), 4) << "the saved player is still there";

  // An oversized text does not block the store for good: the change stays pending, and the next
  // save succeeds once the text fits again.
  prefs.DeleteKey("huge");
  EXPECT_TRUE(prefs.Save());
}

TEST_F(FilePreferencesTest, TheFileAndTheFoldersItMakesAreTheOwnersAlone) {
  // The "made" folder does not exist yet, so Save has to create it, and its mode can be checked
  // along with the file's.
  const auto path = _folder / "made" / "prefs.json";
  FilePreferences prefs(path);
  prefs.SetString("lpid", "secret");
  ASSERT_TRUE(prefs.Save());
  // The mask keeps the nine read, write and execute bits, so the file has to be exactly 0600 and
  // the folder below exactly 0700.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(path.parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace platform
