#pragma once
// The level-editing scene's parts: markers for the maker's objects, the chunk object that
// may drop its colliders, and the queries the editor lists themes and pieces with.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

class LevelMaker : public platform::Component {};
class ChunkBuilder : public platform::Component {};

class Chunkable : public platform::Component {
 public:
  bool instantLoad = false;  // not read
  bool disableColliders = false;
  static void Describe(platform::serial::Fields<Chunkable>& f);

 protected:
  void OnStart() override;
};

class LevelMakerDatabase : public platform::Component {
 public:
  // None when the name is not a whole number or there is no theme system.
  const ThemeAsset* GetLevelTheme(std::string_view levelName) const;
  std::vector<std::string> GetThemeNames() const;
  const ThemeAsset* GetTheme(std::string_view theme) const;
  std::vector<CollectableModel> GetThemeCollectables(std::string_view theme) const;
  std::vector<DecorationModel> GetThemeDecorations(std::string_view theme) const;
  std::vector<FixtureModel> GetFixtures() const;
  // The distinct non-empty groups, in first-seen order.
  std::vector<std::string> GetFixtureGroups() const;
  std::optional<WallModel> GetThemeWall(std::string_view theme) const;
  std::optional<TerrainModel> GetThemeTerrain(std::string_view theme) const;

 private:
  ThemeSystem* FindThemeSystem() const;
};

void RegisterLevelMakerComponents();

}  // namespace game
