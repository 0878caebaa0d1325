#pragma once
// The content of an older level file laid out in square chunks: each chunk's cell and
// objects, and the record of one object to build (what, where, how turned and scaled).
#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"

namespace game {

struct ChunkableData {
  static constexpr std::string_view CHUNKABLE_TEMPLATE = "prefab";
  static constexpr std::string_view CHUNKABLE_COLLECTABLE = "collectable";
  static constexpr std::string_view CHUNKABLE_DECORATION = "decoration";
  static constexpr std::string_view CHUNKABLE_WALL = "wall";
  static constexpr std::string_view CHUNKABLE_TERRAIN = "terrain";
  static constexpr std::string_view CHUNKABLE_FIXTURE = "fixture";

  std::string type;
  std::string id;
  std::string extraData;  // walls and terrain: a JSON object whose "section" names the piece
  platform::Vec3 position{0};
  platform::Quat rotation{1, 0, 0, 0};
  platform::Vec3 scale{1};
  static void Describe(platform::serial::Fields<ChunkableData>& f);
};

// A chunk's cell: it covers x to x + 1 chunk widths along X and y to y + 1 along Z.
struct ChunkCell {
  int x = 0;
  int y = 0;
  auto operator<=>(const ChunkCell&) const = default;
  static void Describe(platform::serial::Fields<ChunkCell>& f);
};

struct ChunkData {
  ChunkCell coordinates;
  std::vector<ChunkableData> objects;
  static void Describe(platform::serial::Fields<ChunkData>& f);
};

}  // namespace game
