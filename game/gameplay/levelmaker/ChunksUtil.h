#pragma once
// Builds one object of an older level file from its record, out of the level's theme:
// a collectable, a decoration, a wall or terrain piece, a fixture, or a template by path.
#include "game/gameplay/services/ChunkData.h"

namespace platform {
class SceneObject;
class Template;
}  // namespace platform

namespace game {

struct ThemeAsset;

class ChunksUtil {
 public:
  // None for a missing theme part, model or template, or an unknown type. Collectables,
  // and decorations with LockRotation, are placed without rotation, and the record says so.
  static platform::SceneObject* BuildChunkable(const ThemeAsset* theme, ChunkableData& data);
  // The template a record builds from, or none.
  static const platform::Template* TemplateOf(const ThemeAsset* theme, ChunkableData& data);
  static ChunkableData* BuildChunkableData(const platform::SceneObject&) { return nullptr; }
};

}  // namespace game
