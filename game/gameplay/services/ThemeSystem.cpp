/*
 * Chooses the theme that fits the player's level and derives theme progress and the level's floor
 * from it or from the level itself. ThemeSystem holds the theme and fixture databases, loading
 * default ones where none are authored, and its getters search them on each call without caching a
 * result. ThemeUtils asks it for the current theme and places the player's level within that
 * theme's range. LevelFloorSelector works from the level alone, and the Describe functions tie the
 * data fields to their serialized names.
 */
#include "game/gameplay/services/ThemeSystem.h"

#include <algorithm>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {
int PlayerLevel() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  // Without a record service, the level is the one a default-constructed PlayerModel starts with.
  return records ? records->Record().CurrentLevel : PlayerModel().CurrentLevel;
}
}  // namespace

const platform::Template* FruitSet::GetRandomFruit() const {
  // An empty set has nothing to draw from, so callers must be ready for null.
  if (Fruits.empty()) return nullptr;
  return Fruits[static_cast<size_t>(platform::Random::Effects().Range(0, static_cast<int>(Fruits.size())))].Get();
}

void FruitSet::Describe(platform::serial::Fields<FruitSet>& f) {
  f("Theme", &FruitSet::Theme);
  f("Fruits", &FruitSet::Fruits);
}
void WallController::Describe(platform::serial::Fields<WallController>& f) { f("_section", &WallController::_section); }
void TerrainController::Describe(platform::serial::Fields<TerrainController>& f) {
  f("_section", &TerrainController::_section);
}
void DecorationController::Describe(platform::serial::Fields<DecorationController>& f) {
  f("_name", &DecorationController::_name);
}
// The key here is "id" in lower case, while FixtureModel uses "Id"; the two spellings belong to
// different types and should not be merged without changing the content.
void FixtureController::Describe(platform::serial::Fields<FixtureController>& f) { f("id", &FixtureController::id); }

void WallModel::Describe(platform::serial::Fields<WallModel>& f) {
  f("StraightTemplate", &WallModel::StraightTemplate);
  f("CornerTemplate", &WallModel::CornerTemplate);
  f("EndTemplate", &WallModel::EndTemplate);
  f("IntersectionTemplate", &WallModel::IntersectionTemplate);
  f("TIntersectionTemplate", &WallModel::TIntersectionTemplate);
}
void TerrainModel::Describe(platform::serial::Fields<TerrainModel>& f) {
  f("MiddleTemplate", &TerrainModel::MiddleTemplate);
  f("BorderTemplate", &TerrainModel::BorderTemplate);
  f("CornerTemplate", &TerrainModel::CornerTemplate);
  f("InnerCornerTemplate", &TerrainModel::InnerCornerTemplate);
}
void DecorationModel::Describe(platform::serial::Fields<DecorationModel>& f) {
  f("Name", &DecorationModel::Name);
  f("Sprite", &DecorationModel::Sprite);
  f("Template", &DecorationModel::Template);
  f("LockRotation", &DecorationModel::LockRotation);
}
void DecorationDatabase::Describe(platform::serial::Fields<DecorationDatabase>& f) {
  f("_decorations", &DecorationDatabase::_decorations);
}
void FixtureModel::Describe(platform::serial::Fields<FixtureModel>& f) {
  f("Id", &FixtureModel::Id);
  f("Group", &FixtureModel::Group);
  f("Sprite", &FixtureModel::Sprite);
  f("Template", &FixtureModel::Template);
}
void FixtureDatabase::Describe(platform::serial::Fields<FixtureDatabase>& f) { f("_elements", &FixtureDatabase::_elements); }
void ThemeAsset::Describe(platform::serial::Fields<ThemeAsset>& f) {
  f("Name", &ThemeAsset::Name);
  // The level bounds are inclusive: the ThemeUtils functions count both MinLevel and MaxLevel as
  // levels of the theme. GetNextTheme looks at MinLevel alone.
  f("MinLevel", &ThemeAsset::MinLevel);
  f("MaxLevel", &ThemeAsset::MaxLevel);
  f("MenuTemplate", &ThemeAsset::MenuTemplate);
  f("WinMenuIllustration", &ThemeAsset::WinMenuIllustration);
  f("BiomasMenuLockedIllustration", &ThemeAsset::BiomasMenuLockedIllustration);
  f("BiomasMenuUnlockedIllustration", &ThemeAsset::BiomasMenuUnlockedIllustration);
  f("_loadingScreenFruitSet", &ThemeAsset::_loadingScreenFruitSet);
  f("_loadingScreenBackgroundTile", &ThemeAsset::_loadingScreenBackgroundTile);
  f("_loadingScreenBackgroundColor", &ThemeAsset::_loadingScreenBackgroundColor);
  f("_loadingScreenForegroundColor", &ThemeAsset::_loadingScreenForegroundColor);
  f("collectableDatabase", &ThemeAsset::collectableDatabase);
  f("decorationDatabase", &ThemeAsset::decorationDatabase);
  f("wall", &ThemeAsset::wall);
  f("terrain", &ThemeAsset::terrain);
}
void ThemeDatabase::Describe(platform::serial::Fields<ThemeDatabase>& f) { f("_themes", &ThemeDatabase::_themes); }
void ThemeSystem::Describe(platform::serial::Fields<ThemeSystem>& f) {
  f("_themeDatabase", &ThemeSystem::_themeDatabase);
  f("_fixtureDatabase", &ThemeSystem::_fixtureDatabase);
}

// ---- the system ----

ThemeSystem& ThemeSystem::Instance() {
  // Tries the claimed instance, then one that exists in the engine but is not the claimed one, and
  // only then creates an object. The caller therefore gets a reference and needs no null check,
  // but a call may add an object to the engine.
  if (ThemeSystem* known = platform::Instance<ThemeSystem>::Get()) return *known;
  platform::Engine& engine = platform::Engine::Get();
  if (ThemeSystem* found = engine.FindObjectOfType<ThemeSystem>()) return *found;
  return engine.CreateObject("ThemeSystem").AddComponent<ThemeSystem>();
}

void ThemeSystem::OnCreated() {
  // An instance that fails to claim the slot loads no databases and leaves _claimed false, so that
  // its OnDestroyed does not release the slot.
  if (!platform::Instance<ThemeSystem>::Claim(*this, true)) return;
  _claimed = true;
  // The authored databases stand in for an object that sets none (the one made on
  // demand), so the game is never without its themes.
  auto fallback = [](auto& ref, std::string_view path) {
    // An authored reference wins over the default path.
    if (ref) return;
    using T = std::remove_cvref_t<decltype(*ref)>;
    // T comes from the type of the reference, so the one lambda serves both databases. The path is
    // stored only after a successful load; on failure the reference stays empty and the getters
    // answer with null or an empty list.
    ref.asset = platform::Resources::Load<T>(path);
    if (ref.asset) ref.path = path;
    else platform::Log::Error("ThemeSystem: no database at '" + std::string(path) + "'");
  };
  fallback(_themeDatabase, DEFAULT_THEME_DATABASE);
  fallback(_fixtureDatabase, DEFAULT_FIXTURE_DATABASE);
}

void ThemeSystem::OnDestroyed() {
  if (_claimed) platform::Instance<ThemeSystem>::Release(*this);
}

const ThemeAsset* ThemeSystem::GetLevelTheme(int level) const {
  if (!_themeDatabase || _themeDatabase->Themes().empty()) return nullptr;
  // The first theme in database order that covers the level wins, so order matters where ranges
  // overlap. Null entries are skipped.
  for (const auto& theme : _themeDatabase->Themes())
    if (theme && theme->Covers(level)) return theme.Get();
  // A level that no theme covers gets the first entry, for example a level beyond the last theme's
  // range.
  return _themeDatabase->Themes().front().Get();
}

const ThemeAsset* ThemeSystem::GetCurrentTheme() const { return GetLevelTheme(PlayerLevel()); }

const ThemeAsset* ThemeSystem::GetNextTheme() const {
  if (!_themeDatabase) return nullptr;
  const int level = PlayerLevel();
  const ThemeAsset* next = nullptr;
  // Finds the lowest MinLevel above the player's level, so the database need not be sorted. With
  // themes starting at 1, 10 and 20, level 5 gives the one at 10 and level 10 gives the one at 20.
  // On a tie the earlier entry stays, and null means no later theme exists.
  for (const auto& theme : _themeDatabase->Themes())
    if (theme && theme->MinLevel > level && (!next || theme->MinLevel < next->MinLevel)) next = theme.Get();
  return next;
}

const ThemeAsset* ThemeSystem::GetTheme(std::string_view name) const {
  if (!_themeDatabase) return nullptr;
  // Names are compared exactly, and the first match wins when two themes share a name.
  for (const auto& theme : _themeDatabase->Themes())
    if (theme && theme->Name == name) return theme.Get();
  return nullptr;
}

std::vector<std::string> ThemeSystem::GetThemeNames() const {
  std::vector<std::string> names;
  if (!_themeDatabase) return names;
  // Unnamed and null themes are left out, so a position in this list need not match the position
  // in the database.
  for (const auto& theme : _themeDatabase->Themes())
    if (theme && !theme->Name.empty()) names.push_back(theme->Name);
  return names;
}

const std::vector<FixtureModel>& ThemeSystem::GetFixtures() const {
  // The function returns a reference, so the empty answer has to outlive the call; the static list
  // provides that.
  static const std::vector<FixtureModel> none;
  return _fixtureDatabase ? _fixtureDatabase->Elements() : none;
}

// ---- progress ----

namespace {
// Maps a level onto the range of the player's current theme, whichever level is passed in. For a
// theme from 5 to 9, level 5 gives 0, level 7 gives 0.5 and level 9 gives 1. Without a theme the
// result is 0.
float Progress(int level) {
  const ThemeAsset* theme = ThemeSystem::Instance().GetCurrentTheme();
  if (!theme) return 0;
  const int span = theme->MaxLevel - theme->MinLevel;
  // A theme of one level has nothing left to go once it is reached.
  if (span == 0) return level >= theme->MinLevel ? 1.0f : 0.0f;
  return static_cast<float>(level - theme->MinLevel) / static_cast<float>(span);
}
}  // namespace

float ThemeUtils::GetCurrentThemeCompletionProgress() { return Progress(PlayerLevel()); }

// Measures the previous level on the current theme's scale, which lets the two progress values be
// compared: at level 8 of a 5 to 9 theme this gives 0.5 and the current progress 0.75. The level
// does not go below 0.
float ThemeUtils::GetPreviousLevelThemeCompletionProgress() { return Progress(std::max(PlayerLevel() - 1, 0)); }

int ThemeUtils::GetRelativeCurrentThemeLevel() {
  const ThemeAsset* theme = ThemeSystem::Instance().GetCurrentTheme();
  // Counts from 1: level 7 in a theme starting at 5 is its third level. Zero stands for no theme.
  return theme ? PlayerLevel() - theme->MinLevel + 1 : 0;
}

int ThemeUtils::GetRelativeCurrentThemeMaxLevel() {
  const ThemeAsset* theme = ThemeSystem::Instance().GetCurrentTheme();
  // Both ends count, so a theme from 5 to 9 has 5 levels.
  return theme ? theme->MaxLevel - theme->MinLevel + 1 : 0;
}

// ---- floors ----

void LevelFloorSelector::Describe(platform::serial::Fields<LevelFloorSelector>& f) {
  f("_floorDecoration", &LevelFloorSelector::_floorDecoration);
  f("_changeEveryLevels", &LevelFloorSelector::_changeEveryLevels);
}

void LevelFloorSelector::OnCreated() {
  if (_floorDecoration.empty()) return;
  // At least 1, since the next line divides by it.
  const int every = std::max(_changeEveryLevels, 1);
  // The floors change every few levels and start over after the last. With a change every 3 levels
  // and 4 floors, levels 3 to 5 use index 1, and level 12 gives 4 % 4, which is index 0 again.
  const size_t index = static_cast<size_t>((PlayerLevel() / every) % static_cast<int>(_floorDecoration.size()));
  // The other floors are switched off in the same pass, so it does not matter which were left on
  // in the content. An empty slot still keeps its place in the cycle.
  for (size_t i = 0; i < _floorDecoration.size(); ++i)
    if (platform::SceneObject* floor = _floorDecoration[i].Get()) floor->SetActive(i == index);
}

// Lists the component types only. FruitSet, the models, the databases and ThemeAsset are data
// reached through references or fields, and have just their Describe functions here.
void RegisterThemeComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<ThemeSystem>("ThemeSystem");
  ComponentRegistry::Register<LevelFloorSelector>("LevelFloorSelector");
  ComponentRegistry::Register<WallController>("WallController");
  ComponentRegistry::Register<TerrainController>("TerrainController");
  ComponentRegistry::Register<DecorationController>("DecorationController");
  ComponentRegistry::Register<FixtureController>("FixtureController");
  ComponentRegistry::Register<DioramaSelector>("DioramaSelector");
}

}  // namespace game
