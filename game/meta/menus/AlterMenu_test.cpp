// The developer panel in the menu scene: present only for developers, its levels list,
// the progress reset and the level buttons.
#include "game/meta/menus/AlterMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/services/LevelsUtil.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/MainMenu.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

class AlterMenuTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::Application::SetDeveloperMode(true);
  }
  void TearDown() override { platform::Application::SetDeveloperMode(false); }

  void BootAt(int level, int railwayLevel = 1, int railwayProgress = 0) {
    PlayerModel record;
    record.CurrentLevel = level;
    record.ExpressRailway.Level = railwayLevel;
    record.ExpressRailway.Progress = railwayProgress;
    record.Save();
    BootMenu();
    StepSeconds(3);
  }
  AlterMenu* Panel() { return engine.FindObjectOfType<AlterMenu>(true); }
  void Tap(const std::string& path) {
    platform::SceneObject* object = engine.Find("DeveloperPanel")->FindChild(path);
    ASSERT_NE(object, nullptr) << path;
    TapOn(*object);
  }
  static std::vector<uint8_t> LevelFile(const std::string& name) {
    return CompressionUtils::Compress(R"({"levelModel":{"Name":")" + name + R"("}})");
  }
};

TEST_F(AlterMenuTest, APlayersBuildHoldsNoPanel) {
  if (platform::Application::IsDebugBuild()) GTEST_SKIP() << "a debug build always holds the panel";
  platform::Application::SetDeveloperMode(false);
  BootAt(2);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(engine.Find("DeveloperPanel"), nullptr);
}

TEST_F(AlterMenuTest, TheLevelsButtonAlternatesTheMenuAndTheLevelList) {
  BootAt(2);
  AlterMenu& panel = *Panel();
  platform::SceneObject& menu = MainMenu::Instance()->Owner();
  platform::SceneObject& levels = *panel._levelsContainer;
  // One button per level file, labelled with its name, in number order.
  ASSERT_EQ(panel.BuiltLevels().size(), 20u);
  EXPECT_EQ(panel.BuiltLevels().front(), "1");
  EXPECT_EQ(panel.BuiltLevels().back(), "30");
  std::vector<platform::ui::Text*> labels;
  levels.GetComponentsInChildren(labels, true);
  ASSERT_EQ(labels.size(), 20u);
  EXPECT_EQ(labels[8]->GetText(), "Level 9");
  EXPECT_EQ(labels[9]->GetText(), "Level 20");

  EXPECT_FALSE(levels.ActiveSelf());
  Tap("Canvas/Bar/Levels");
  EXPECT_FALSE(menu.ActiveSelf());
  EXPECT_TRUE(levels.ActiveSelf());
  Tap("Canvas/Bar/Levels");
  EXPECT_TRUE(menu.ActiveSelf());
  EXPECT_FALSE(levels.ActiveSelf());
}

TEST_F(AlterMenuTest, ResetSendsThePlayerAndTheRailwayBackToTheStart) {
  BootAt(7, 3, 5);
  Tap("Canvas/Bar/Reset");
  EXPECT_EQ(Record().CurrentLevel, 1);
  EXPECT_EQ(Record().ExpressRailway.Level, 1);
  EXPECT_EQ(Record().ExpressRailway.Progress, 0);
  EXPECT_EQ(MainMenu::Instance()->_levelCounter->GetText(), "1");
  PlayerModel saved;
  saved.Load();
  EXPECT_EQ(saved.CurrentLevel, 1);
  EXPECT_EQ(saved.ExpressRailway.Progress, 0);

  const float before = LivesSystem::Instance()->InfiniteTimeLeft();
  Tap("Canvas/Bar/InfiniteLives");
  EXPECT_NEAR(LivesSystem::Instance()->InfiniteTimeLeft(), before + 900, 1);
}

TEST_F(AlterMenuTest, LevelNamesAreTakenOnceAndOnlyWholeNumbersStartALevel) {
  EXPECT_EQ(AlterMenu::LevelNames({LevelFile("4"), LevelFile(""), LevelFile("4"), {1, 2, 3}, LevelFile("x")}),
            (std::vector<std::string>{"4", "x"}));

  BootAt(2);
  AlterMenu& panel = *Panel();
  panel.OnLevelButton("x");
  panel.OnLevelButton("4b");
  StepSeconds(1);
  EXPECT_EQ(Record().CurrentLevel, 2);
  EXPECT_EQ(engine.GetScene("Snake - LevelRunner"), nullptr);
  panel.OnLevelButton("5");
  EXPECT_EQ(Record().CurrentLevel, 5);
  ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - LevelRunner") != nullptr; }, 5));
}

}  // namespace
}  // namespace game
