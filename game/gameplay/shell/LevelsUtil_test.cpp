/*
 * Checks that level text survives compression and that a difficulty read from a compressed level
 * file decides the level's music. The second test builds its own resource folder and points the
 * shared resource root at it for the duration.
 */
#include "game/gameplay/shell/LevelsUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/Resources.h"

namespace game {
namespace {

TEST(LevelsUtil, CompressionRoundTripsAndRefusesDamagedStreams) {
  // Covers the empty text, a short one, and a repetitive one that unpacks to far more than its
  // packed size.
  for (std::string text : {std::string(), std::string("{\"levelModel\":{}}"), std::string(100000, 'x')}) {
    auto back = CompressionUtils::Decompress(CompressionUtils::Compress(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
  }
  auto packed = CompressionUtils::Compress("some level");
  // A stream cut in half must be refused as a whole, not returned as partial text.
  packed.resize(packed.size() / 2);
  EXPECT_FALSE(CompressionUtils::Decompress(packed));
}

TEST(LevelsUtil, DifficultyComesFromTheOlderFileAndPicksTheMusic) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("snake-legacy-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Levels" / "3");
  auto bytes = CompressionUtils::Compress(R"({"levelModel": {"Name": "3", "difficulty": 2}, "chunks": []})");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the lookups below read it.
  std::ofstream(dir / "Levels" / "3" / "data", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                       static_cast<std::streamsize>(bytes.size()));
  platform::Resources::SetRoot(dir);
  EXPECT_EQ(LevelsUtil::GetLevelDifficulty("3"), 2);
  EXPECT_EQ(LevelsUtil::GetLevelDifficulty("4"), 0);  // no file
  EXPECT_EQ(GameSystem::LevelMusic(3), "music_gameplay_hard");
  // Only level 3 has a file here; these levels fall back to difficulty 0, and their number alone
  // picks the track.
  const std::pair<int, const char*> normal[] = {{1, "menu_music_snake"}, {2, "menu_music_snake"},
                                                 {4, "snake_gameplay_1"}, {7, "snake_gameplay_1"},
                                                 {8, "snake_gameplay_2"}, {9, "snake_gameplay_2"}};
  for (auto [level, music] : normal) EXPECT_EQ(GameSystem::LevelMusic(level), music) << level;
  // The root outlives this test, so it goes back to the test assets before the folder is removed.
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game
