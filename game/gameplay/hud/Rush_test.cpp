// Rush waves in the later levels: each wave fires once at its growth level, snakes too
// near the player are moved away first, and nothing fires once the level has ended. The
// trigger's camera sequences hold the level while they run and give back only what they held.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/SnakeRushTrigger.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/FollowCamera.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;

class RushTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootMenu();
    Record().CurrentLevel = 8;
    PlayToRunning();
    auto* trigger = engine.FindObjectOfType<SnakeRushTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->_rushLevels.size(), 2u);
    wave1 = trigger->_rushLevels[0].Objects.at(0).Get();
    wave2 = trigger->_rushLevels[1].Objects.at(0).Get();
    title = dynamic_cast<GameplayUI&>(*Run()->Hud())._snakeRushTitle.Get();
    ASSERT_TRUE(wave1 && wave2 && title);
    this->trigger = trigger;
  }
  SnakeController& Player() { return dynamic_cast<SnakeController&>(*Run()->Player()); }
  // Wave 1's snake, switched on and running.
  SnakeController& Rival() {
    wave1->SetActive(true);
    Step();
    SnakeController* rival = wave1->GetComponentInChildren<SnakeController>();
    EXPECT_NE(rival, nullptr);
    EXPECT_FALSE(rival->Stopped());
    return *rival;
  }
  bool CountdownPaused() { return TimeCounter::Instance()->IsPaused(); }
  SnakeLevelSystem& Growth() { return *dynamic_cast<SnakeController&>(*Run()->Player()).LevelSystem(); }

  platform::SceneObject* wave1 = nullptr;
  platform::SceneObject* wave2 = nullptr;
  platform::SceneObject* title = nullptr;
  SnakeRushTrigger* trigger = nullptr;
};

TEST_F(RushTest, AJumpPastTwoWavesReleasesTheFirstAndTheNextChangeTheSecond) {
  EXPECT_FALSE(wave1->ActiveSelf());
  EXPECT_FALSE(title->ActiveSelf());
  Growth().SetLevel(25);
  Step();
  EXPECT_TRUE(wave1->ActiveSelf());
  EXPECT_FALSE(wave2->ActiveSelf());
  EXPECT_TRUE(title->ActiveSelf());
  Growth().SetLevel(26);
  Step();
  EXPECT_TRUE(wave1->ActiveSelf());  // a fired wave stays in the level
  EXPECT_TRUE(wave2->ActiveSelf());
  EXPECT_FALSE(Run()->Player()->Stopped());
}

TEST_F(RushTest, ARushedSnakeTooNearThePlayerIsMovedAwayWithoutVelocity) {
  platform::Transform& player = *Run()->Player()->Transform();
  platform::Transform& rusher = *wave1->GetTransform().GetChild(0);
  rusher.SetPosition(player.Position() + platform::Vec3(3, 0.25f, 0));
  Growth().SetLevel(10);
  const platform::Vec3 moved = rusher.Position();
  platform::Vec3 flat = moved - player.Position();
  flat.y = 0;
  EXPECT_GE(glm::length(flat), 6.0f - 1e-3f);
  EXPECT_LE(glm::length(flat), 16.0f + 1e-3f);
  EXPECT_FLOAT_EQ(moved.y, player.Position().y + 0.25f);
}

// The waves' snakes are made with the level, switched off: a snake moved away as its
// wave joins brings its head and chain to where it was moved, and the wave makes no segment.
TEST_F(RushTest, AWaveMadeWithTheLevelJoinsWhereItsSnakesWereMoved) {
  SnakeController& rusher = *wave1->GetTransform().GetChild(0)->Owner().GetComponent<SnakeController>();
  ASSERT_NE(rusher.View(), nullptr);
  ASSERT_NE(rusher.View()->Head(), nullptr);
  // Heads, chains and pooled spares, switched off ones included (what they eat flies in too).
  auto segmentsInWave = [&] {
    std::vector<SnakeSegmentController*> all;
    wave1->GetComponentsInChildren<SnakeSegmentController>(all, true);
    return all.size();
  };
  const size_t made = segmentsInWave();
  platform::Transform& player = *Run()->Player()->Transform();
  rusher.GetTransform().SetPosition(player.Position() + platform::Vec3(3, 0, 0));
  Growth().SetLevel(10);
  const platform::Vec3 moved = rusher.GetTransform().Position();
  Step(5);
  EXPECT_LT(glm::distance(rusher.View()->Head()->GetTransform().Position(), moved), 1.5f);
  EXPECT_GE(rusher.View()->Segments().size(), 3u);  // at least two body segments and the tail
  EXPECT_EQ(segmentsInWave(), made);
}

TEST_F(RushTest, NothingIsReleasedOnceTheLevelHasEnded) {
  TimeCounter::Instance()->Pause();
  Run()->EndWithCause(eLOSE_CAUSE::COLLISION_WAGON);
  Step();
  Growth().SetLevel(30);
  StepSeconds(1);
  EXPECT_FALSE(wave1->ActiveSelf());
  EXPECT_FALSE(title->ActiveSelf());
  EXPECT_TRUE(TimeCounter::Instance()->IsPaused());  // the countdown stays as the end left it
  EXPECT_TRUE(Run()->Player()->Stopped());
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Lost; }));
}

TEST_F(RushTest, ARushNeverResumesACountdownItDidNotPause) {
  TimeCounter::Instance()->Pause();
  Growth().SetLevel(10);
  Growth().SetLevel(20);
  Step();
  EXPECT_TRUE(wave2->ActiveSelf());
  EXPECT_TRUE(TimeCounter::Instance()->IsPaused());
}

TEST_F(RushTest, TheZoomGoesOutAndBackHoldingTheLevelMeanwhile) {
  SnakeController& rival = Rival();
  const float size = Player().CameraOrthographicSize();
  SnakeRushTrigger::RushLevel rush;
  rush.ZoomOutSize = size + 20;
  trigger->PlayZoomSequence(rush);  // 0.5 s out, 1 s held, 0.5 s in
  StepSeconds(0.6f);
  EXPECT_NEAR(Player().CameraOrthographicSize(), size + 20, 1e-3f);
  EXPECT_TRUE(Player().Stopped());
  EXPECT_TRUE(rival.Stopped());
  EXPECT_TRUE(CountdownPaused());
  StepSeconds(1.6f);
  EXPECT_FALSE(trigger->IsSequenceRunning());
  EXPECT_NEAR(Player().CameraOrthographicSize(), size, 1e-3f);
  EXPECT_FALSE(Player().Stopped());
  EXPECT_FALSE(rival.Stopped());
  EXPECT_FALSE(CountdownPaused());

  // A countdown paused before stays paused.
  TimeCounter::Instance()->Pause();
  trigger->PlayZoomSequence(rush);
  StepSeconds(2.2f);
  EXPECT_TRUE(CountdownPaused());
  EXPECT_FALSE(Player().Stopped());
}

TEST_F(RushTest, ALevelEndedDuringAZoomKeepsThePlayerAndCountdownAsTheEndLeftThem) {
  SnakeController& rival = Rival();
  const float size = Player().CameraOrthographicSize();
  trigger->PlayZoomSequence(SnakeRushTrigger::RushLevel{});
  StepSeconds(0.8f);
  Run()->EndWithCause(eLOSE_CAUSE::COLLISION_WAGON);
  StepSeconds(1.5f);
  EXPECT_FALSE(trigger->IsSequenceRunning());
  EXPECT_TRUE(Player().Stopped());
  EXPECT_TRUE(CountdownPaused());
  EXPECT_FALSE(rival.Stopped());
  EXPECT_NEAR(Player().CameraOrthographicSize(), size, 1e-3f);
  trigger->PlayZoomSequence(SnakeRushTrigger::RushLevel{});
  EXPECT_FALSE(trigger->IsSequenceRunning());
}

TEST_F(RushTest, TheFocusTourVisitsEachTargetReturnsAndGivesTheCameraBack) {
  std::vector<platform::Transform*> targets;
  trigger->GatherFocusTargets(trigger->_rushLevels[0], targets);
  std::vector<SnakeController*> rivals;
  wave1->GetComponentsInChildren<SnakeController>(rivals, true);
  ASSERT_FALSE(rivals.empty());
  EXPECT_EQ(targets.size(), rivals.size());  // the wave's snakes, each once
  EXPECT_EQ(std::count(targets.begin(), targets.end(), Player().Visual()), 0);

  auto* camera = engine.FindObjectOfType<platform::FollowCamera>();
  ASSERT_NE(camera, nullptr);
  platform::Transform* follow = camera->follow.Get();
  ASSERT_NE(follow, nullptr);
  const platform::Vec3 home = follow->Position();
  platform::Transform& a = Make("A").GetTransform();
  platform::Transform& b = Make("B").GetTransform();
  a.SetPosition(home + platform::Vec3(10, 0, 0));
  b.SetPosition(home + platform::Vec3(0, 0, 10));
  trigger->_focusTravelDuration = 0.5f;
  trigger->_focusHoldDuration = 0.5f;
  trigger->PlayFocusSequence(nullptr, {&a, nullptr, &b, &a});  // each target once
  StepSeconds(0.55f);  // the sequence's own wait
  platform::Transform* stand = camera->follow.Get();
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->Owner().Name(), "SnakeRushCameraTarget");
  EXPECT_EQ(camera->lookAt.Get(), stand);
  const platform::Ref<platform::Transform> standRef(stand);
  EXPECT_TRUE(Player().Stopped());
  StepSeconds(0.75f);
  EXPECT_NEAR(glm::distance(stand->Position(), a.Position()), 0, 1e-3f);
  StepSeconds(1.0f);
  EXPECT_NEAR(glm::distance(stand->Position(), b.Position()), 0, 1e-3f);
  StepSeconds(1.0f);
  EXPECT_FALSE(trigger->IsSequenceRunning());
  EXPECT_EQ(camera->follow.Get(), follow);
  EXPECT_FALSE(Player().Stopped());
  EXPECT_FALSE(CountdownPaused());
  EXPECT_EQ(standRef.Get(), nullptr) << "the stand-in target is destroyed";

  // Switched off mid-tour, the trigger gives everything back at once.
  const platform::Ref<platform::Transform> before(camera->lookAt.Get());
  trigger->PlayFocusSequence(nullptr, {&a});
  StepSeconds(1.0f);
  platform::Ref<platform::Transform> second(camera->follow.Get());
  ASSERT_NE(second.Get(), follow);
  trigger->SetEnabled(false);
  Step();
  EXPECT_EQ(camera->follow.Get(), follow);
  EXPECT_EQ(camera->lookAt.Get(), before.Get());
  EXPECT_EQ(second.Get(), nullptr) << "the stand-in target is destroyed";
  EXPECT_FALSE(Player().Stopped());
  EXPECT_FALSE(CountdownPaused());
}

}  // namespace
}  // namespace game
