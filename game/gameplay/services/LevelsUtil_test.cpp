/*
 * Exercises level loading from compressed bytes up to the difficulty and the music track that
 * follow from them. Tests that need files of their own write compressed JSON as Levels/<name>/data
 * in a temporary directory and point the shared resource root at it. The root outlives a test, so
 * those tests set it back to SNAKE_TEST_ASSETS before they delete their directory.
 */
#include "game/gameplay/services/LevelsUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/gameplay/shell/GameSystem.h"
#include "platform/core/Random.h"
#include "platform/engine/Resources.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

TEST(LevelsUtil, CompressionRoundTripsAndRefusesDamagedStreams) {
  // The empty text must come back as a result that holds an empty string, which keeps it distinct
  // from a failed decompression. The long run of one letter packs very small, so its output far
  // outgrows its input.
  for (std::string text : {std::string(), std::string("{\"levelModel\":{}}"), std::string(100000, 'x')}) {
    auto back = CompressionUtils::Decompress(CompressionUtils::Compress(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
  }
  auto packed = CompressionUtils::Compress("some level");
  // Half a stream has lost its end, so a decoder that handed back whatever it had unpacked so far
  // would fail here.
  packed.resize(packed.size() / 2);
  EXPECT_FALSE(CompressionUtils::Decompress(packed));
}

TEST(LevelsUtil, DifficultyComesFromTheOlderFileAndPicksTheMusic) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that happen at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("snake-legacy-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Levels" / "3");
  auto bytes = CompressionUtils::Compress(R"({"levelModel": {"Name": "3", "difficulty": 2}, "chunks": []})");
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // first read of the file.
  std::ofstream(dir / "Levels" / "3" / "data", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                       static_cast<std::streamsize>(bytes.size()));
  platform::Resources::SetRoot(dir);
  EXPECT_EQ(LevelsUtil::GetLevelDifficulty("3"), 2);
  EXPECT_EQ(LevelsUtil::GetLevelDifficulty("4"), 0);  // no file
  EXPECT_EQ(GameSystem::LevelMusic(3), "music_gameplay_hard");
  // None of these levels has a file here, so the difficulty is 0 and the number alone picks the
  // track. Level 7 gets snake_gameplay_1 here, but the hard track with the authored files, where
  // its difficulty is 2.
  const std::pair<int, const char*> normal[] = {{1, "menu_music_snake"}, {2, "menu_music_snake"},
                                                 {4, "snake_gameplay_1"}, {7, "snake_gameplay_1"},
                                                 {8, "snake_gameplay_2"}, {9, "snake_gameplay_2"}};
  for (auto [level, music] : normal) EXPECT_EQ(GameSystem::LevelMusic(level), music) << level;
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  fs::remove_all(dir);
}

TEST(LevelsUtil, TheAuthoredFilesGiveEachLevelItsMusic) {
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  const std::pair<int, const char*> music[] = {
      {1, "menu_music_snake"}, {2, "menu_music_snake"}, {3, "menu_music_snake"}, {4, "snake_gameplay_1"},
      {5, "snake_gameplay_1"}, {6, "snake_gameplay_1"}, {7, "music_gameplay_hard"}, {8, "snake_gameplay_2"},
      {9, "snake_gameplay_2"}};
  for (auto [level, track] : music) {
    auto data = LevelsUtil::LoadLevelData(std::to_string(level));
    ASSERT_TRUE(data) << level;
    EXPECT_EQ(data->levelModel.Name, std::to_string(level));
    EXPECT_FALSE(data->chunks.empty());
    EXPECT_EQ(GameSystem::LevelMusic(level), track) << level;
  }
  EXPECT_EQ(LevelsUtil::GetLevelDifficulty("7"), 2);
  // From level 10 on, one of the files 20 to 30 is drawn each time: some are hard.
  platform::Random::Seed(7);
  std::set<std::string> drawn;
  std::set<std::string_view> tracks;
  // With even draws, the chance that 200 of them miss a given one of the 11 files is (10/11)^200,
  // about 5 in a billion; the fixed seed makes the outcome repeatable as well.
  for (int i = 0; i < 200; ++i) {
    auto data = LevelsUtil::LoadLevelData("10");
    ASSERT_TRUE(data);
    drawn.insert(data->levelModel.Name);
    tracks.insert(GameSystem::LevelMusic(10));
  }
  EXPECT_EQ(drawn.size(), 11u);
  // The set sorts names as text, which matches number order because the names all have two digits.
  EXPECT_EQ(*drawn.begin(), "20");
  EXPECT_EQ(*drawn.rbegin(), "30");
  EXPECT_EQ(tracks, (std::set<std::string_view>{"snake_gameplay_2", "music_gameplay_hard"}));
}

TEST(LevelsUtil, ADamagedFileReadsAsDifficultyZeroWithAnError) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("snake-damaged-" + std::to_string(::getpid()));
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(dir / "Levels" / name);
    std::ofstream(dir / "Levels" / name / "data", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  // The difficulty itself is readable, so a loader that kept the fields read before the error
  // would answer 2, not 0.
  auto hard = CompressionUtils::Compress(R"({"levelModel": {"difficulty": 2, "objectives": 7}})");
  write("1", hard);                                                     // a record of the wrong shape
  write("2", CompressionUtils::Compress(R"({"levelModel": {"difficulty": 2)"));  // cut-off JSON
  // A gzip stream ends in an 8-byte trailer, so losing 6 bytes leaves the packed data whole and
  // cuts just the trailer. This must come after file 1 is written from the same bytes.
  hard.resize(hard.size() - 6);
  write("3", hard);                                // cut-off gzip
  write("4", std::vector<uint8_t>{'n', 'o', 'p'});  // not gzip at all
  platform::Resources::SetRoot(dir);
  for (const char* name : {"1", "2", "3", "4"}) {
    // A new capture for each name starts the count at zero, so one file's error cannot make up for
    // another's silence.
    platform::testing::LogCapture log;
    EXPECT_EQ(LevelsUtil::GetLevelDifficulty(name), 0) << name;
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << name;
  }
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game
