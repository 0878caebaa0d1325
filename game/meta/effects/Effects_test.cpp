// The small visual effects and the breakable prop on a fixed clock: flash pulses on
// unscaled time, blinking lifetimes, billboards, steady rotation, and a prop that breaks
// once when the train touches it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameComponents.h"
#include "game/core/VondleGameConstants.h"
#include "game/meta/effects/BreakableObject.h"
#include "game/meta/effects/CameraImageEffect.h"
#include "game/core/IPlayerController.h"
#include "game/meta/effects/ExampleExplosionConsequence.h"
#include "game/meta/effects/ExplodeOnTrainCollision.h"
#include "game/meta/effects/Rotate.h"
#include "game/meta/effects/TimedBlinkingLifetime.h"
#include "game/meta/effects/WhiteFlashSimple.h"
#include "game/meta/effects/WorldSpaceCanvasBillboard.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/UiTestFixture.h"

namespace game {
namespace {

using platform::Vec3;

class EffectsTest : public platform::ui::testing::UiTest {
 protected:
  EffectsTest() { RegisterGameComponents(); }
  // The time scale is static and outlives the fixture, so a test that pauses the clock would
  // otherwise leave the next one paused.
  ~EffectsTest() override { platform::Time::SetTimeScale(1); }

  // Builds a canvas with one white, fully transparent image and a flash that drives it; the image
  // is kept in the fixture so that tests can read its alpha.
  WhiteFlashSimple& MakeFlash() {
    platform::SceneObject& canvas = MakeCanvas("Canvas");
    platform::SceneObject& o = MakeImage("Flash", canvas, 0, 0, 100, 100);
    image = o.GetComponent<platform::ui::Image>();
    image->color = platform::Color(1, 1, 1, 0);
    WhiteFlashSimple& flash = o.AddComponent<WhiteFlashSimple>();
    flash.overlayImage.Reset(image);
    return flash;
  }

  // Not owned: it belongs to the object made in MakeFlash and stays null in tests that don't call
  // it.
  platform::ui::Image* image = nullptr;
};

TEST_F(EffectsTest, TheCameraEffectPassesEachFinishedImageThroughItsMaterialWhileEnabled) {
  platform::SceneObject& o = Make("Camera");
  platform::Camera& camera = o.AddComponent<platform::Camera>();
  // The camera has to be on the object first: OnEnabled looks for it there, and without one it
  // logs an error and adds no pass.
  CameraImageEffect& effect = o.AddComponent<CameraImageEffect>();
  // Set after the component was added, which works because the pass reads the name when it runs.
  effect.EffectMaterial = "Vignette";
  Step();
  ASSERT_EQ(camera.LastPasses().size(), 1u);
  EXPECT_EQ(camera.LastPasses()[0], "Vignette");
  effect.SetEnabled(false);
  Step();
  // Disabling disposes the connection, so the camera renders on with no pass; enabling below must
  // add exactly one again.
  EXPECT_TRUE(camera.LastPasses().empty());
  effect.SetEnabled(true);
  Step();
  EXPECT_EQ(camera.LastPasses().size(), 1u);
  platform::Destroy(o);
  Step();
}

TEST_F(EffectsTest, AFlashPulsesTwiceOnUnscaledTimeAndEndsTransparent) {
  WhiteFlashSimple& flash = MakeFlash();
  platform::Time::SetTimeScale(0);  // a paused game still flashes
  flash.Flash();
  float peak = 0;
  for (int i = 0; i < 3; ++i) {  // the rise of 0.04 s takes three frames
    Step();
    // The highest alpha is tracked because the peak may fall on a frame before the last of the
    // three.
    peak = std::max(peak, image->color.a);
  }
  EXPECT_FLOAT_EQ(peak, 1);
  Step(12);  // the fall of 0.1 s, then the second pulse
  EXPECT_TRUE(flash.IsFlashing());
  // The first pulse reached 1, so a value under 0.71 this far in shows that the alpha has come
  // down from that peak while the flash is still running.
  EXPECT_LT(image->color.a, 0.71f);
  Step(12);
  EXPECT_FALSE(flash.IsFlashing());
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FLOAT_EQ(image->color.r, 1);  // the colour keeps its red, green and blue

  flash.on1 = 0;  // a zero rise reaches the peak in its first frame
  flash.Flash();
  // No Step lies between the call and this check, so Flash itself must already have written the
  // peak.
  EXPECT_FLOAT_EQ(image->color.a, 1);
  flash.Owner().SetActive(false);  // disabled mid-pulse: transparent
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FALSE(flash.IsFlashing());
}

TEST_F(EffectsTest, ALoopWaitsWithinTheRangeInEitherOrderAndStopsWhenSwitchedOff) {
  WhiteFlashSimple& flash = MakeFlash();
  flash.SetIntervalRange(16, 6);  // the same as (6, 16)
  flash.SetLoop(true);
  EXPECT_TRUE(flash.IsLooping());
  // Just short of the lower bound of 6 s, so the image must still be dark whatever wait was drawn.
  StepSeconds(5.9f);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  int flashes = 0;
  bool lit = false;
  // 1200 frames, which is 20 s at 60 frames a second.
  for (int i = 0; i < 60 * 20; ++i) {
    Step();
    // Counts changes from dark to lit, not lit frames, so a flash lasting several frames isn't
    // counted once for each of them.
    if (image->color.a > 0 && !lit) ++flashes;
    lit = image->color.a > 0;
  }
  // Even the longest wait of 16 s ends within the 5.9 + 20 = 25.9 s stepped so far, so at least
  // one flash must have shown.
  EXPECT_GE(flashes, 1);
  EXPECT_LE(flashes, 3);
  flash.SetLoop(false);
  EXPECT_FALSE(flash.IsLooping());
}

TEST_F(EffectsTest, ABlinkingLifetimeBlinksThenDestroysItsObjectAndStartsOverWhenEnabledAgain) {
  platform::SceneObject& drop = Make("Drop");
  // Kept inactive while it is put together, so that the lifetime starts at the SetActive below
  // with its child already in place.
  drop.SetActive(false);
  platform::SceneObject& look = Make("Look", &drop);
  auto& life = drop.AddComponent<TimedBlinkingLifetime>();
  drop.SetActive(true);
  StepSeconds(1.4f);
  EXPECT_TRUE(look.ActiveSelf());  // still
  StepSeconds(0.2f);
  EXPECT_FALSE(look.ActiveSelf());  // the slow blink's first toggle
  // Taken back to a pool mid-blink: shown as at creation, the life starts over.
  drop.SetActive(false);
  EXPECT_TRUE(look.ActiveSelf());
  drop.SetActive(true);
  // Counts from the second enabling. Had the clock run on from the first 1.6 s, it would now stand
  // at 4.5 s, well past the end of the life near 3 s.
  StepSeconds(2.9f);
  EXPECT_FALSE(drop.IsDestroyQueued());
  StepSeconds(0.2f);
  // The order matters: life is a reference into the object, so it is read only if Drop can still
  // be found.
  EXPECT_TRUE(engine.Find("Drop") == nullptr || life.IsDestroying());

  // An object without children gives the lifetime nothing to blink, which is the case that warns.
  platform::SceneObject& bare = Make("Bare");
  bare.SetActive(false);
  bare.AddComponent<TimedBlinkingLifetime>();
  // Capturing starts before the activation, because the warning is expected from that call itself,
  // with no frame stepped.
  platform::testing::LogCapture log;
  bare.SetActive(true);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Bare has TimedBlinkingLifetime but no blink target set."));
}

TEST_F(EffectsTest, ABillboardFacesAwayFromTheCameraUprightAndKeepsItsTurnRightAtTheCamera) {
  platform::Camera& camera = Make("Camera").AddComponent<platform::Camera>();
  camera.GetTransform().SetPosition(Vec3(0, 10, -10));
  platform::SceneObject& sign = MakeCanvas("Sign", platform::ui::RenderMode::WorldSpace);
  sign.GetTransform().SetPosition(Vec3(0, 0, 0));
  auto& billboard = sign.AddComponent<WorldSpaceCanvasBillboard>();
  billboard.SetCamera(&camera);
  Step();
  // Camera to sign is (0, -10, 10); with the vertical axis locked the y part drops out, leaving
  // (0, 0, 1) once normalized.
  EXPECT_NEAR(glm::distance(sign.GetTransform().Forward(), Vec3(0, 0, 1)), 0, 1e-4f);  // upright
  billboard._lockVerticalAxis = false;
  Step();
  // Unlocked, the same direction keeps its y part, so the sign tilts 45 degrees downward.
  EXPECT_NEAR(glm::distance(sign.GetTransform().Forward(), glm::normalize(Vec3(0, -10, 10))), 0, 1e-4f);
  const platform::Quat turned = sign.GetTransform().Rotation();
  // Only 0.005 units from the sign, too close to give a usable direction. Following it would turn
  // the sign straight down, so an unchanged rotation shows that the update was skipped.
  camera.GetTransform().SetPosition(Vec3(0, 0.005f, 0));
  Step();
  EXPECT_EQ(sign.GetTransform().Rotation(), turned);
}

TEST_F(EffectsTest, RotateTurnsItsBodyAboutItsOwnAxesEachPhysicsStep) {
  platform::SceneObject& wheel = Make("Wheel");
  // Kinematic, so neither gravity nor contacts add to the rotation being measured.
  wheel.AddComponent<platform::Rigidbody>().isKinematic = true;
  auto& rotate = wheel.AddComponent<ImageEffects::Example::Rotate>();
  rotate.RotationSpeed = 90;
  rotate.Axis = Vec3(0, 1, 0);
  StepSeconds(1, 0.02f);
  // Fifty steps of 0.02 s turn 1.8 degrees each. The tolerance of 0.5 is less than one step, so a
  // lost or doubled step fails the test.
  EXPECT_NEAR(wheel.GetTransform().EulerAngles().y, 90, 0.5f);
}

// A crate with a solid child and two loose pieces, wired up while inactive and then started, so
// that each test begins with an unbroken prop.
class BreakableTest : public EffectsTest {
 protected:
  BreakableTest() {
    platform::SceneObject& prop = Make("Crate");
    prop.SetActive(false);
    // In place before BreakableObject looks for it in OnCreated; without a collider the push would
    // start from the object's position instead.
    prop.AddComponent<platform::BoxCollider>();
    solid = &Make("Solid", &prop);
    pieces = &Make("Pieces", &prop);
    for (Vec3 at : {Vec3(1, -0.4f, 0), Vec3(-1, 0.2f, 0)}) {
      platform::SceneObject& piece = Make("Piece", pieces);
      piece.GetTransform().SetPosition(at);
      piece.AddComponent<platform::Rigidbody>();
    }
    breakable = &prop.AddComponent<BreakableObject>();
    breakable->_solidObject.Reset(solid);
    breakable->_piecesParent.Reset(pieces);
    prop.AddComponent<ExampleExplosionConsequence>();
    // Activated after both references are set, since OnStart uses them to show the solid and hide
    // the pieces. The Step that follows gives it a frame to run in.
    prop.SetActive(true);
    Step();
  }
  // A body driven into the crate until their contact is reported.
  void Touch(std::string_view tag) {
    platform::SceneObject& car = Make("Car");
    car.SetTag(std::string(tag));
    car.GetTransform().SetPosition(Vec3(0, 0, -3));
    // At 10 units a second the car could cover 5 units in the half second below, more than the 3
    // that separate it from the crate's centre.
    car.AddComponent<platform::Rigidbody>().velocity = Vec3(0, 0, 10);
    car.AddComponent<platform::SphereCollider>();
    StepSeconds(0.5f);
    // Removed at once, so that the next Touch can start another car from the same place without
    // meeting this one.
    engine.DestroyNow(car);
  }

  platform::SceneObject* solid = nullptr;
  platform::SceneObject* pieces = nullptr;
  BreakableObject* breakable = nullptr;
};

TEST_F(BreakableTest, OnlyTheTrainBreaksItOnceThePiecesFlyNeverDownAndTheConsequenceRunsOnce) {
  EXPECT_FALSE(pieces->ActiveSelf());
  Touch("Untagged");
  EXPECT_FALSE(breakable->IsBroken());

  platform::testing::LogCapture log;
  Touch(VondleGameConstants::TrainTag);
  EXPECT_TRUE(breakable->IsBroken());
  EXPECT_FALSE(solid->ActiveSelf());
  for (int i = 0; i < pieces->GetTransform().ChildCount(); ++i) {
    const platform::Rigidbody* body = pieces->GetTransform().GetChild(i)->Owner().GetComponent<platform::Rigidbody>();
    EXPECT_GE(body->velocity.y, 0) << "piece " << i;  // the lower piece flies level or up too
    // The direction has length 1 and _explosionForce keeps its default of 5, so a piece of mass 1
    // leaves at speed 5.
    EXPECT_NEAR(glm::length(body->velocity), 5, 1e-3f);
  }
  breakable->Break();  // again: nothing
  Touch(VondleGameConstants::TrainTag);
  // Just past the default _piecesLifetime of 3 s, which has been running since the first train
  // contact.
  StepSeconds(3.1f);
  EXPECT_EQ(engine.Find("Crate/Pieces"), nullptr);
  // The consequence logs MESSAGE when it runs, so matching lines count its runs: two train
  // contacts and a direct Break must add up to one.
  size_t consequences = 0;
  for (const auto& line : log.Lines())
    if (line.text.find(ExampleExplosionConsequence::MESSAGE) != std::string::npos) ++consequences;
  EXPECT_EQ(consequences, 1u);
}

// A player that only drives: its desired velocity is what the props read.
class Driver : public PlayerControllerBase {
 public:
  // What DesiredVelocity reports, separate from the velocity of the rigidbody on the same object,
  // so a test can roll the train in while its player claims to stand still.
  Vec3 velocity{0};
  int CurrentLevel() const override { return 1; }
  platform::Vec3 DesiredVelocity() const override { return velocity; }
  bool Collect(ICollectable&) override { return false; }
  void OnUpdateLevelVisual(float) override {}
  void DisableLevelUpVisuals() override {}
  bool IsCameraOrthographic() const override { return false; }
  platform::Vec3 CameraFollowOffset() const override { return Vec3(0); }
  void CameraFollowOffset(const platform::Vec3&) override {}
  float CameraOrthographicSize() const override { return 0; }
  void CameraOrthographicSize(float) override {}
  bool IsInvulnerable() const override { return false; }
  float InvincibilityTimeLeft() const override { return 0; }
  bool IsMagnetActive() const override { return false; }
  void RemoveLastSegments(int) override {}
  void ActivateSpeedBoost(float, float) override {}
  void ActivateInvulnerability(float) override {}
  void ActivateRewind() override {}
  void ActivateMagnet(float) override {}
  float MagnetProgress(float) const override { return 0; }
  void OnLevelUp(int) override {}
  platform::Transform* Visual() const override { return nullptr; }
  platform::Transform* LastSegmentVisual() const override { return nullptr; }
  bool Stopped() const override { return false; }
  float DistanceTraveled() const override { return 0; }
  void SetStopped(bool) override {}
  void SpawnAndInitilizeRecording(const platform::Vec3&, const platform::Quat&) override {}
  void OnEndOfStartSequence() override {}
  void Win() override {}
  void Lose() override {}
};

// A barrel with one visual and two parts, plus a coin template built in memory that a test can
// hand to the prop.
class ExplodeTest : public EffectsTest {
 protected:
  ExplodeTest() {
    platform::SceneObject& prop = Make("Barrel");
    prop.SetActive(false);
    prop.AddComponent<platform::Rigidbody>().isKinematic = true;
    prop.AddComponent<platform::BoxCollider>();
    visual = &Make("Visual", &prop);
    platform::SceneObject& parts = Make("Parts", &prop);
    for (Vec3 at : {Vec3(0, 0, 1), Vec3(1, 0, 0)}) {
      platform::SceneObject& part = Make("Part", &parts);
      part.GetTransform().SetLocalPosition(at);
      // The parts start out kinematic and as triggers, so they stay put until the explosion; the
      // tests check that it releases them.
      part.AddComponent<platform::Rigidbody>().isKinematic = true;
      part.AddComponent<platform::BoxCollider>().isTrigger = true;
      bodies.push_back(part.GetComponent<platform::Rigidbody>());
    }
    prop_ = &prop.AddComponent<ExplodeOnTrainCollision>();
    prop_->_visual.Reset(&visual->GetTransform());
    prop_->_brokenParts.Reset(&parts.GetTransform());
    // With no vertical boost, the tests can expect a part's speed to be exactly its impulse
    // divided by its mass.
    prop_->_verticalBoost = 0;
    auto json = std::make_shared<platform::serial::Json>(platform::serial::Json::parse(
        R"({"object": {"name": "Coin", "components": [{"type": "SphereCollider", "settings": {"isTrigger": true}}]}})"));
    coin = std::make_shared<platform::Template>("Coin", json);
    prop.SetActive(true);
  }
  // The train driven into the barrel from -Z; it is stopped when `speed` is 0.
  Driver& Hit(float speed) {
    platform::SceneObject& train = Make("Train");
    train.SetTag(std::string(VondleGameConstants::TrainTag));
    train.GetTransform().SetPosition(Vec3(0, 0, -1.5f));
    train.AddComponent<platform::Rigidbody>().velocity = Vec3(0, 0, 5);
    train.AddComponent<platform::SphereCollider>();
    Driver& driver = train.AddComponent<Driver>();
    // Sets just the reported velocity; the body itself rolls in at 5 whatever the speed asked for.
    driver.velocity = Vec3(0, 0, speed);
    // Stops at the frame of the explosion, so the delays a test steps through afterwards count
    // from there. The limit of 120 frames keeps a missed contact from looping forever.
    for (int i = 0; i < 120 && !prop_->HasExploded(); ++i) Step();
    EXPECT_TRUE(prop_->HasExploded());
    return driver;
  }

  std::vector<platform::SceneObject*> Coins() {
    std::vector<platform::SceneObject*> out;
    // The trains carry sphere colliders too, so the coins are picked out by the name given in the
    // template.
    for (platform::SphereCollider* c : engine.FindObjectsOfType<platform::SphereCollider>())
      if (c->Owner().Name() == "Coin") out.push_back(&c->Owner());
    return out;
  }

  platform::SceneObject* visual = nullptr;
  ExplodeOnTrainCollision* prop_ = nullptr;
  std::vector<platform::Rigidbody*> bodies;
  std::shared_ptr<platform::Template> coin;
};

TEST_F(ExplodeTest, PartsArePushedInProportionToThePlayersSpeedAndOnceOnly) {
  Hit(5);
  EXPECT_FALSE(visual->ActiveSelf());
  // Just past the 0.05 s between the contact and the explosion.
  StepSeconds(0.06f);
  for (platform::Rigidbody* b : bodies) {
    EXPECT_FALSE(b->isKinematic);
    EXPECT_TRUE(b->detectCollisions);
    EXPECT_NEAR(glm::length(b->velocity), 5, 1e-3f);  // impulse 5, mass 1
    EXPECT_GE(glm::length(b->angularVelocity), prop_->minTorque - 1e-3f);
  }
  const Vec3 v = bodies[0]->velocity;
  Hit(5);  // a second train drives in: the prop's collider is off, nothing happens
  // HasExploded is already true, so the second Hit returns without stepping. These 30 frames are
  // what drive its train in: about 2.5 units at 60 frames a second, from 1.5 away.
  Step(30);
  EXPECT_EQ(bodies[0]->velocity, v);
}

TEST_F(ExplodeTest, AStandingPlayerBreaksThePropWithoutPushingItsParts) {
  // The train still arrives at 5 units a second, so parts left at rest show that the push comes
  // from the player's desired velocity and not from the contact.
  Hit(0);
  StepSeconds(0.06f);
  for (platform::Rigidbody* b : bodies) EXPECT_NEAR(glm::length(b->velocity), 0, 1e-5f);
}

TEST_F(ExplodeTest, FourCollectablesLandOnTheRingAndAreCollectableOnlyOnceDown) {
  prop_->_collectableTemplate = {"Coin", coin};
  prop_->_collectablesCount = 4;
  prop_->_collectablesRadius = 1;
  Hit(5);
  StepSeconds(0.21f);  // 0.05 s to the explosion, 0.15 s to the first throw
  std::vector<platform::SceneObject*> coins = Coins();
  ASSERT_EQ(coins.size(), 1u);
  // A coin in the air has its collider switched off, so it can't be picked up before it lands.
  EXPECT_FALSE(coins[0]->GetComponent<platform::Collider>()->Enabled());
  StepSeconds(1.3f);
  coins = Coins();
  ASSERT_EQ(coins.size(), 4u);
  // Four coins at radius 1 lie a quarter turn apart around the barrel at the origin, starting at
  // +X and going on to +Z.
  const Vec3 ring[] = {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 0, -1)};
  for (size_t i = 0; i < 4; ++i) {
    // Compared by index, so this also relies on Coins returning them in the order of the ring.
    EXPECT_NEAR(glm::distance(coins[i]->GetTransform().Position(), ring[i]), 0, 1e-4f) << "coin " << i;
    EXPECT_TRUE(coins[i]->GetComponent<platform::Collider>()->Enabled());
  }
}

}  // namespace
}  // namespace game
