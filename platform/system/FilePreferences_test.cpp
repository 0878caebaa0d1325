#include "platform/system/FilePreferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/system/FileIo.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;
using ::testing::StartsWith;

class FilePreferencesTest : public ::testing::Test {
 protected:
  std::filesystem::path PrefsPath() const { return _folder / "prefs.json"; }
  std::vector<std::string> Entries() const { return _folder.Entries(); }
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
  for (auto key : {"big", "flag", "none", "list"}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("'") + key + "'")) << log.Dump();
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_TRUE(AsideFiles().empty());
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
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("level", 1);  // same value: no change
  prefs.DeleteKey("absent");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(testing::ReadText(PrefsPath()), sentinel);

  prefs.SetInt("level", 2);
  ASSERT_TRUE(prefs.Save());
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
  auto temporary = WriteTemporaryFor(
      PrefsPath(), std::span(reinterpret_cast<const std::uint8_t*>(torn.data()), torn.size()), error);
  ASSERT_FALSE(temporary.empty()) << error.message();
  EXPECT_EQ(temporary.parent_path(), PrefsPath().parent_path());
  EXPECT_THAT(temporary.filename().string(), StartsWith("prefs.json" + std::string(TEMPORARY_MARKER)));

  testing::LogCapture log;
  FilePreferences reloaded(PrefsPath());
  EXPECT_EQ(reloaded.GetInt("level"), 5);
  EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();

  // Finishing the step replaces the file whole.
  ASSERT_TRUE(CommitTemporary(temporary, PrefsPath(), error)) << error.message();
  EXPECT_EQ(testing::ReadText(PrefsPath()), torn);
  EXPECT_THAT(Entries(), ElementsAre("prefs.json"));
}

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
  EXPECT_FALSE(prefs.HasKey("token"));
  ASSERT_THAT(AsideFiles(), SizeIs(1));
  auto aside = _folder / AsideFiles()[0];
  EXPECT_EQ(testing::ReadText(aside), content);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, PrefsPath().string() + "'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, aside.string()));
  EXPECT_FALSE(log.Contains("s3cret")) << "the file's text stays out of the log";

  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(testing::ReadText(aside), content);
  EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("level"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, CorruptPreferences,
    ::testing::Values(CorruptCase{"Truncated", R"({"token": "s3cret", "lev)"},
                      CorruptCase{"NotJson", "token=s3cret"}, CorruptCase{"Empty", ""},
                      CorruptCase{"Array", R"(["s3cret"])"}, CorruptCase{"String", R"("s3cret")"},
                      CorruptCase{"BinaryJunk", std::string("\0\xff\xfe s3cret", 11)}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(FilePreferencesTest, EachCorruptFileGetsItsOwnAsideName) {
  testing::LogCapture log;
  testing::WriteText(PrefsPath(), "first");
  FilePreferences one(PrefsPath());
  testing::WriteText(PrefsPath(), "second");  // within the same second, most likely
  FilePreferences two(PrefsPath());

  auto aside = AsideFiles();
  ASSERT_THAT(aside, SizeIs(2));
  std::vector<std::string> contents{testing::ReadText(_folder / aside[0]), testing::ReadText(_folder / aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_THAT(contents, ElementsAre("first", "second"));
}

TEST_F(FilePreferencesTest, UnreadableFileIsMovedAside) {
  std::filesystem::create_directory(PrefsPath());  // opens, but cannot be read
  testing::LogCapture log;
  FilePreferences prefs(PrefsPath());
  EXPECT_THAT(AsideFiles(), SizeIs(1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be read")) << log.Dump();
  prefs.SetInt("level", 1);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(FilePreferences(PrefsPath()).GetInt("level"), 1);
}

TEST_F(FilePreferencesTest, FailedWriteIsLoggedOnceAndRetried) {
  testing::WriteText(_folder / "blocker", "a file where the folder should be");
  auto path = _folder / "blocker" / "prefs.json";
  FilePreferences prefs(path);
  prefs.SetInt("level", 1);

  testing::LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(path.string()));

  std::filesystem::remove(_folder / "blocker");
  EXPECT_TRUE(prefs.Save()) << "the change is still pending after a failure";
  EXPECT_EQ(FilePreferences(path).GetInt("level"), 1);
}

}  // namespace
}  // namespace platform
