// The train level ("Snake - Levels/100") played through the shell and the level run with
// the real assets: wagons and train levels from the berries of its lane, the win, and a
// loss by the train's own wagons that the level run ends once.
#include <gtest/gtest.h>

#include "game/core/AudioClipConstants.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/meta/train/TrainController.h"
#include "game/meta/train/TrainLevelSystem.h"
#include "game/meta/train/TrainLevelUpProgressBar.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/media/AudioLog.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;

class TrainLevelTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootMenu();
    Record().CurrentLevel = TRAIN_LEVEL;
    PlayToRunning();
    train = dynamic_cast<TrainController*>(Run()->Player());
  }
  void Drive(platform::Vec2 stick) { platform::InputSystem::Of(engine).Action("Move").WriteValue(stick); }

  static constexpr int TRAIN_LEVEL = 100;
  TrainController* train = nullptr;
};

TEST_F(TrainLevelTest, TheLaneOfBerriesAddsWagonsRaisesTheTrainAndWinsTheLevel) {
  ASSERT_NE(train, nullptr) << "level 100's player is not the train";
  EXPECT_EQ(train->WagonCount(), 1);
  EXPECT_EQ(train->CurrentLevel(), 1);
  Drive(platform::Vec2(0, 1));
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Won; }, 20));
  EXPECT_GE(train->WagonCount(), 10);  // two berries a wagon
  EXPECT_EQ(train->CurrentLevel(), 3);  // quotas of one and two wagons
  EXPECT_TRUE(train->Stopped());
  EXPECT_EQ(Record().CurrentWinStreak, 1);
}

// The record's game level (100) is past the one the bar waits for, so the bar shows.
TEST_F(TrainLevelTest, TheHudBarShowsTheTrainLevelAndItsProgress) {
  ASSERT_NE(train, nullptr);
  TrainLevelUpProgressBar* bar = train->_trainLevelWidget.Get();
  ASSERT_NE(bar, nullptr) << "the train has no bar in the HUD";
  const platform::ui::Canvas* canvas = bar->GetComponent<platform::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->IsRootCanvas());
  EXPECT_EQ(canvas->EffectiveRenderMode(), platform::ui::RenderMode::ScreenSpaceOverlay);
  ASSERT_TRUE(RunUntil([&] { return bar->Alpha() > 0.999f; }, 2));
  EXPECT_EQ(bar->CurrentLevel(), 1);

  Drive(platform::Vec2(0, 1));
  ASSERT_TRUE(RunUntil([&] { return train->CurrentLevel() == 2; }, 5));
  ASSERT_TRUE(RunUntil([&] { return bar->CurrentLevel() == 2 && bar->Alpha() > 0.999f; }, 2));
  const platform::ui::Image* fill = bar->_levelWidgets[1]._fillObject.Get();
  ASSERT_NE(fill, nullptr);
  ASSERT_TRUE(RunUntil([&] { return fill->FillAmount() > 0; }, 2));
  EXPECT_LE(fill->FillAmount(), 1);
  // The third level is the bar's last widget: a level-up never shows it, the bar fades out.
  ASSERT_TRUE(RunUntil([&] { return train->CurrentLevel() == 3; }, 5));
  StepSeconds(1.5f);
  EXPECT_EQ(bar->CurrentLevel(), 2);
  EXPECT_LT(bar->Alpha(), 0.001f);
}

TEST_F(TrainLevelTest, ASecondWagonContactAfterTheLossChangesNothing) {
  ASSERT_NE(train, nullptr);
  for (int i = 0; i < 3; ++i) train->AddWagon();
  StepSeconds(5.2f);  // past the grace period
  const size_t losesBefore = engine.Module<platform::AudioLog>().Count(AudioClipConstants::COMPLETE_LEVEL_LOSE);
  for (int wagon : {2, 3}) {
    platform::Rigidbody* body = train->Wagon(wagon)->Owner().GetComponent<platform::Rigidbody>();
    ASSERT_TRUE(body->Owner().GetComponent<platform::Collider>()->Enabled());
    body->SetPosition(train->Transform()->Position() + platform::Vec3(0.3f, 0, 0));
    Step(3);
    EXPECT_EQ(Run()->State(), State::Lost);
  }
  EXPECT_EQ(engine.Module<platform::AudioLog>().Count(AudioClipConstants::COMPLETE_LEVEL_LOSE), losesBefore + 1);
  GameplayUI* ui = Run()->UI();
  ASSERT_TRUE(RunUntil([&] { return ui->IsLoseMenuShown(); }, 5));
  EXPECT_EQ(ui->LastLostCause(), GameplayUI::eLOSE_CAUSE::COLLISION_WAGON);
}

}  // namespace
}  // namespace game
