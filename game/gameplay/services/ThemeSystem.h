#pragma once
// Themes (biomes): each covers a range of level numbers and carries its look: the main
// menu's backdrop, the biome menu's pictures, the loading curtain's colours, tile and
// fruit, and the theme's decorations, wall and terrain pieces. ThemeSystem holds the list
// and answers which theme a level belongs to; ThemeUtils turns the player's level into
// progress within the current theme.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}

namespace game {

// The loading curtain's fruit: templates that fall under gravity.
struct FruitSet {
  std::string Theme;  // not read
  std::vector<platform::AssetRef<platform::Template>> Fruits;
  // A template picked uniformly; none when there is none.
  const platform::Template* GetRandomFruit() const;
  static void Describe(platform::serial::Fields<FruitSet>& f);
};

class WallController : public platform::Component {
 public:
  enum class EWallSection { straight = 0, corner = 1, end = 2, intersection = 3, t_intersection = 4 };
  EWallSection _section = EWallSection::straight;
  EWallSection Section() const { return _section; }
  void SetSection(EWallSection section) { _section = section; }
  static void Describe(platform::serial::Fields<WallController>& f);
};
PLATFORM_SERIAL_ENUM_NAMES(WallController::EWallSection, straight, corner, end, intersection, t_intersection)

class TerrainController : public platform::Component {
 public:
  enum class ETerrainSection { middle = 0, border = 1, corner = 2, innerCorner = 3 };
  ETerrainSection _section = ETerrainSection::middle;
  ETerrainSection Section() const { return _section; }
  void SetSection(ETerrainSection section) { _section = section; }
  static void Describe(platform::serial::Fields<TerrainController>& f);
};
PLATFORM_SERIAL_ENUM_NAMES(TerrainController::ETerrainSection, middle, border, corner, innerCorner)

class DecorationController : public platform::Component {
 public:
  std::string _name;
  const std::string& Name() const { return _name; }
  static void Describe(platform::serial::Fields<DecorationController>& f);
};

class FixtureController : public platform::Component {
 public:
  std::string id;
  static void Describe(platform::serial::Fields<FixtureController>& f);
};

struct WallModel {
  platform::AssetRef<platform::Template> StraightTemplate, CornerTemplate, EndTemplate, IntersectionTemplate,
      TIntersectionTemplate;
  static void Describe(platform::serial::Fields<WallModel>& f);
};

struct TerrainModel {
  platform::AssetRef<platform::Template> MiddleTemplate, BorderTemplate, CornerTemplate, InnerCornerTemplate;
  static void Describe(platform::serial::Fields<TerrainModel>& f);
};

struct DecorationModel {
  std::string Name;
  std::string Sprite;
  platform::AssetRef<platform::Template> Template;
  bool LockRotation = false;
  static void Describe(platform::serial::Fields<DecorationModel>& f);
};

struct DecorationDatabase {
  std::vector<DecorationModel> _decorations;
  const std::vector<DecorationModel>& Decorations() const { return _decorations; }
  static void Describe(platform::serial::Fields<DecorationDatabase>& f);
};

struct FixtureModel {
  std::string Id;
  std::string Group;
  std::string Sprite;
  platform::AssetRef<platform::Template> Template;  // carries a FixtureController
  static void Describe(platform::serial::Fields<FixtureModel>& f);
};

struct FixtureDatabase {
  std::vector<FixtureModel> _elements;
  const std::vector<FixtureModel>& Elements() const { return _elements; }
  static void Describe(platform::serial::Fields<FixtureDatabase>& f);
};

struct ThemeAsset {
  std::string Name;
  int MinLevel = 1;
  int MaxLevel = 1;
  platform::AssetRef<platform::Template> MenuTemplate;
  std::string WinMenuIllustration;
  std::string BiomasMenuLockedIllustration;
  std::string BiomasMenuUnlockedIllustration;
  platform::AssetRef<FruitSet> _loadingScreenFruitSet;
  std::string _loadingScreenBackgroundTile;
  platform::Color _loadingScreenBackgroundColor = platform::Color::White();
  platform::Color _loadingScreenForegroundColor = platform::Color::White();
  std::string collectableDatabase;  // asset path, read by the collectables
  platform::AssetRef<DecorationDatabase> decorationDatabase;
  WallModel wall;
  TerrainModel terrain;

  bool Covers(int level) const { return MinLevel <= level && level <= MaxLevel; }
  static void Describe(platform::serial::Fields<ThemeAsset>& f);
};

struct ThemeDatabase {
  std::vector<platform::AssetRef<ThemeAsset>> _themes;
  const std::vector<platform::AssetRef<ThemeAsset>>& Themes() const { return _themes; }
  static void Describe(platform::serial::Fields<ThemeDatabase>& f);
};

class ThemeSystem : public platform::Component {
 public:
  // Used when the object sets no databases.
  static constexpr std::string_view DEFAULT_THEME_DATABASE = "Themes/ThemeDatabase";
  static constexpr std::string_view DEFAULT_FIXTURE_DATABASE = "Themes/FixtureDatabase";

  // The instance; else the first one among the loaded objects; else one on a new object
  // "ThemeSystem".
  static ThemeSystem& Instance();

  platform::AssetRef<ThemeDatabase> _themeDatabase;
  platform::AssetRef<FixtureDatabase> _fixtureDatabase;

  // The first theme covering the level; else the first entry; none without themes.
  const ThemeAsset* GetLevelTheme(int level) const;
  const ThemeAsset* GetCurrentTheme() const;
  const ThemeAsset* GetNextTheme() const;
  const ThemeAsset* GetTheme(std::string_view name) const;
  std::vector<std::string> GetThemeNames() const;
  const std::vector<FixtureModel>& GetFixtures() const;

  static void Describe(platform::serial::Fields<ThemeSystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  bool _claimed = false;
};

// Progress through the current theme of the player's level.
struct ThemeUtils {
  // A theme of a single level counts as complete; 0 without a theme.
  static float GetCurrentThemeCompletionProgress();
  static float GetPreviousLevelThemeCompletionProgress();
  static int GetRelativeCurrentThemeLevel();
  static int GetRelativeCurrentThemeMaxLevel();
};

// Switches between authored floor variants by level number.
class LevelFloorSelector : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> _floorDecoration;
  int _changeEveryLevels = 4;
  static void Describe(platform::serial::Fields<LevelFloorSelector>& f);

 protected:
  void OnCreated() override;
};

// Registers the theme components for content.
void RegisterThemeComponents();

}  // namespace game
