// The developer panel in the menu scene: present only for developers, its levels list,
// the progress reset and the level buttons.
#include "game/meta/menus/AlterMenu.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/gameplay/shell/LevelRunner.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/MainMenu.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Developer mode is a process-wide switch, so it is turned on before each boot and off again
// afterwards, or later tests would run with it.
class AlterMenuTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::Application::SetDeveloperMode(true);
  }
  void TearDown() override { platform::Application::SetDeveloperMode(false); }

  // The record is saved before the menu boots, so the scene comes up with these values; the 3
  // seconds let it settle before a test taps anything.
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
  // The path is relative to the DeveloperPanel object, which must exist. A failed assertion here
  // ends only Tap, not the test that called it, though the test still counts as failed.
  void Tap(const std::string& path) {
    platform::SceneObject* object = engine.Find("DeveloperPanel")->FindChild(path);
    ASSERT_NE(object, nullptr) << path;
    TapOn(*object);
  }
};

// In a debug build IsAllowed is true whatever the developer mode, so there is nothing to check.
// Otherwise the mode that SetUp turned on has to be off before the boot, because the panel decides
// at its creation.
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
  // One button per level template, in number order; the older level files add none.
  EXPECT_EQ(panel.BuiltLevels(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100}));
  for (int level : panel.BuiltLevels()) EXPECT_TRUE(LevelRunner::LevelTemplate(level)) << level;
  // The labels are collected while the list is still hidden, hence the flag that includes inactive
  // objects. Index 8 is the ninth button, level 9; index 10 follows level 10 and is level 100.
  std::vector<platform::ui::Text*> labels;
  levels.GetComponentsInChildren(labels, true);
  ASSERT_EQ(labels.size(), panel.BuiltLevels().size());
  EXPECT_EQ(labels[8]->GetText(), "Level 9");
  EXPECT_EQ(labels[10]->GetText(), "Level 100");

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
  // A fresh model loaded from the store shows that the reset was saved and not just made in
  // memory.
  PlayerModel saved;
  saved.Load();
  EXPECT_EQ(saved.CurrentLevel, 1);
  EXPECT_EQ(saved.ExpressRailway.Progress, 0);

  // Compared with the time before the tap, since a grant adds to what is running; the tolerance of
  // one second covers the frames the tap takes.
  const float before = LivesSystem::Instance()->InfiniteTimeLeft();
  Tap("Canvas/Bar/InfiniteLives");
  EXPECT_NEAR(LivesSystem::Instance()->InfiniteTimeLeft(), before + 900, 1);
}

// Of these names only 2 and 12 count: "07" has a leading zero, "0" and "-1" are below 1, "x" and
// "4b" are not numbers, and 5.txt has the wrong extension. The result is in number order; as text,
// "12" would come before "2". The process id keeps parallel runs in separate directories.
TEST(AlterMenuLevels, OnlyTemplatesNamedByALevelNumberAreLevels) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("snake-level-names-" + std::to_string(::getpid()));
  fs::create_directories(root / "Snake - Levels");
  for (const char* name : {"12", "2", "07", "0", "-1", "x", "4b"})
    std::ofstream(root / "Snake - Levels" / (std::string(name) + ".json")) << "{}";
  std::ofstream(root / "Snake - Levels" / "5.txt") << "{}";
  platform::Resources::SetRoot(root);
  EXPECT_EQ(LevelRunner::LevelNumbers(), (std::vector<int>{2, 12}));
  // The resource root is shared by the whole process, so it goes back to the test assets before
  // the directory is removed.
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  fs::remove_all(root);
}

TEST_F(AlterMenuTest, OnlyWholeNumbersStartALevel) {
  BootAt(2);
  AlterMenu& panel = *Panel();
  panel.OnLevelButton("x");
  panel.OnLevelButton("4b");
  StepSeconds(1);
  EXPECT_EQ(Record().CurrentLevel, 2);
  EXPECT_EQ(engine.GetScene("Snake - LevelRunner"), nullptr);
  // The record holds 5 as soon as the call returns, but the runner scene appears some frames
  // later, so the test waits up to 5 seconds for it.
  panel.OnLevelButton("5");
  EXPECT_EQ(Record().CurrentLevel, 5);
  ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - LevelRunner") != nullptr; }, 5));
}

}  // namespace
}  // namespace game
