// Theme look-ups by level on the authored themes, progress through a theme, and the
// floor variants by level.
#include "game/gameplay/services/ThemeSystem.h"

#include <gtest/gtest.h>

#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

class ThemeTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    // Each test gets a new in-memory store, set before the GameSystem below is added, so nothing
    // saved by one test reaches the next.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    platform::RegisterRenderComponents();
    RegisterThemeComponents();
    Make("Shell").AddComponent<GameSystem>();
  }
  ThemeSystem& Themes() {
    // Made on first use, so a test that never calls Themes() starts without any ThemeSystem; the
    // on-demand test further down depends on that.
    if (!system) system = &Make("Themes").AddComponent<ThemeSystem>();
    return *system;
  }
  // A reference into the live record, so a test moves the player with an assignment such as
  // Level() = 3.
  int& Level() { return GameSystem::Instance()->RecordService().RecordForTests().CurrentLevel; }
  // Both bounds are inclusive: Theme("A", 1, 5) covers five levels.
  static std::shared_ptr<ThemeAsset> Theme(std::string name, int min, int max) {
    auto t = std::make_shared<ThemeAsset>();
    t->Name = std::move(name);
    t->MinLevel = min;
    t->MaxLevel = max;
    return t;
  }
  // A database of its own instead of the authored one.
  void UseThemes(std::vector<std::shared_ptr<ThemeAsset>> themes) {
    auto db = std::make_shared<ThemeDatabase>();
    // A null theme becomes an entry with an empty name and no asset, which stands for a missing
    // asset in the list.
    for (auto& t : themes) db->_themes.push_back({t ? t->Name : "", t});
    // Only the asset behind the reference is swapped and the system stays the same, so one test
    // can call this several times.
    Themes()._themeDatabase.asset = db;
  }
  ThemeSystem* system = nullptr;
};

// Pins the content itself: changing the authored ranges, names or piece counts means changing this
// table too. Levels start at 1, so level 1 reads expected[0] and level 10, the only Volcano entry,
// reads expected[9].
TEST_F(ThemeTest, TheAuthoredThemesCoverLevelsOneToTenWithEveryPiece) {
  const char* expected[] = {"Meadow", "Meadow", "Meadow", "Desert", "Desert", "Desert", "Snow", "Snow", "Snow", "Volcano"};
  for (int level = 1; level <= 10; ++level) {
    const ThemeAsset* theme = Themes().GetLevelTheme(level);
    ASSERT_NE(theme, nullptr) << level;
    EXPECT_EQ(theme->Name, expected[level - 1]) << level;
  }
  EXPECT_EQ(Themes().GetThemeNames(), (std::vector<std::string>{"Meadow", "Desert", "Snow", "Volcano"}));
  EXPECT_EQ(Themes().GetTheme("Snow")->MinLevel, 7);
  // Names match by exact case, and an unknown name gives null rather than the first theme.
  EXPECT_EQ(Themes().GetTheme("snow"), nullptr);
  EXPECT_EQ(Themes().GetFixtures().size(), 5u);

  for (const std::string& name : Themes().GetThemeNames()) {
    SCOPED_TRACE(name);
    const ThemeAsset& t = *Themes().GetTheme(name);
    // A fatal check, because the lines below dereference the fruit set and the decoration
    // database.
    ASSERT_TRUE(t.MenuTemplate && t._loadingScreenFruitSet && t.decorationDatabase);
    EXPECT_FALSE(t._loadingScreenBackgroundTile.empty());
    EXPECT_FALSE(t.BiomasMenuLockedIllustration.empty());
    EXPECT_NE(t._loadingScreenBackgroundColor, t._loadingScreenForegroundColor);
    EXPECT_EQ(t._loadingScreenFruitSet->Fruits.size(), 3u);
    EXPECT_EQ(t.decorationDatabase->Decorations().size(), 3u);
    // Each piece builds with the controller of its kind and section.
    const platform::AssetRef<platform::Template>* walls[] = {&t.wall.StraightTemplate, &t.wall.CornerTemplate,
                                                             &t.wall.EndTemplate, &t.wall.IntersectionTemplate,
                                                             &t.wall.TIntersectionTemplate};
    // The array follows the numeric order of EWallSection, from straight = 0 to t_intersection =
    // 4, so the index is also the expected section. Reordering either one breaks the match.
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(*walls[i]);
      platform::SceneObject* o = platform::Instantiate(**walls[i]);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(static_cast<int>(o->GetComponent<WallController>()->Section()), i);
    }
    const platform::AssetRef<platform::Template>* ground[] = {&t.terrain.MiddleTemplate, &t.terrain.BorderTemplate,
                                                              &t.terrain.CornerTemplate, &t.terrain.InnerCornerTemplate};
    // The same pairing for ETerrainSection: middle = 0, border = 1, corner = 2, innerCorner = 3.
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(*ground[i]);
      EXPECT_EQ(static_cast<int>(platform::Instantiate(**ground[i])->GetComponent<TerrainController>()->Section()), i);
    }
    // The name is held twice, in the database entry and in the template's controller, and both
    // must agree.
    for (const DecorationModel& d : t.decorationDatabase->Decorations())
      EXPECT_EQ(platform::Instantiate(*d.Template)->GetComponent<DecorationController>()->Name(), d.Name);
  }
  for (const FixtureModel& f : Themes().GetFixtures())
    EXPECT_EQ(platform::Instantiate(*f.Template)->GetComponent<FixtureController>()->id, f.Id);
}

TEST_F(ThemeTest, LevelsOutsideEveryRangeGetTheFirstThemeAndTheNextThemeIsTheNearestAhead) {
  // Level 7 lies in both B (6 to 10) and C (6 to 8), so list order decides, not the narrower
  // range. The null entry in front must be skipped while searching.
  UseThemes({nullptr, Theme("B", 6, 10), Theme("A", 1, 5), Theme("C", 6, 8)});
  EXPECT_EQ(Themes().GetLevelTheme(7)->Name, "B");  // the first covering one
  EXPECT_EQ(Themes().GetLevelTheme(11), nullptr);   // the first entry is missing
  UseThemes({Theme("A", 1, 5), Theme("B", 6, 10)});
  EXPECT_EQ(Themes().GetLevelTheme(6)->Name, "B");
  EXPECT_EQ(Themes().GetLevelTheme(11)->Name, "A");
  // Level 3 is in A (1 to 5), and the nearest range starting after it is B's at 6.
  Level() = 3;
  EXPECT_EQ(Themes().GetNextTheme()->Name, "B");
  // With B current no range starts later, so there is no next theme; the list does not wrap round
  // to A.
  Level() = 6;
  EXPECT_EQ(Themes().GetNextTheme(), nullptr);
  EXPECT_EQ(Themes().GetCurrentTheme()->Name, "B");

  UseThemes({});
  EXPECT_EQ(Themes().GetCurrentTheme(), nullptr);
  EXPECT_TRUE(Themes().GetThemeNames().empty());
  EXPECT_EQ(ThemeUtils::GetCurrentThemeCompletionProgress(), 0);
}

TEST_F(ThemeTest, ProgressWithinTheCurrentThemeAndASingleLevelThemeCountsAsComplete) {
  UseThemes({Theme("A", 1, 5), Theme("B", 6, 10), Theme("Z", 11, 11)});
  // Level 8 in the range 6 to 10 gives (8 - 6) / (10 - 6) = 0.5, and level 7 gives 1 / 4 = 0.25.
  // Relative levels count from 1: 8 - 6 + 1 = 3 of 10 - 6 + 1 = 5.
  Level() = 8;
  EXPECT_FLOAT_EQ(ThemeUtils::GetCurrentThemeCompletionProgress(), 0.5f);
  EXPECT_FLOAT_EQ(ThemeUtils::GetPreviousLevelThemeCompletionProgress(), 0.25f);
  EXPECT_EQ(ThemeUtils::GetRelativeCurrentThemeLevel(), 3);
  EXPECT_EQ(ThemeUtils::GetRelativeCurrentThemeMaxLevel(), 5);
  // Z spans 11 - 11 = 0 steps, so the plain division has no answer and complete is expected. The
  // previous level, 10, is still measured against Z and lies before it, hence 0 and not B's full
  // progress.
  Level() = 11;
  EXPECT_FLOAT_EQ(ThemeUtils::GetCurrentThemeCompletionProgress(), 1);
  EXPECT_FLOAT_EQ(ThemeUtils::GetPreviousLevelThemeCompletionProgress(), 0);
  EXPECT_EQ(ThemeUtils::GetRelativeCurrentThemeMaxLevel(), 1);
}

TEST_F(ThemeTest, OneInstanceMadeOnDemandWithTheAuthoredDatabases) {
  ThemeSystem& made = ThemeSystem::Instance();
  EXPECT_EQ(made.Owner().Name(), "ThemeSystem");
  EXPECT_TRUE(made.Owner().IsPersistent());
  EXPECT_EQ(&ThemeSystem::Instance(), &made);
  EXPECT_EQ(made.GetCurrentTheme()->Name, "Meadow");
  // A second component must give way to the first; the objects are counted only after a Step.
  Make("Second").AddComponent<ThemeSystem>();
  Step();
  EXPECT_EQ(engine.FindObjectsOfType<ThemeSystem>().size(), 1u);
}

TEST_F(ThemeTest, FloorVariantsChangeEveryFewLevels) {
  struct Row {
    int level, every, shown;
  };
  // The shown index is level / every, in whole numbers, modulo the four variants: 7 / 4 = 1, 8 / 4
  // = 2, and 16 / 4 = 4 wraps to 0. The last row has an interval of 0, which must not divide by
  // zero; it gives the same result as an interval of 1, so level 2 shows variant 2.
  for (Row r : {Row{1, 4, 0}, Row{3, 4, 0}, Row{4, 4, 1}, Row{7, 4, 1}, Row{8, 4, 2}, Row{16, 4, 0}, Row{2, 0, 2}}) {
    Level() = r.level;
    // The selector does its work in OnCreated, so its interval and floor list are filled inside
    // the batch, before EndBatch.
    engine.BeginBatch();
    platform::SceneObject& root = Make("Floor");
    std::vector<platform::SceneObject*> floors;
    for (int i = 0; i < 4; ++i) floors.push_back(&Make("Variant " + std::to_string(i), &root));
    auto& selector = root.AddComponent<LevelFloorSelector>();
    selector._changeEveryLevels = r.every;
    for (auto* f : floors) selector._floorDecoration.emplace_back(f);
    engine.EndBatch();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(floors[i]->ActiveSelf(), i == r.shown) << r.level << " " << i;
    // The old floor is removed before the next row builds another object of the same name.
    platform::Destroy(root);
    Step();
  }
}

TEST_F(ThemeTest, TheMenuBackdropIsTheCurrentThemesDiorama) {
  // Level 5 belongs to Desert in the authored themes, so that theme's diorama must appear beneath
  // the menu object.
  Level() = 5;
  Make("Menu").AddComponent<DioramaSelector>();
  Step();
  EXPECT_NE(engine.Find("Menu/Desert Diorama/Ground"), nullptr);
}

}  // namespace
}  // namespace game
