/*
 * Finds the scene's theme system afresh for each editor query and turns what it holds into plain
 * lists, optionals or pointers, so a missing theme system or an unknown theme gives an empty
 * answer. The per-theme queries go through GetTheme, and the fixture groups are derived from
 * GetFixtures. Apart from that, a chunk object can shed its colliders as it starts, and one
 * function registers the four component types by name.
 */
#include "game/gameplay/levelmaker/LevelMakerComponents.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/serial/Serial.h"

namespace game {

void Chunkable::Describe(platform::serial::Fields<Chunkable>& f) {
  f("instantLoad", &Chunkable::instantLoad);
  f("disableColliders", &Chunkable::disableColliders);
}

void Chunkable::OnStart() {
  if (!disableColliders) return;
  std::vector<platform::Collider*> colliders;
  for (auto& component : Owner().Components())
    if (auto* c = dynamic_cast<platform::Collider*>(component.get())) colliders.push_back(c);
  // Destroys from the collected list, not from inside the loop over Components(), so the container
  // being walked is not changed by Destroy.
  for (platform::Collider* c : colliders) Owner().GetEngine().Destroy(*c);
}

ThemeSystem* LevelMakerDatabase::FindThemeSystem() const { return Owner().GetEngine().FindObjectOfType<ThemeSystem>(true); }

const ThemeAsset* LevelMakerDatabase::GetLevelTheme(std::string_view levelName) const {
  int level = 0;
  const char* end = levelName.data() + levelName.size();
  // The whole text must be digits, with an optional minus: "12" parses to its end, while "x1" and
  // "1a" stop early and give none. Empty text needs its own test, because there from_chars also
  // stops at end and would pass as level 0.
  if (levelName.empty() || std::from_chars(levelName.data(), end, level).ptr != end) return nullptr;
  const ThemeSystem* themes = FindThemeSystem();
  return themes ? themes->GetLevelTheme(level) : nullptr;
}

std::vector<std::string> LevelMakerDatabase::GetThemeNames() const {
  const ThemeSystem* themes = FindThemeSystem();
  return themes ? themes->GetThemeNames() : std::vector<std::string>{};
}

const ThemeAsset* LevelMakerDatabase::GetTheme(std::string_view theme) const {
  const ThemeSystem* themes = FindThemeSystem();
  return themes ? themes->GetTheme(theme) : nullptr;
}

std::vector<CollectableModel> LevelMakerDatabase::GetThemeCollectables(std::string_view theme) const {
  const ThemeAsset* t = GetTheme(theme);
  if (!t || t->collectableDatabase.empty()) return {};
  // The theme holds just a path to its collectables, so they are loaded here; a failed load gives
  // the same empty list as a theme without a path.
  auto db = platform::Resources::Load<CollectableDatabase>(t->collectableDatabase);
  return db ? db->Collectables() : std::vector<CollectableModel>{};
}

std::vector<DecorationModel> LevelMakerDatabase::GetThemeDecorations(std::string_view theme) const {
  const ThemeAsset* t = GetTheme(theme);
  return t && t->decorationDatabase ? t->decorationDatabase->Decorations() : std::vector<DecorationModel>{};
}

std::vector<FixtureModel> LevelMakerDatabase::GetFixtures() const {
  const ThemeSystem* themes = FindThemeSystem();
  return themes ? themes->GetFixtures() : std::vector<FixtureModel>{};
}

std::vector<std::string> LevelMakerDatabase::GetFixtureGroups() const {
  std::vector<std::string> groups;
  // Groups "a", "b", "", "a" give "a", "b": the search through the result drops repeats and keeps
  // the order.
  for (const FixtureModel& f : GetFixtures())
    if (!f.Group.empty() && std::find(groups.begin(), groups.end(), f.Group) == groups.end()) groups.push_back(f.Group);
  return groups;
}

std::optional<WallModel> LevelMakerDatabase::GetThemeWall(std::string_view theme) const {
  const ThemeAsset* t = GetTheme(theme);
  // Empty means the theme was not found; a found theme gives a copy of its wall, whatever that
  // holds.
  return t ? std::optional<WallModel>(t->wall) : std::nullopt;
}

std::optional<TerrainModel> LevelMakerDatabase::GetThemeTerrain(std::string_view theme) const {
  const ThemeAsset* t = GetTheme(theme);
  return t ? std::optional<TerrainModel>(t->terrain) : std::nullopt;
}

void RegisterLevelMakerComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<LevelMaker>("LevelMaker");
  ComponentRegistry::Register<ChunkBuilder>("ChunkBuilder");
  ComponentRegistry::Register<Chunkable>("Chunkable");
  ComponentRegistry::Register<LevelMakerDatabase>("LevelMakerDatabase");
}

}  // namespace game
