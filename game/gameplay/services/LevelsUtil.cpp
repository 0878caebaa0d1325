/*
 * Reads level files that hold gzip-compressed text. LoadLevelData settles which level a name
 * stands for and loads its bytes, DeserializeLevel unpacks and parses them, and GetLevelDifficulty
 * takes one number from the result. A failure at any of these steps comes back as an empty
 * optional, which the difficulty turns into 0.
 */
#include "game/gameplay/services/LevelsUtil.h"

#include <zlib.h>

#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"

namespace game {

void ChunkableData::Describe(platform::serial::Fields<ChunkableData>& f) {
  f("type", &ChunkableData::type);
  f("id", &ChunkableData::id);
  f("extraData", &ChunkableData::extraData);
  f("position", &ChunkableData::position);
  f("rotation", &ChunkableData::rotation);
  f("scale", &ChunkableData::scale);
}

void ChunkCell::Describe(platform::serial::Fields<ChunkCell>& f) {
  f("x", &ChunkCell::x);
  f("y", &ChunkCell::y);
}

void ChunkData::Describe(platform::serial::Fields<ChunkData>& f) {
  f("coordinates", &ChunkData::coordinates);
  f("objects", &ChunkData::objects);
}

// The strings are the keys looked up in the level text, so changing one stops existing files from
// filling that field.
void LevelData::Describe(platform::serial::Fields<LevelData>& f) {
  f("levelModel", &LevelData::levelModel);
  f("chunks", &LevelData::chunks);
  f("instantObjects", &LevelData::instantObjects);
}

std::vector<uint8_t> CompressionUtils::Compress(std::string_view content) {
  z_stream zs{};
  // 15 + 16: a gzip wrapper rather than a raw zlib one.
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives an upper limit for the compressed size, so a single deflate call with
  // Z_FINISH has room for everything; the vector is then cut to the bytes written.
  std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(content.size())) + 32);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  zs.avail_in = static_cast<uInt>(content.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::optional<std::string> CompressionUtils::Decompress(const std::vector<uint8_t>& compressed) {
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return std::nullopt;
  zs.next_in = const_cast<Bytef*>(compressed.data());
  zs.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char buffer[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof buffer;
    rc = inflate(&zs, Z_NO_FLUSH);
    // Appended before rc is looked at, since the call that returns Z_STREAM_END may deliver the
    // last bytes too. An output of 40000 bytes arrives as 16384, 16384 and 7232.
    out.append(buffer, sizeof buffer - zs.avail_out);
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // truncated
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<LevelData> LevelsUtil::LoadLevelData(std::string levelName) {
  int number = 0;
  auto [ptr, ec] = std::from_chars(levelName.data(), levelName.data() + levelName.size(), number);
  // The whole name must be a number: "12" is replaced, while "9", "12a" and a number too large for
  // int keep their name.
  if (ec == std::errc() && ptr == levelName.data() + levelName.size() && number > MAX_LEVEL_ORDER &&
      !IgnoreEndgameRandomization)
    levelName = std::to_string(platform::Random::Meta().Range(ENDGAME_RANDOM_LEVEL_MIN, ENDGAME_RANDOM_LEVEL_MAX + 1));
  auto bytes = platform::Resources::LoadBytes(std::string(LEVELS_FOLDER) + "/" + levelName + "/data");
  // A missing file gives none without a log entry here, unlike a damaged one.
  if (!bytes) return std::nullopt;
  return DeserializeLevel(*bytes);
}

std::optional<LevelData> LevelsUtil::DeserializeLevel(const std::vector<uint8_t>& data) {
  auto text = CompressionUtils::Decompress(data);
  if (!text) {
    platform::Log::Error("LevelsUtil: a level file is not a gzip stream");
    return std::nullopt;
  }
  LevelData level;
  platform::serial::Result r = platform::serial::PopulateText(level, *text);
  // A half-read record could carry any difficulty: a damaged file counts as no file.
  if (!r.ok()) {
    platform::Log::Error("LevelsUtil: a level file could not be read: " + r.error());
    return std::nullopt;
  }
  return level;
}

int LevelsUtil::GetLevelDifficulty(const std::string& levelName) {
  // This unpacks and parses the entire level, chunks included, on each call. For a replaced name
  // the difficulty is that of the level drawn in this call, which a separate load need not match.
  auto level = LoadLevelData(levelName);
  return level ? level->levelModel.difficulty : 0;
}

}  // namespace game
