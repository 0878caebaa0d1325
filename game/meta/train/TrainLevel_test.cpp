// The train level ("Snake - Levels/100") played through the shell and the level run with
// the real assets: wagons and train levels from the berries of its lane, the win, and a
// loss by the train's own wagons that the level run ends once.
#include <gtest/gtest.h>

#include "game/core/AudioClipConstants.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/meta/train/TrainController.h"
#include "game/meta/train/TrainLevelSystem.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/media/AudioLog.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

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
