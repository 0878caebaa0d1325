#pragma once
// The older, gzip-compressed form of every level ("Levels/<name>/data"). The running game
// reads only one thing from it: the level's difficulty, which picks the hard music.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelModel.h"
#include "game/gameplay/services/ChunkData.h"

namespace game {

struct LevelData {
  LevelModel levelModel;
  // The chunked content is read only by the level maker tools.
  std::vector<ChunkData> chunks;
  std::vector<ChunkableData> instantObjects;
  static void Describe(platform::serial::Fields<LevelData>& f);
};

class CompressionUtils {
 public:
  static std::vector<uint8_t> Compress(std::string_view content);
  // None when the bytes are not a whole gzip stream.
  static std::optional<std::string> Decompress(const std::vector<uint8_t>& compressed);
};

class LevelsUtil {
 public:
  static constexpr std::string_view LEVELS_FOLDER = "Levels";
  static constexpr int MAX_LEVEL_ORDER = 9;
  static constexpr int ENDGAME_RANDOM_LEVEL_MIN = 20;
  static constexpr int ENDGAME_RANDOM_LEVEL_MAX = 30;
  static inline bool IgnoreEndgameRandomization = false;

  // Names above 9 are replaced by a random one from 20 to 30, drawn on every call.
  static std::optional<LevelData> LoadLevelData(std::string levelName);
  // None, with a logged error, when the bytes are not gzip or the text not a level record.
  static std::optional<LevelData> DeserializeLevel(const std::vector<uint8_t>& data);
  // 0 without a file or a record, and for a damaged file.
  static int GetLevelDifficulty(const std::string& levelName);
  static void SaveLevelData(const LevelData&) {}
};

}  // namespace game
