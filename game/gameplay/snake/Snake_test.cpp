// The snake driven through the frame loop with a fixed clock, built from its real
// templates: steering, stopping, the trail and the chain, growth and the camera rig.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameComponents.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeBrains.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakePathTracker.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/gameplay/snake/SnakeView.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/RenderComponents.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

class SnakeTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::RegisterRenderComponents();
    RegisterGameComponents();
    auto& cam = Make("Camera");
    camera = &cam.AddComponent<platform::FollowCamera>();
    camera->followOffset = Vec3(0, 20, -12);
  }

  SnakeController& Spawn(const char* path, const Vec3& at = Vec3(0), float yawDeg = 0) {
    platform::SceneObject* o = platform::Instantiate(path);
    EXPECT_NE(o, nullptr) << path;
    SnakeController* snake = o->GetComponent<SnakeController>();
    snake->SpawnAndInitilizeRecording(at, math::Euler(0, yawDeg, 0));
    return *snake;
  }
  // Steps until the chain is laid out (after the first physics step).
  void Settle(SnakeController& snake) {
    for (int i = 0; i < 10 && !snake.SegmentsInitialized(); ++i) Step();
    ASSERT_TRUE(snake.SegmentsInitialized());
  }
  void Move(const Vec2& v) { platform::InputSystem::Of(engine).Action("Move").WriteValue(v); }
  static float Yaw(const Quat& q) { return std::atan2((q * math::FORWARD).x, (q * math::FORWARD).z); }

  platform::FollowCamera* camera = nullptr;
};

TEST_F(SnakeTest, AScriptedMoveSteersThePlayerAtMostAtItsTurnRate) {
  SnakeController& snake = Spawn("Snakes/PlayerSnake");
  Settle(snake);
  std::string error;
  auto script = platform::InputScript::Parse("0 0 1\n0.5 1 0\n", error);
  ASSERT_TRUE(script) << error;
  platform::InputScriptPlayer::Of(engine).Play(std::move(*script));

  platform::Transform& root = snake.GetTransform();
  float lastYaw = Yaw(root.Rotation());
  for (int i = 0; i < 150; ++i) {
    Step();
    const float yaw = Yaw(root.Rotation());
    // Two radians a second: one physics step of 0.02 s at most, whatever the frames do.
    EXPECT_LE(std::abs(yaw - lastYaw), snake.rotationSpeed * 0.02f + 1e-3f) << "frame " << i;
    lastYaw = yaw;
  }
  // Half a second up +Z, then a quarter turn to +X (about 0.8 s) and on along +X.
  EXPECT_NEAR(Yaw(root.Rotation()), math::PI / 2, 1e-3f);
  EXPECT_GT(root.Position().x, 3.0f);
  EXPECT_GT(root.Position().z, 2.0f);
  EXPECT_NEAR(root.Position().y, 0, 1e-5f);
  EXPECT_GT(snake.DistanceTraveled(), 8.0f);
}

TEST_F(SnakeTest, SpeedFollowsTheThresholdAndTheAcceleration) {
  struct Case { float length; bool drives; };
  for (Case c : {Case{0.1f, false}, Case{0.11f, true}}) {
    SnakeController& snake = Spawn("Snakes/PlayerSnake");
    Settle(snake);
    snake.LevelSystem()->ApplyLevel(0, true);
    snake.SetBaseSpeed(5);
    const float yaw = Yaw(snake.GetTransform().Rotation());
    Move(Vec2(c.length * 0.6f, c.length * 0.8f));
    StepSeconds(0.5f);
    EXPECT_NEAR(snake.Movement().CurrentSpeed(), c.drives ? 2.5f : 0.0f, 0.1f) << c.length;
    EXPECT_EQ(Yaw(snake.GetTransform().Rotation()) != yaw, c.drives) << c.length;
    StepSeconds(0.6f);
    EXPECT_NEAR(snake.Movement().CurrentSpeed(), c.drives ? 5.0f : 0.0f, 1e-4f) << c.length;  // not scaled by length
    Move(Vec2(0));
    StepSeconds(1.05f);
    EXPECT_EQ(snake.Movement().CurrentSpeed(), 0.0f);
    engine.Destroy(snake.Owner());
    Step();
  }
}

TEST_F(SnakeTest, AStoppedSnakeStandsStillAndKeepsItsCameraButCountsDownItsEffects) {
  SnakeController& snake = Spawn("Snakes/PlayerSnake");
  Settle(snake);
  ASSERT_EQ(camera->follow.Get(), &snake.GetTransform());
  snake.ActivateSpeedBoost(1.5f, 1);
  snake.ActivateInvulnerability(1);
  snake.SetStopped(true);
  EXPECT_TRUE(snake.Stopped());
  const Vec3 wanted = camera->followOffset;
  camera->followOffset = wanted * 2.0f;  // another hand moved the camera
  const Vec3 at = snake.GetTransform().Position();
  const size_t nodes = snake.PathTracker().NodeCount();
  Move(Vec2(1, 0));
  StepSeconds(1.2f);
  EXPECT_EQ(snake.GetTransform().Position(), at);
  EXPECT_EQ(snake.PathTracker().NodeCount(), nodes);
  EXPECT_EQ(camera->followOffset, wanted * 2.0f);
  EXPECT_EQ(snake.SpeedMultiplier(), 1.0f);
  EXPECT_FALSE(snake.IsInvulnerable());
  EXPECT_EQ(snake.InvincibilityTimeLeft(), 0.0f);

  // Released, it moves, records and eases the camera back to the zoom set through it.
  snake.SetStopped(false);
  StepSeconds(1);
  EXPECT_NE(snake.GetTransform().Position(), at);
  EXPECT_GT(snake.PathTracker().NodeCount(), nodes);
  EXPECT_LT(glm::length(camera->followOffset - wanted), glm::length(wanted) * 0.5f);
}

TEST_F(SnakeTest, SegmentsFollowAtTheirSpacingThroughTurnsAndAfterARescale) {
  SnakeController& snake = Spawn("Snakes/PlayerSnake");
  Settle(snake);
  snake.LevelSystem()->ApplyLevel(0, true);  // scale 1
  const std::vector<SnakeSegmentController*>& chain = snake.View()->Segments();
  ASSERT_EQ(chain.size(), 3u);  // two body segments and the tail
  SnakeSegmentController* head = snake.View()->Head();
  ASSERT_NE(head, nullptr);
  auto expected = [&](float scale) {
    std::vector<float> d;
    float at = head->Length() * scale;
    for (SnakeSegmentController* s : chain) {
      d.push_back(at);
      at += s->Length() * scale;
    }
    return d;
  };
  auto checkStraight = [&](float scale) {
    const std::vector<float> d = expected(scale);
    const Vec3 h = snake.GetTransform().Position();
    for (size_t i = 0; i < chain.size(); ++i)
      EXPECT_NEAR(glm::distance(chain[i]->GetTransform().Position(), h), d[i], 2e-3f) << "segment " << i;
  };

  Move(Vec2(0, 1));
  StepSeconds(2);
  checkStraight(1);
  EXPECT_EQ(head->GetTransform().Position(), snake.GetTransform().Position());

  // Through a turn each link is a chord of its stretch of trail: never longer, barely shorter.
  Move(Vec2(1, 0));
  for (int i = 0; i < 45; ++i) {
    Step();
    Vec3 previous = snake.GetTransform().Position();
    float spacing = head->Length();
    for (SnakeSegmentController* seg : chain) {
      const float link = glm::distance(previous, seg->GetTransform().Position());
      EXPECT_LE(link, spacing + 2e-3f) << "frame " << i;
      EXPECT_GE(link, spacing * 0.95f) << "frame " << i;
      previous = seg->GetTransform().Position();
      spacing = seg->Length();
    }
  }

  snake.SetSegmentSpacingScale(1.5f);
  StepSeconds(2);
  checkStraight(1.5f);
  // The trail reaches about two spacings past the tail, no further.
  float maxDistance = 0;
  ASSERT_TRUE(snake.SegmentManager().TryGetMaxPathDistance(maxDistance));
  EXPECT_LE(snake.PathTracker().PathLength(), maxDistance + 0.2f);
}

TEST(SnakePathTrackerTest, RecordsAtItsSpacingTrimsAndExtendsTheTrailStraightBack) {
  // Steps and spacings exact in binary, so the test is about the rule, not rounding.
  SnakePathTracker tracker(0.125f);
  for (int i = 0; i <= 10; ++i) tracker.Record(Vec3(0, 0, 0.0625f * static_cast<float>(i)), math::Identity());
  EXPECT_EQ(tracker.NodeCount(), 6u);  // every second step
  EXPECT_NEAR(tracker.PathLength(), 0.625f, 1e-6f);
  tracker.Trim(0.3f);
  EXPECT_EQ(tracker.NodeCount(), 3u);
  tracker.Trim(0);
  EXPECT_EQ(tracker.NodeCount(), 2u);  // never below two

  Vec3 p;
  Quat r;
  // Past the trail's end (z = 0.5) it goes on in the trail's own direction.
  tracker.GetPointAndRotation(Vec3(0, 0, 0.625f), math::Identity(), 1.0f, p, r);
  EXPECT_NEAR(p.z, -0.375f, 1e-5f);

  // Empty: straight back from the head, whichever way it faces.
  SnakePathTracker empty(0.1f);
  empty.GetPointAndRotation(Vec3(1, 0, 1), math::Euler(0, 90, 0), 2.0f, p, r);
  EXPECT_NEAR(p.x, -1.0f, 1e-5f);
  EXPECT_NEAR(p.z, 1.0f, 1e-5f);

  // A long trail grows its ring and keeps its order.
  SnakePathTracker longOne(0.1f);
  for (int i = 0; i < 500; ++i) longOne.Record(Vec3(0.125f * static_cast<float>(i), 0, 0), math::Identity());
  EXPECT_EQ(longOne.NodeCount(), 500u);
  longOne.GetPointAndRotation(Vec3(62.375f, 0, 0), math::Identity(), 20.0f, p, r);
  EXPECT_NEAR(p.x, 42.375f, 1e-3f);
}

TEST_F(SnakeTest, TheDefaultMilestonesGiveTheirScaleSpeedZoomAndSegments) {
  SnakeController& snake = Spawn("Snakes/RivalSnake");
  Settle(snake);
  SnakeLevelSystem& levels = *snake.LevelSystem();
  levels._milestoneProfile = {};
  levels.PrepareMilestones();  // the built-in four
  struct Row { int level; int index; float scale; float speed; float progress; };
  const Row table[] = {{0, 0, 1.0f, 1.0f, 0},      {25, 0, 1.0f, 1.075f, 0.5f}, {50, 1, 1.0f, 1.15f, 0},
                       {51, 1, 1.5f, 1.153f, 0.02f}, {100, 2, 1.5f, 1.3f, 0},    {150, 2, 2.0f, 1.45f, 0.5f},
                       {200, 3, 2.0f, 1.6f, 1},     {201, 3, 4.0f, 1.6f, 1}};
  const float baseSpeed = 4;  // the rival's authored speed
  for (const Row& row : table) {
    levels.ApplyLevel(row.level, true);
    EXPECT_EQ(levels.CurrentMilestoneIndex(), row.index) << row.level;
    EXPECT_NEAR(levels.CurrentScale(), row.scale, 1e-5f) << row.level;
    EXPECT_NEAR(snake.speed, baseSpeed * row.speed, 2e-3f) << row.level;
    EXPECT_NEAR(levels.GetMilestoneProgress(row.level), row.progress, 1e-3f) << row.level;
    EXPECT_NEAR(snake.GetTransform().LocalScale().x, row.scale, 1e-5f) << row.level;
    EXPECT_NEAR(snake.SegmentManager().SpacingMultiplier(), row.scale, 1e-5f) << row.level;
  }
  // A body segment for every five levels, counted from 0.
  levels.ApplyLevel(4, true);
  const size_t at4 = snake.View()->Segments().size();
  levels.ApplyLevel(12, true);
  EXPECT_EQ(snake.View()->Segments().size(), at4 + 2);
  levels.ApplyLevel(3, true);
  EXPECT_EQ(snake.View()->Segments().size(), at4 - 0);
  EXPECT_EQ(snake.View()->Tail()->SegmentRole(), SnakeSegmentRole::Tail);
  EXPECT_EQ(levels.CurrentLevel(), 3);
  // Growing levels keep the tail last and every link in chain order.
  levels.LevelUp(10);
  SnakeSegmentController* s = snake.View()->Head();
  size_t links = 0;
  while (s->NextSegment) {
    s = s->NextSegment.Get();
    ++links;
  }
  EXPECT_EQ(links, snake.View()->Segments().size());
  EXPECT_EQ(s, snake.View()->Tail());
}

TEST(SnakeMilestoneProfileTest, AProfileIsSortedAndItsZeroFactorsCountAsOne) {
  std::vector<SnakeLevelMilestone> list = {{100, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {50, 1.5f, -1, 1.2f, 0}};
  SnakeLevelMilestoneProfile::Normalize(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Level, 0);
  EXPECT_EQ(list[1].Level, 50);
  EXPECT_EQ(list[1].CameraZoom, 1.0f);
  EXPECT_EQ(list[2].Scale, 0.0f);  // a scale of 0 stays
  EXPECT_EQ(list[2].SpeedMultiplier, 1.0f);
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  auto profile = platform::Resources::Load<SnakeLevelMilestoneProfile>("Snakes/Milestones");
  ASSERT_TRUE(profile);
  EXPECT_GE(profile->Milestones().size(), 4u);
}

TEST_F(SnakeTest, RivalRigsNeverMoveTheCameraTheyDoNotFollow) {
  SnakeController& player = Spawn("Snakes/PlayerSnake");
  SnakeController& rival = Spawn("Snakes/RivalSnake", Vec3(10, 0, 10));
  Settle(player);
  Settle(rival);
  player.CameraFollowOffset(Vec3(0, 30, -18));
  rival.CameraFollowOffset(Vec3(0, 1, -1));  // ignored: the camera is not the rival's
  EXPECT_EQ(camera->followOffset, Vec3(0, 30, -18));
  StepSeconds(2);
  EXPECT_EQ(camera->followOffset, Vec3(0, 30, -18));
  EXPECT_FALSE(rival.Stopped());
}

TEST_F(SnakeTest, StatusEffectsAddTheirTimesAndTheLatestBoostFactorWins) {
  SnakeController& snake = Spawn("Snakes/RivalSnake");
  Settle(snake);
  snake.ActivateSpeedBoost(1.5f, 15);
  StepSeconds(5);
  snake.ActivateSpeedBoost(1.3f, 10);
  EXPECT_EQ(snake.SpeedMultiplier(), 1.3f);
  StepSeconds(19.9f);
  EXPECT_EQ(snake.SpeedMultiplier(), 1.3f);
  StepSeconds(0.2f);
  EXPECT_EQ(snake.SpeedMultiplier(), 1.0f);

  snake.ActivateInvulnerability(5);
  snake.ActivateInvulnerability(5);
  snake.ActivateInvulnerability(0);  // nothing
  StepSeconds(9.9f);
  EXPECT_TRUE(snake.IsInvulnerable());
  StepSeconds(0.2f);
  EXPECT_FALSE(snake.IsInvulnerable());
}

TEST_F(SnakeTest, TheChainIsEditedThroughTheViewAndKeepsItsTail) {
  SnakeController& snake = Spawn("Snakes/RivalSnake");
  Settle(snake);
  auto* view = dynamic_cast<SnakeView*>(snake.View());
  ASSERT_NE(view, nullptr);
  snake.OnLevelUp(3);
  ASSERT_EQ(view->Segments().size(), 6u);  // 2 + 3 body segments and the tail
  SnakeSegmentController* tail = view->Tail();
  snake.RemoveLastSegments(10);
  Step();
  ASSERT_EQ(view->Segments().size(), 1u);
  EXPECT_EQ(view->Tail(), tail);
  SnakeSegmentController* none = nullptr;
  EXPECT_FALSE(view->TryRemoveLastBodySegment(none));

  std::vector<SnakeSegmentController*> removed;
  snake.OnLevelUp(2);
  EXPECT_TRUE(view->TrySeverSegmentsFrom(tail, &removed));
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], tail);
  EXPECT_EQ(view->Segments().size(), 2u);  // the last body segment ends the chain now
  EXPECT_TRUE(view->TrySeverSegmentsFrom(view->Segments()[0], &removed));
  ASSERT_EQ(view->Segments().size(), 1u);  // emptied: a new tail from the template
  EXPECT_NE(view->Tail(), tail);
  EXPECT_EQ(view->Tail()->SegmentRole(), SnakeSegmentRole::Tail);
  for (SnakeSegmentController* s : {removed[0], removed[1], tail}) engine.Destroy(s->Owner());
  Step();
  EXPECT_EQ(view->Segments().size(), 1u);
}

TEST_F(SnakeTest, AWanderingRivalHoldsAReachedTargetForItsCooldownAndReadsBoundsEitherWay) {
  SnakeController& rival = Spawn("Snakes/RivalSnake");
  Settle(rival);
  auto* brain = rival.Owner().GetComponent<WanderingSnakeBrain>();
  brain->_minBounds = Vec2(3, 2);
  brain->_maxBounds = Vec2(-3, -2);  // reversed: the same ranges
  brain->_decisionCooldown = 5;
  brain->_arrivalDistance = 100;  // every target counts as reached at once
  brain->SetEnabled(false);
  brain->SetEnabled(true);
  brain->ReadInput();
  const Vec3 first = brain->CurrentTarget();
  EXPECT_LE(std::abs(first.x), 3.0f);
  EXPECT_LE(std::abs(first.z), 2.0f);
  StepSeconds(4.9f);
  EXPECT_EQ(brain->CurrentTarget(), first);  // reached, but held until the cooldown ends
  StepSeconds(0.2f);
  EXPECT_NE(brain->CurrentTarget(), first);
}

TEST_F(SnakeTest, TheEatingWaveRunsDownTheBodyOneSegmentAtATime) {
  SnakeController& snake = Spawn("Snakes/PlayerSnake");
  Settle(snake);
  const std::vector<SnakeSegmentController*>& chain = snake.View()->Segments();
  ASSERT_EQ(chain.size(), 3u);
  const Vec3 rest = chain[0]->GetTransform().LocalScale();
  snake.View()->Head()->PlayAnimationChain();  // the head has no pulse: straight on
  EXPECT_TRUE(chain[0]->IsAnimating());
  EXPECT_FALSE(chain[1]->IsAnimating());
  StepSeconds(0.1f);
  snake.View()->Head()->PlayAnimationChain();  // the wave is still on the first segment
  EXPECT_GT(chain[0]->GetTransform().LocalScale().x, rest.x * 1.3f);
  StepSeconds(0.1f);  // half of 0.3 s passed: the next one starts
  EXPECT_TRUE(chain[1]->IsAnimating());
  StepSeconds(0.5f);
  for (SnakeSegmentController* s : chain) {
    EXPECT_FALSE(s->IsAnimating());
    EXPECT_EQ(s->GetTransform().LocalScale(), rest);
  }
}

}  // namespace
}  // namespace game
