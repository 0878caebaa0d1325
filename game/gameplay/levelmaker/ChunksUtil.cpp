/*
 * Makes a scene object from one level record. The record's type decides where its template is
 * looked up: by path, among the fixtures, or in the theme's collectables, decorations, wall or
 * terrain. The lookup may also overwrite the record's rotation, so it has to run before the object
 * is placed.
 */
#include "game/gameplay/levelmaker/ChunksUtil.h"

#include <charconv>
#include <memory>
#include <string>

#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {
// The piece's section named by the member "section" of the record's extra data.
std::string SectionOf(const ChunkableData& data) {
  // Extra data that does not parse, or has no text under "section", names no section, and the
  // callers then use their default piece.
  platform::serial::Json extra;
  if (!platform::serial::ParseText(data.extraData, extra).ok()) return {};
  const platform::serial::Json* section = platform::serial::FindMember(extra, "section");
  return section && section->is_string() ? section->get<std::string>() : std::string();
}

// Prefers the template the reference already holds and loads by path only without one; with
// neither, the result is null.
const platform::Template* Loaded(const platform::AssetRef<platform::Template>& ref) {
  if (ref) return ref.Get();
  if (ref.path.empty()) return nullptr;
  return platform::Resources::LoadTemplate(ref.path).get();
}
}  // namespace

// Returns null for an unknown type or id. Templates and fixtures are handled before the theme
// check because they need no theme; the other types yield nothing without one.
const platform::Template* ChunksUtil::TemplateOf(const ThemeAsset* theme, ChunkableData& data) {
  const std::string_view type = data.type;
  if (type == ChunkableData::CHUNKABLE_TEMPLATE) return platform::Resources::LoadTemplate(data.id).get();
  if (type == ChunkableData::CHUNKABLE_FIXTURE) {
    for (const FixtureModel& f : ThemeSystem::Instance().GetFixtures())
      if (f.Id == data.id) return Loaded(f.Template);
    return nullptr;
  }
  if (!theme) return nullptr;
  if (type == ChunkableData::CHUNKABLE_COLLECTABLE) {
    int id = 0;
    const char* end = data.id.data() + data.id.size();
    // The number must take up the whole id: "12" is accepted, while "12a" stops at the letter and
    // finds nothing.
    if (std::from_chars(data.id.data(), end, id).ptr != end || theme->collectableDatabase.empty()) return nullptr;
    auto db = platform::Resources::Load<CollectableDatabase>(theme->collectableDatabase);
    if (!db) return nullptr;
    for (const CollectableModel& m : db->Collectables()) {
      if (m.Id != id) continue;
      // Collectables drop the rotation stored in the record and take this fixed one; the caller's
      // record is changed.
      data.rotation = platform::Quat(1, 0, 0, 0);
      return platform::Resources::LoadTemplate(m._objectTemplate).get();
    }
    return nullptr;
  }
  if (type == ChunkableData::CHUNKABLE_DECORATION) {
    const DecorationDatabase* db = theme->decorationDatabase.Get();
    if (!db) return nullptr;
    for (const DecorationModel& d : db->Decorations()) {
      if (d.Name != data.id) continue;
      // Only a decoration that locks its rotation loses the record's; the others keep it.
      if (d.LockRotation) data.rotation = platform::Quat(1, 0, 0, 0);
      return Loaded(d.Template);
    }
    return nullptr;
  }
  if (type == ChunkableData::CHUNKABLE_WALL) {
    using S = WallController::EWallSection;
    // A wall whose section is absent or unknown is built as a straight piece, while {"section":
    // "corner"} selects the corner template.
    const S section = platform::serial::EnumFromName<S>(SectionOf(data)).value_or(S::straight);
    const WallModel& w = theme->wall;
    switch (section) {
      case S::straight: return Loaded(w.StraightTemplate);
      case S::corner: return Loaded(w.CornerTemplate);
      case S::end: return Loaded(w.EndTemplate);
      case S::intersection: return Loaded(w.IntersectionTemplate);
      case S::t_intersection: return Loaded(w.TIntersectionTemplate);
    }
    return nullptr;
  }
  if (type == ChunkableData::CHUNKABLE_TERRAIN) {
    using S = TerrainController::ETerrainSection;
    // Terrain works the same way, with the middle piece as its default.
    const S section = platform::serial::EnumFromName<S>(SectionOf(data)).value_or(S::middle);
    const TerrainModel& t = theme->terrain;
    switch (section) {
      case S::middle: return Loaded(t.MiddleTemplate);
      case S::border: return Loaded(t.BorderTemplate);
      case S::corner: return Loaded(t.CornerTemplate);
      case S::innerCorner: return Loaded(t.InnerCornerTemplate);
    }
  }
  return nullptr;
}

platform::SceneObject* ChunksUtil::BuildChunkable(const ThemeAsset* theme, ChunkableData& data) {
  // Must come before the rotation is read below, since the lookup may replace it. Without a
  // template nothing is created and the caller gets null.
  const platform::Template* t = TemplateOf(theme, data);
  if (!t) return nullptr;
  platform::SceneObject* o = platform::Instantiate(*t, data.position, data.rotation);
  // The scale is not part of the instantiate call, so it is set on the new object afterwards.
  if (o) o->GetTransform().SetLocalScale(data.scale);
  return o;
}

}  // namespace game
