// The train level ("Snake - Levels/100") played through the shell and the level run with
// the real assets: wagons and train levels from the berries of its lane, the win, and a
// loss by the train's own wagons that the level run ends once.
#include <gtest/gtest.h>

#include "game/core/AudioClipConstants.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/meta/effects/BreakableObject.h"
#include "game/meta/effects/ExampleExplosionConsequence.h"
#include "game/meta/effects/ExplodeOnTrainCollision.h"
#include "game/meta/train/TrainController.h"
#include "game/meta/train/TrainLevelSystem.h"
#include "game/meta/train/TrainLevelUpProgressBar.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/media/AudioLog.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/LogCapture.h"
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

// The level runner's camera hands its image to the effect pass every frame.
TEST_F(TrainLevelTest, TheLevelCameraRunsItsImageEffect) {
  const platform::Camera* camera = platform::Camera::Main();
  ASSERT_NE(camera, nullptr);
  Step();
  ASSERT_EQ(camera->LastPasses().size(), 1u);
  EXPECT_EQ(camera->LastPasses()[0], "Vignette");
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

// Below game level 5 the bar stays out of sight, its level widgets and icon off, also
// through a train level-up.
TEST_F(TrainLevelTest, TheHudBarIsHiddenBelowGameLevelFive) {
  ASSERT_NE(train, nullptr);
  TrainLevelUpProgressBar* bar = train->_trainLevelWidget.Get();
  ASSERT_NE(bar, nullptr);
  train->SetStopped(true);  // no berry, no level-up but the bar's own
  ASSERT_TRUE(RunUntil([&] { return bar->Alpha() > 0.999f; }, 2));  // the level's own show has played
  for (const int gameLevel : {4, 5}) {
    SCOPED_TRACE(gameLevel);
    const bool shown = gameLevel >= TrainLevelUpProgressBar::FIRST_GAME_LEVEL_SHOWN;
    Record().CurrentLevel = gameLevel;
    bar->SetLevel(1);
    bar->Show();
    StepSeconds(1);
    bar->LevelUp(2);
    StepSeconds(1.5f);
    EXPECT_EQ(bar->Alpha() > 0.999f, shown);
    EXPECT_EQ(bar->Alpha() < 0.001f, !shown);
    EXPECT_EQ(bar->_levelWidgets[1].LevelObject->ActiveSelf(), shown);
    EXPECT_EQ(bar->_iconTrain->ActiveSelf(), shown);
  }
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

// The level's props, off the lanes: the locomotive put in front of each and driven into it
// breaks it once; a barrel throws its coins, a crate runs its consequence.
TEST_F(TrainLevelTest, TheTrainBreaksEachPropItDrivesInto) {
  ASSERT_NE(train, nullptr);
  platform::testing::LogCapture log;
  platform::SceneObject* propsObject = engine.Find("Level 100/Props");
  ASSERT_NE(propsObject, nullptr);
  platform::Transform* props = &propsObject->GetTransform();
  ASSERT_GE(props->ChildCount(), 2);
  platform::Rigidbody* body = train->Owner().GetComponent<platform::Rigidbody>();
  ASSERT_NE(body, nullptr);
  int barrels = 0, crates = 0;
  for (int i = 0; i < props->ChildCount(); ++i) {
    platform::SceneObject& prop = props->GetChild(i)->Owner();
    SCOPED_TRACE(prop.Name());
    const auto* barrel = prop.GetComponent<ExplodeOnTrainCollision>();
    const auto* crate = prop.GetComponent<BreakableObject>();
    ASSERT_TRUE(barrel || crate);
    body->SetPosition(prop.GetTransform().Position() - platform::Vec3(0, 0, 3));
    body->SetRotation(platform::math::Identity());
    Drive(platform::Vec2(0, 1));
    ASSERT_TRUE(RunUntil([&] { return barrel ? barrel->HasExploded() : crate->IsBroken(); }, 3));
    // Nothing of a broken prop stands in the way.
    const float beyond = prop.GetTransform().Position().z + 1.5f;
    EXPECT_TRUE(RunUntil([&] { return body->Position().z > beyond; }, 3));
    barrels += barrel != nullptr;
    crates += crate != nullptr;
    Drive(platform::Vec2(0, 0));
    StepSeconds(1);
  }
  EXPECT_GE(barrels, 1);
  EXPECT_GE(crates, 1);
  int consequences = 0;
  for (const auto& line : log.Lines())
    if (line.text.find(ExampleExplosionConsequence::MESSAGE) != std::string::npos) ++consequences;
  EXPECT_EQ(consequences, crates);
}

}  // namespace
}  // namespace game
