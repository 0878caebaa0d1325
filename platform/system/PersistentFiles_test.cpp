/*
 * Exercises PersistentFiles on a real temporary folder, with links that lead out of the data
 * folder and one that stays inside it. The accepted paths are written and read back, to show where
 * the bytes land. The refused ones are tried with each path-taking method, and the outside folder
 * is then checked for changes. Log captures tell expected silence from expected errors.
 */
#include "platform/system/PersistentFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// The data folder sits next to an "outside" folder holding a file that no path given
// to the data folder may reach.
class PersistentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Root());
    std::filesystem::create_directories(_folder / "outside");
    testing::WriteText(_folder / "outside" / "secret.txt", "outside content");
    std::filesystem::create_directory_symlink(_folder / "outside", Root() / "link-out");
    std::filesystem::create_symlink(_folder / "outside" / "secret.txt", Root() / "file-link");
    std::filesystem::create_directories(Root() / "inner");
    // A relative link target is resolved from the folder holding the link, so this leads to
    // "inner" within the data folder.
    std::filesystem::create_directory_symlink("inner", Root() / "link-in");
  }
  std::filesystem::path Root() const { return _folder / "data"; }

  testing::TempFolder _folder;
  // Declared after _folder because it is built from it. The data folder does not exist yet at this
  // point, as SetUp runs after the members are built; the constructor needs only the path.
  PersistentFiles _files{_folder / "data"};
};

TEST_F(PersistentFilesTest, WriteReadAndDeleteInSubfolders) {
  testing::LogCapture log;
  ASSERT_TRUE(_files.WriteAllText("saves/slot1/game.json", R"({"a":1})"));
  EXPECT_EQ(*_files.FullPath("saves/slot1/game.json"), Root() / "saves" / "slot1" / "game.json");
  EXPECT_TRUE(_files.Exists("saves/slot1/game.json"));
  EXPECT_EQ(_files.ReadAllText("saves/slot1/game.json"), R"({"a":1})");

  ASSERT_TRUE(_files.WriteAllText("saves/slot1/game.json", "second"));
  EXPECT_EQ(_files.ReadAllText("saves/slot1/game.json"), "second");
  EXPECT_THAT(_folder.Entries(Root() / "saves" / "slot1"), ElementsAre("game.json")) << "no temporary left";

  const std::vector<std::uint8_t> bytes{0, 1, 0xff, 0, 0x7f};
  ASSERT_TRUE(_files.WriteAllBytes("blob.bin", bytes));
  EXPECT_EQ(_files.ReadAllBytes("blob.bin"), bytes);
  ASSERT_TRUE(_files.WriteAllBytes("empty.bin", {}));
  // An empty file answers an optional that holds an empty vector, which differs from the nullopt
  // of a missing file.
  EXPECT_EQ(_files.ReadAllBytes("empty.bin"), std::vector<std::uint8_t>{});

  EXPECT_TRUE(_files.Delete("saves/slot1/game.json"));
  EXPECT_FALSE(_files.Exists("saves/slot1/game.json"));
  EXPECT_EQ(_files.ReadAllText("saves/slot1/game.json"), std::nullopt);
  EXPECT_TRUE(_files.Delete("saves/slot1/game.json")) << "already gone";
  EXPECT_EQ(log.Lines().size(), 0u) << "a missing file is not an error: " << log.Dump();

  EXPECT_FALSE(_files.Delete("saves")) << "folders are not deleted";
  EXPECT_TRUE(std::filesystem::is_directory(Root() / "saves"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(PersistentFilesTest, UnreadableFileIsLogged) {
  testing::LogCapture log;
  // "inner" is a folder: its path is accepted, but reading it as a file fails, and unlike a
  // missing file that must be logged.
  EXPECT_EQ(_files.ReadAllText("inner"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, (Root() / "inner").string())) << log.Dump();
}

TEST_F(PersistentFilesTest, PathsThatStayInsideAreResolvedLexically) {
  struct Case {
    const char* relative;
    const char* resolved;
  };
  // "..hidden" and "..." are ordinary names, since only a segment that is exactly "." or ".." is
  // special. In "link-out/../i.txt" the text cancels "link-out" before the file system sees it;
  // following the link first would end up beside the data folder instead.
  const Case cases[] = {
      {"a/../b.txt", "b.txt"},   {"./c.txt", "c.txt"},           {"d//e.txt", "d/e.txt"},
      {"..hidden", "..hidden"},  {"...", "..."},                 {"f/./g/", "f/g"},
      {"link-in/h.txt", "link-in/h.txt"},                        {"link-out/../i.txt", "i.txt"},
  };
  testing::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    auto full = _files.FullPath(c.relative);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(*full, Root() / c.resolved);
    // Each file holds its own relative path, so reading it back by the resolved name shows that
    // this very write arrived there.
    EXPECT_TRUE(_files.WriteAllText(c.relative, c.relative));
    EXPECT_EQ(testing::ReadText(Root() / c.resolved), c.relative);
  }
  // The write through "link-in" must have reached the real folder behind the link.
  EXPECT_EQ(testing::ReadText(Root() / "inner" / "h.txt"), "link-in/h.txt");
  EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

TEST_F(PersistentFilesTest, PathsThatLeaveTheFolderAreRefused) {
  // The case with the NUL passes its length, 28, because a string built from the bare literal
  // would end after "ok". "." and "a/.." stay inside but name the folder itself.
  const std::string cases[] = {
      "",
      "/etc/passwd",
      (_folder / "outside" / "secret.txt").string(),
      "..",
      "../outside/secret.txt",
      "a/../../outside/secret.txt",
      "./../outside/secret.txt",
      "a/b/../../../outside/secret.txt",
      "..\\outside\\secret.txt",
      std::string("ok\0/../../outside/secret.txt", 28),
      "link-out/secret.txt",
      "link-out/new.txt",
      "file-link",
      ".",
      "a/..",
      "../\nforged log line",
  };
  for (const auto& relative : cases) {
    SCOPED_TRACE(::testing::PrintToString(relative));
    // A fresh capture for each path keeps the count below to this path alone.
    testing::LogCapture log;
    EXPECT_EQ(_files.FullPath(relative), std::nullopt);
    EXPECT_FALSE(_files.Exists(relative));
    EXPECT_EQ(_files.ReadAllText(relative), std::nullopt);
    EXPECT_EQ(_files.ReadAllBytes(relative), std::nullopt);
    EXPECT_FALSE(_files.WriteAllText(relative, "overwritten"));
    EXPECT_FALSE(_files.Delete(relative));
    // Six calls, one error each: WriteAllText hands over to WriteAllBytes, so its path is still
    // checked and logged just once.
    EXPECT_EQ(log.Count(LogLevel::Error), 6u) << log.Dump();
    // The last case holds a line break, which must not reach the log as one.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  }
  EXPECT_EQ(testing::ReadText(_folder / "outside" / "secret.txt"), "outside content");
  // "link-out/new.txt" named a file that did not exist, so a write that slipped through would show
  // up here as a new entry.
  EXPECT_THAT(_folder.Entries(_folder / "outside"), ElementsAre("secret.txt"));
  EXPECT_THAT(_folder.Entries(), ElementsAre("data", "outside"));
}

}  // namespace
}  // namespace platform
