// The train on a small scene with a fixed clock: wagons added, removed and following the
// path, the camera targets, level-ups, boosters, wagon contacts and the rewind.
#include "game/meta/train/TrainController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/GameComponents.h"
#include "game/core/ICollectable.h"
#include "game/core/ILevelRun.h"
#include "game/core/VondleGameConstants.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/Followers.h"
#include "game/meta/train/TrainLevelSystem.h"
#include "game/meta/train/TrainVondleVisual.h"
#include "game/meta/train/WagonController.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;

// An item with no flight of its own. It notes the transform it was sent to, so a test can tell
// which wagon the train chose, and its answer can be switched to a refusal.
class RecordingItem : public ICollectable {
 public:
  int CollectableId() const override { return 0; }
  int Size() const override { return 1; }
  int MinimumMilestone() const override { return 0; }
  int LevelsGranted() const override { return 1; }
  // The target is noted even when the item refuses, so lastTarget shows the last attempt and not
  // the last success.
  bool Collect(platform::Transform& target, const Vec3&, PointAllocator*) override {
    lastTarget = &target;
    return !refuses;
  }
  bool refuses = false;
  platform::Transform* lastTarget = nullptr;
};

// The level run as the train sees it: the items per wagon and the losses it reports.
class FakeRun : public platform::Component, public ILevelRun {
 public:
  IPlayerController* Player() const override { return nullptr; }
  // Handed out by pointer to the live member, so a test can change _itemsPerWagon halfway and the
  // train meets the new value on its next read.
  const LevelModel* GetLevelModel() override { return &level; }
  void StartElementCollecting(int) override {}
  void ElementArrived(int) override {}
  platform::Transform* IsTargetElement(int) override { return nullptr; }
  // Losses are only listed and playing stays true, so several contact cases can run one after
  // another on the same scene.
  void EndWithCause(eLOSE_CAUSE cause) override { causes.push_back(cause); }
  // A plain switch that the test sets by hand: neither a loss nor Win() on the train changes it
  // here.
  bool IsPlaying() const override { return playing; }
  ILevelHud* Hud() const override { return nullptr; }
  platform::Component& RoutineHost() override { return *this; }

  LevelModel level;
  bool playing = true;
  std::vector<eLOSE_CAUSE> causes;

 protected:
  // Served for the life of the component and released with it, so the next test's run can take the
  // place.
  void OnCreated() override { platform::Instance<ILevelRun>::Serve(*this); }
  void OnDestroyed() override { platform::Instance<ILevelRun>::Release(*this); }
};

// Builds a wagon with the same parts as the hand-made first wagon: body, collider, controller,
// point allocator and a child called Visual. The "_visual" setting names that child, so the two
// names have to stay equal. The template's own name becomes the object's name, which is how the
// tests tell WagonA from WagonB.
std::shared_ptr<platform::Template> WagonTemplate(const std::string& name) {
  auto json = std::make_shared<platform::serial::Json>(platform::serial::Json::parse(R"({"object": {
      "name": ")" + name + R"(", "tag": "Wagon",
      "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider"},
        {"type": "WagonController", "settings": {"_visual": "Visual"}},
        {"type": "PointAllocator"}],
      "children": [{"name": "Visual"}]}})"));
  return std::make_shared<platform::Template>(name, json);
}

// A run, a camera, one wagon and a locomotive, already spawned and past the start sequence, so
// each test begins with a train that is free to drive. The pointers are plain views of objects
// that belong to the engine's scene.
class TrainTest : public platform::testing::EngineTest {
 protected:
  static constexpr Vec3 START_OFFSET{0, 10, -10};

  // The component types are registered before anything else because the wagon templates name their
  // components by string. Run and camera are made before the locomotive, so both exist when it
  // wakes up.
  TrainTest() {
    platform::RegisterPhysicsComponents();
    platform::RegisterRenderComponents();
    RegisterGameComponents();
    run = &Make("Run").AddComponent<FakeRun>();
    // Two items make a wagon, so a single Collect leaves the count at 1 and the second one adds a
    // wagon.
    run->level._itemsPerWagon = 2;
    camera = &Make("Camera").AddComponent<platform::FollowCamera>();
    camera->followOffset = START_OFFSET;
    camera->lens.orthographicSize = 5;

    platform::SceneObject& first = Make("FirstWagon");
    first.SetTag(std::string(VondleGameConstants::WagonTag));
    first.AddComponent<platform::Rigidbody>();
    first.AddComponent<platform::BoxCollider>();
    first.AddComponent<PointAllocator>();
    firstVisual = &Make("Visual", &first).GetTransform();
    first.AddComponent<WagonController>()._visual.Reset(firstVisual);

    platform::SceneObject& loco = Make("Train");
    // Kept inactive while its components and fields are filled in. A component's OnCreated waits
    // for activation, so it then finds the wagon, the templates, the materials and the level list
    // already set.
    loco.SetActive(false);
    loco.SetTag(std::string(VondleGameConstants::TrainTag));
    loco.AddComponent<platform::Rigidbody>();
    loco.AddComponent<platform::BoxCollider>();
    renderer = &loco.AddComponent<platform::MeshRenderer>();
    train = &loco.AddComponent<TrainController>();
    levels = &loco.AddComponent<TrainLevelSystem>();
    levels->_objectsPerLevel = {1, 1, 1, 1};
    // The train starts from this one wagon, which is why WagonCount() is 1 before any AddWagon.
    train->_lastWagon.Reset(&first);
    templates = {WagonTemplate("WagonA"), WagonTemplate("WagonB")};
    for (const auto& t : templates) train->_wagonTemplate.push_back({t->Path(), t});
    train->_trainMeshRenderer.Reset(renderer);
    train->_trainNormalMaterial = "Normal";
    train->_trainInvulnerableMaterial = "Shiny";
    loco.SetActive(true);
    // One step lets the components start before the spawn places the train at z = 1. That place is
    // deliberately off the origin, since a target at the origin counts as none.
    Step();
    train->SpawnAndInitilizeRecording(Vec3(0, 0, 1), Quat(1, 0, 0, 0));
    train->OnEndOfStartSequence();
  }

  // The value stays until the next Drive, so one call steers through all the steps that follow.
  void Drive(Vec2 stick) { platform::InputSystem::Of(engine).Action("Move").WriteValue(stick); }
  platform::Vec3 LocoPosition() const { return train->Transform()->Position(); }

  FakeRun* run = nullptr;
  platform::FollowCamera* camera = nullptr;
  platform::Transform* firstVisual = nullptr;
  platform::MeshRenderer* renderer = nullptr;
  TrainController* train = nullptr;
  TrainLevelSystem* levels = nullptr;
  std::vector<std::shared_ptr<platform::Template>> templates;
};

TEST_F(TrainTest, WagonsComeFromTheTemplatesInTurnAndTheCameraTargetsFollowTheirCount) {
  EXPECT_EQ(train->WagonCount(), 1);
  EXPECT_EQ(train->LastSegmentVisual(), firstVisual);
  for (int i = 0; i < 3; ++i) train->AddWagon();
  ASSERT_EQ(train->WagonCount(), 4);
  // The index starts at 1 and wraps around the two templates.
  EXPECT_EQ(train->Wagon(1)->Owner().Name(), "WagonB");
  EXPECT_EQ(train->Wagon(2)->Owner().Name(), "WagonA");
  EXPECT_EQ(train->Wagon(3)->Owner().Name(), "WagonB");
  // 2.53 is the spacing between neighbouring wagons. It holds at once, before any step has run, so
  // a new wagon is placed behind the last one and does not have to catch up.
  EXPECT_NEAR(glm::distance(train->Wagon(1)->Position(), train->Wagon(0)->Position()), 2.53f, 1e-4f);
  EXPECT_EQ(train->LastSegmentVisual(), &train->Wagon(3)->Owner().FindChild("Visual")->GetTransform());
  train->RemoveLastSegments(1);
  EXPECT_EQ(train->WagonCount(), 3);
  // The targets grow with the wagons beyond the first. Three wagons count as 2: the offset goes
  // from (0, 10, -10) to (0, 12, -12) and the orthographic size from 5 to 7.
  EXPECT_EQ(train->TargetCameraDistance(), START_OFFSET + 2.0f * Vec3(0, 1, -1));
  EXPECT_FLOAT_EQ(train->TargetOrthographicSize(), 5 + 2);
  // The camera eases toward the targets while the train runs.
  StepSeconds(8);
  // The way to go was 2 * sqrt(2), about 2.83, so a rest of 0.35 means that most of it is done.
  // The easing only nears its target, hence no exact comparison.
  EXPECT_NEAR(glm::distance(camera->followOffset, START_OFFSET + 2.0f * Vec3(0, 1, -1)), 0, 0.35f);

  // With no template to pick from, the train must log an error and keep its three wagons instead
  // of indexing into an empty list.
  train->_wagonTemplate.clear();
  platform::testing::LogCapture log;
  train->AddWagon();
  EXPECT_EQ(train->WagonCount(), 3);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no wagon templates"));
}

// A new wagon's visual grows in from almost nothing after a tenth of a second, springing
// past its size before it settles.
TEST_F(TrainTest, ANewWagonGrowsInWithASpring) {
  train->AddWagon();
  const platform::Transform& visual = train->Wagon(1)->Owner().FindChild("Visual")->GetTransform();
  EXPECT_FLOAT_EQ(visual.LocalScale().x, 0.01f);
  StepSeconds(0.08f);
  EXPECT_FLOAT_EQ(visual.LocalScale().x, 0.01f) << "the delay";
  float largest = 0;
  // The overshoot lasts only a few steps, so the largest scale is gathered step by step; a single
  // look at the end could miss it.
  for (int i = 0; i < 66; ++i) {
    Step();
    largest = std::max(largest, visual.LocalScale().x);
  }
  EXPECT_GT(largest, 1.05f);
  StepSeconds(0.2f);
  // Exact equality is meant: the tween has to finish on the full size, not merely near it.
  EXPECT_EQ(visual.LocalScale(), Vec3(1));
}

TEST_F(TrainTest, RemovingWagonsKeepsTheFirstAndResetsTheItemCount) {
  struct Case {
    int wagonsAdded;
    int removed;
    int wagonsLeft;
    int countLeft;
  };
  // In order: three wagons less three still keep the first; with only the first there is nothing
  // to remove, yet the count clears; removing 0 leaves both the wagons and the count alone; four
  // less one gives three and clears the count.
  const Case cases[] = {{2, 3, 1, 0}, {0, 3, 1, 0}, {2, 0, 3, 1}, {3, 1, 3, 0}};
  RecordingItem item;
  for (const Case& c : cases) {
    // Far more than there are, so every case starts from the first wagon alone with a count of 0.
    // The third case needs this most, as it leaves three wagons and a count of 1.
    train->RemoveLastSegments(100);
    for (int i = 0; i < c.wagonsAdded; ++i) train->AddWagon();
    train->Collect(item);  // one of two toward the next wagon
    ASSERT_EQ(train->CurrentWagonObjectCount(), 1);
    train->RemoveLastSegments(c.removed);
    EXPECT_EQ(train->WagonCount(), c.wagonsLeft) << c.wagonsAdded << " less " << c.removed;
    EXPECT_EQ(train->CurrentWagonObjectCount(), c.countLeft) << c.wagonsAdded << " less " << c.removed;
    Step();
  }
}

TEST_F(TrainTest, ItemsFlyIntoTheLastWagonAndEveryItemsPerWagonAddsOne) {
  RecordingItem item;
  EXPECT_TRUE(train->Collect(item));
  // The target is picked before the new wagon is added. The item that completes a pair still flies
  // to the old last wagon, and only the third item goes to Wagon(1).
  EXPECT_EQ(item.lastTarget, train->Wagon(0));
  EXPECT_EQ(train->WagonCount(), 1);
  EXPECT_TRUE(train->Collect(item));
  EXPECT_EQ(train->WagonCount(), 2);
  EXPECT_EQ(train->CurrentWagonObjectCount(), 0);
  train->Collect(item);
  EXPECT_EQ(item.lastTarget, train->Wagon(1));
  item.refuses = true;
  // A refused item must not move the count, which stays at the 1 left by the third item.
  EXPECT_FALSE(train->Collect(item));
  EXPECT_EQ(train->CurrentWagonObjectCount(), 1);

  // The count already stands at 1, which is the new quota. Each of the next two items must still
  // bring just one wagon, from 2 to 4, with no extra one for the leftover.
  run->level._itemsPerWagon = 1;  // one wagon per item
  item.refuses = false;
  train->Collect(item);
  train->Collect(item);
  EXPECT_EQ(train->WagonCount(), 4);
}

TEST_F(TrainTest, TheWagonsFollowThePathAtTheirSpacing) {
  train->AddWagon();
  train->AddWagon();
  Drive(Vec2(0, 1));
  StepSeconds(3);
  Drive(Vec2(1, 0));  // a turn to the right
  StepSeconds(4);
  // The path limit checked at the end is 20.24 plus a margin. The train has to go further than
  // that, or the path could be short without ever having been trimmed.
  EXPECT_GT(train->DistanceTraveled(), 25);
  for (int k = 0; k < 3; ++k) {
    // Wagon k belongs (k + 1) spacings behind the locomotive along the path: 2.53, 5.06 and 7.59.
    // Measuring along the path and not in a straight line keeps the check valid around the turn.
    const TrainController::PathNode spot = train->GetPointAndRotation(2.53f * static_cast<float>(k + 1));
    EXPECT_NEAR(glm::distance(train->Wagon(k)->Position(), spot.Position), 0, 0.2f) << "wagon " << k;
  }
  // The path is trimmed to twice the span of the wagons.
  EXPECT_LE(train->PathLength(), 2 * 2.53f * 4 + 0.2f);
}

// Steering runs per physics step: half a second of a hard right turns the locomotive by
// rotationSpeed / 2 and covers the same ground at any frame rate.
TEST_F(TrainTest, TheTurnRateAndSpeedDoNotDependOnTheFrameRate) {
  std::vector<std::pair<float, Vec3>> results;
  for (float dt : {1 / 30.0f, 1 / 60.0f, 1 / 144.0f}) {
    SCOPED_TRACE(dt);
    // Each rate starts from the same place and heading. The train is held during the respawn and
    // let go afterwards, so nothing of the previous round's drive carries over into the measured
    // turn.
    train->SetStopped(true);
    train->SpawnAndInitilizeRecording(Vec3(0, 0, 1), Quat(1, 0, 0, 0));
    train->SetStopped(false);
    Drive(Vec2(0, 0));
    StepSeconds(1, dt);  // the speed back to 0
    Drive(Vec2(1, 0));
    StepSeconds(0.5f, dt);
    const Vec3 forward = train->Transform()->Rotation() * platform::math::FORWARD;
    // The angle away from +z, positive toward +x, so a right turn gives a positive value.
    const float turned = std::atan2(forward.x, forward.z);
    EXPECT_NEAR(turned, train->rotationSpeed * 0.5f, 0.05f);
    results.push_back({turned, LocoPosition()});
  }
  // Every rate is compared with the first, 1/30. A turn applied once per frame would differ by
  // almost five times between 1/30 and 1/144.
  for (const auto& [turned, at] : results) {
    EXPECT_NEAR(turned, results[0].first, 0.05f);
    EXPECT_NEAR(glm::distance(at, results[0].second), 0, 0.15f);
  }
}

TEST_F(TrainTest, ATargetAtTheWorldOriginCountsAsNone) {
  train->SetStopped(true);
  train->SpawnAndInitilizeRecording(Vec3(0), Quat(1, 0, 0, 0));
  train->SetStopped(false);
  // Read after the respawn, so it holds whatever points the spawn itself laid down and only new
  // ones would show.
  const int points = train->PathPointCount();
  StepSeconds(0.5f);  // no stick: the target is the body's own place, the origin
  EXPECT_EQ(train->PathPointCount(), points);
  EXPECT_FLOAT_EQ(train->DistanceTraveled(), 0);
  EXPECT_EQ(LocoPosition(), Vec3(0));
}

TEST_F(TrainTest, EachLevelUpAddsATenthOfTheStartingSpeedAndABoostMultipliesIt) {
  Drive(Vec2(0, 1));
  // The steps are added and not compounded: 5 + 0.5 each time. Ten percent of the current speed
  // would give 6.05 at the second level-up instead of 6.
  const float speeds[] = {5.5f, 6, 6.5f};
  for (float expected : speeds) {
    train->OnLevelUp(1);
    EXPECT_NEAR(train->speed, expected, 1e-4f);
  }
  EXPECT_EQ(train->CurrentLevel(), 4);
  // OnLevelUp was called on the train alone, so this also shows that the train hands its level on
  // to the level system.
  EXPECT_EQ(levels->CurrentLevel(), 3);  // the level system, from 0, agrees
  train->ActivateSpeedBoost(2, 10);
  // Time for the speed to reach its target of 6.5 * 2 = 13, while the ten seconds of boost are
  // still running.
  StepSeconds(3);
  EXPECT_NEAR(train->CurrentSpeed(), 13, 1e-3f);
}

TEST_F(TrainTest, BoostersStackTheirTimesAndTheClocksStandWithTheCountdown) {
  train->ActivateSpeedBoost(1.5f, 15);
  train->ActivateSpeedBoost(1.3f, 5);  // the later factor, the times added
  EXPECT_FLOAT_EQ(train->SpeedMultiplier(), 1.3f);
  EXPECT_FLOAT_EQ(train->SpeedBoostTimeLeft(), 20);
  train->ActivateSpeedBoost(3, 0);  // no time: nothing
  EXPECT_FLOAT_EQ(train->SpeedMultiplier(), 1.3f);

  train->ActivateInvulnerability(10);
  EXPECT_EQ(renderer->material, "Shiny");
  train->ActivateInvulnerability(5);
  EXPECT_FLOAT_EQ(train->InvincibilityTimeLeft(), 15);
  EXPECT_EQ(renderer->material, "Shiny");

  // A paused TimeCounter freezes both booster clocks. The three seconds below must take nothing
  // from the 20 and the 15.
  TimeCounter& countdown = Make("Countdown").AddComponent<TimeCounter>();
  countdown.Pause();
  StepSeconds(3);
  EXPECT_FLOAT_EQ(train->SpeedBoostTimeLeft(), 20);
  EXPECT_FLOAT_EQ(train->InvincibilityTimeLeft(), 15);
  countdown.Resume();
  // Just past the 15 seconds of invulnerability: the material goes back, while the boost still has
  // 4.5 seconds. The next 5 seconds end that as well.
  StepSeconds(15.5f);
  EXPECT_FALSE(train->IsInvulnerable());
  EXPECT_EQ(renderer->material, "Normal");
  EXPECT_FLOAT_EQ(train->SpeedMultiplier(), 1.3f);
  StepSeconds(5);
  EXPECT_FLOAT_EQ(train->SpeedMultiplier(), 1);
  EXPECT_FLOAT_EQ(train->SpeedBoostTimeLeft(), 0);
}

TEST_F(TrainTest, TouchingAWagonLosesUnlessItIsTheFirstTheTrainIsInvulnerableOrCollisionsAreOff) {
  for (int i = 0; i < 2; ++i) train->AddWagon();
  platform::Collider* second = train->Wagon(1)->Owner().GetComponent<platform::Collider>();
  // A wagon joins with its collider off for five seconds, so that it can't cause a loss while it
  // is still falling into line. Contacts before that would prove nothing here.
  EXPECT_FALSE(second->Enabled());  // the grace period
  StepSeconds(5.1f);
  EXPECT_TRUE(second->Enabled());

  struct Case {
    int wagon;
    bool invulnerable;
    bool collisionsOn;
    size_t losses;
  };
  // The first wagon is harmless even with no protection. The second loses the level, and the third
  // shows the two ways to prevent it: invulnerability, and collisions switched off.
  const Case cases[] = {{0, false, true, 0}, {1, false, true, 1}, {2, true, true, 0}, {2, false, false, 0}};
  for (const Case& c : cases) {
    run->causes.clear();
    train->SetWagonCollisionsEnabled(c.collisionsOn);
    if (c.invulnerable) train->ActivateInvulnerability(1);
    // Put the wagon right on the locomotive: the next step reports the contact.
    platform::Rigidbody* body = train->Wagon(c.wagon)->Owner().GetComponent<platform::Rigidbody>();
    body->SetPosition(LocoPosition() + Vec3(0.2f, 0, 0));
    // Three steps give the contact time to be reported, and it has to count as one loss however
    // many of them it lasts.
    Step(3);
    EXPECT_EQ(run->causes.size(), c.losses) << "wagon " << c.wagon;
    if (c.losses) {
      EXPECT_EQ(run->causes[0], eLOSE_CAUSE::COLLISION_WAGON);
    }
    // Longer than the one second of invulnerability, so the protection of one case has run out
    // before the next begins.
    StepSeconds(1.1f);
    train->SetWagonCollisionsEnabled(true);
  }
}

TEST_F(TrainTest, ARewindReplaysTheHistoryAndRemovesTheWagonsAddedWithinIt) {
  Drive(Vec2(0, 1));
  StepSeconds(1);
  // Added one second into the drive, so both wagons are younger than the start of the history and
  // the rewind has to take them away again.
  train->AddWagon();
  train->AddWagon();
  StepSeconds(2);
  const Vec3 before = LocoPosition();
  // The history must hold enough snapshots to give the rewind a real way back, and stay under its
  // upper bound of 26 after about three seconds.
  ASSERT_GT(train->HistoryCount(*train->Transform()), 5);
  ASSERT_LT(train->HistoryCount(*train->Transform()), 26);

  train->ActivateRewind();
  EXPECT_TRUE(train->Stopped());
  // The limit of 600 steps turns a rewind that never ends into a failed test instead of a hang.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 600 && train->IsRewinding(); ++i) Step();
    return !train->IsRewinding();
  }());
  EXPECT_EQ(train->WagonCount(), 1);
  EXPECT_FALSE(train->Stopped());
  EXPECT_LT(LocoPosition().z, before.z - 5);  // back toward the spawn
  // The history is used up by the replay, so the same stretch can't be rewound twice.
  EXPECT_EQ(train->HistoryCount(*train->Transform()), 0);

  // Right after, before any snapshot, a second rewind replays nothing: it ends at once.
  const Vec3 after = LocoPosition();
  train->ActivateRewind();
  Step(2);
  EXPECT_FALSE(train->IsRewinding());
  EXPECT_EQ(LocoPosition(), after);
}

// The rewind gives back only the stop it made, and only to a level still being played.
TEST_F(TrainTest, ARewindEndsWithTheTrainAsTheLevelLeftIt) {
  struct Case {
    const char* name;
    bool stoppedBefore;
    bool wonDuringRewind;
    bool movesAfter;
  };
  for (const Case c : {Case{"moving, still playing", false, false, true}, Case{"won meanwhile", false, true, false},
                       Case{"held before it", true, false, false}}) {
    SCOPED_TRACE(c.name);
    // The case before may have left the run over and the train stopped, so both are put back
    // first.
    run->playing = true;
    train->SetStopped(false);
    Drive(Vec2(0, 1));
    // A second of driving gives the rewind enough to replay that the win after the first step
    // falls in the middle of it.
    StepSeconds(1);
    // Stopped by someone else before the rewind, so the rewind did not make this stop and must
    // leave it in place.
    if (c.stoppedBefore) train->SetStopped(true);
    train->ActivateRewind();
    Step();
    if (c.wonDuringRewind) {
      train->Win();
      run->playing = false;
    }
    for (int i = 0; i < 600 && train->IsRewinding(); ++i) Step();
    ASSERT_FALSE(train->IsRewinding());
    EXPECT_EQ(train->Stopped(), !c.movesAfter);
    const Vec3 at = LocoPosition();
    // The stick is still pushed forward, so the position shows whether the train is really free,
    // beyond what its flag says.
    StepSeconds(0.5f);
    EXPECT_EQ(LocoPosition() != at, c.movesAfter);
  }
}

// The rider picks an idle variation at start, a new one with a "change" every five
// seconds, and cheers on Happy.
TEST_F(TrainTest, TheRiderChangesItsIdleEveryFiveSecondsAndCheersOnHappy) {
  platform::AnimatorController controller;
  controller.name = "Rider";
  const std::pair<const char*, platform::AnimatorParameterType> parameters[] = {
      {TrainVondleVisual::RANDOM_PARAMETER, platform::AnimatorParameterType::Int},
      {TrainVondleVisual::CHANGE_PARAMETER, platform::AnimatorParameterType::Trigger},
      {TrainVondleVisual::HAPPY_PARAMETER, platform::AnimatorParameterType::Trigger}};
  for (const auto& [name, type] : parameters) {
    platform::AnimatorParameter p;
    p.name = name;
    p.type = type;
    controller.parameters.push_back(p);
  }
  platform::AnimatorStateDesc idle;
  idle.name = "Idle";
  // A single state without transitions: nothing uses up the triggers, so GetBool can still read
  // them after they are set.
  controller.states.push_back(idle);
  platform::SceneObject& rider = Make("Rider");
  platform::Animator& animator = rider.AddComponent<platform::Animator>();
  // Set before the rider's component is added, because that one writes its first variation into
  // the animator at start.
  animator.SetController(controller);
  TrainVondleVisual& visual = rider.AddComponent<TrainVondleVisual>();
  Step();
  const auto variation = [&] { return animator.GetInteger(TrainVondleVisual::RANDOM_PARAMETER); };
  EXPECT_GE(variation(), 0);
  EXPECT_LT(variation(), TrainVondleVisual::VARIATIONS);
  // The two waits straddle the fifth second: nothing at 4.9, the trigger at 5.1.
  StepSeconds(4.9f);
  EXPECT_FALSE(animator.GetBool(TrainVondleVisual::CHANGE_PARAMETER));
  StepSeconds(0.2f);
  EXPECT_TRUE(animator.GetBool(TrainVondleVisual::CHANGE_PARAMETER));
  // Only the range is checked, not that the new variation differs from the old one.
  EXPECT_LT(variation(), TrainVondleVisual::VARIATIONS);
  EXPECT_FALSE(animator.GetBool(TrainVondleVisual::HAPPY_PARAMETER));
  visual.Happy();
  EXPECT_TRUE(animator.GetBool(TrainVondleVisual::HAPPY_PARAMETER));
}

TEST_F(TrainTest, ThePhysicsStepsAndFramesOfARunningTrainAllocateNothing) {
  for (int i = 0; i < 5; ++i) train->AddWagon();
  Drive(Vec2(0.3f, 1));
  // By now the wagons have also finished growing in and their five seconds without a collider are
  // over, so the count below covers steady driving only.
  StepSeconds(12);  // the path and every history ring at their size
  platform::testing::AllocationCounter allocations;
  StepSeconds(2);
  EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace game
