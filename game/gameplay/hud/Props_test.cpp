// The props level designers place: a booster pickup, an explosive crate, a bridge opened
// by its pickup, an area that switches colliders off, and a blinker of interface elements.
#include <gtest/gtest.h>

#include "game/core/IPlayerController.h"
#include "game/gameplay/boosters/BlockerBooster.h"
#include "game/gameplay/boosters/BoosterControllers.h"
#include "game/gameplay/boosters/BridgeDoorController.h"
#include "game/gameplay/boosters/ColliderDisabler.h"
#include "game/gameplay/boosters/RandomToggler.h"
#include "game/gameplay/boosters/TNT.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;

class PropsTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootMenu();
    PlayToRunning();
  }
  // The Step after placing gives the prop its first frame before a test touches it.
  platform::SceneObject& Place(const char* path, platform::Vec3 at) {
    platform::SceneObject* o = platform::Instantiate(*platform::Resources::Load<platform::Template>(path), at,
                                                     platform::math::Identity());
    EXPECT_NE(o, nullptr) << path;
    Step();
    return *o;
  }
  // A contact the way the player snake's head makes it: a trigger tagged "Train" on a
  // body, moved onto the prop.
  void Touch(const platform::SceneObject& prop, std::string_view tag = "Train") {
    // The head starts 10 units off and is then moved onto the prop, so the contact begins while
    // both exist. For a prop at (20, 0, 20) it goes from (20, 0, 30) to the prop's place.
    platform::SceneObject& head = engine.CreateObject("Toucher");
    head.SetTag(std::string(tag));
    head.GetTransform().SetPosition(prop.GetTransform().Position() + platform::Vec3(0, 0, 10));
    auto& sphere = head.AddComponent<platform::SphereCollider>();
    sphere.isTrigger = true;
    sphere.SetRadius(0.5f);
    head.AddComponent<platform::Rigidbody>().isKinematic = true;  // two bodiless colliders never meet
    Step();
    head.GetTransform().SetPosition(prop.GetTransform().Position());
    // Long enough for physics to see the overlap and report it.
    StepSeconds(0.1f);
    // The head is removed, so that the next Touch is a new contact and not the same one going on.
    engine.Destroy(head);
    Step();
  }
  TimeCounter& Countdown() { return *TimeCounter::Instance(); }
};

TEST_F(PropsTest, APickupUsesItsBoosterOnceAndGoesAway) {
  platform::SceneObject& pickup = Place("Boosters/Pickups/Hourglass", {20, 0, 20});
  // Watches the pickup past its end: the last check asks this Ref whether the object is gone.
  platform::Ref<platform::SceneObject> ref(&pickup);
  auto* booster = pickup.GetComponent<BlockerBooster>();
  ASSERT_NE(booster, nullptr);
  EXPECT_FALSE(pickup.GetComponent<platform::Collider>()->isTrigger);

  Touch(pickup, "Wagon");  // another tag: nothing
  EXPECT_FALSE(booster->PickedUp());

  const float before = Countdown().CurrentTime;
  Touch(pickup);
  EXPECT_TRUE(booster->PickedUp());
  // The countdown runs on during the touch, hence the tolerance. The check after the second touch
  // allows more, as more time has passed by then.
  EXPECT_NEAR(Countdown().CurrentTime, before + HourglassBooster::EXTRA_SECONDS, 0.5f);
  // The collider goes off with the first use, while the object stays for its effect; the visual is
  // hidden a little later and the object is removed last.
  EXPECT_FALSE(pickup.GetComponent<platform::Collider>()->Enabled());
  EXPECT_TRUE(booster->_particleSystem->ActiveSelf());
  StepSeconds(0.3f);
  EXPECT_FALSE(booster->_visual->ActiveSelf());
  Touch(pickup);  // once only
  EXPECT_NEAR(Countdown().CurrentTime, before + HourglassBooster::EXTRA_SECONDS, 1.0f);
  StepSeconds(3);
  EXPECT_FALSE(ref);
}

TEST_F(PropsTest, ACrateLosesTheLevelByExplosionUnlessTheSnakeIsInvulnerable) {
  // Invulnerability spares the level and not the crate: it explodes all the same. The 5.5 s wait
  // below outlasts the 5 s given here, so the second crate meets an unprotected snake.
  Run()->Player()->ActivateInvulnerability(5);
  platform::SceneObject& spared = Place("Props/TNT", {20, 0, 20});
  Touch(spared);
  EXPECT_TRUE(spared.GetComponent<TNT>()->Exploded());
  EXPECT_EQ(Run()->State(), State::Running);
  StepSeconds(5.5f);

  // While the countdown is paused the snake is held: a contact is ignored.
  platform::SceneObject& crate = Place("Props/TNT", {-20, 0, 20});
  Countdown().Pause();
  Touch(crate);
  EXPECT_FALSE(crate.GetComponent<TNT>()->Exploded());
  Countdown().Resume();

  // The ignored contact didn't use the crate up: the same one explodes now that the countdown
  // runs.
  Touch(crate);
  EXPECT_TRUE(crate.GetComponent<TNT>()->Exploded());
  EXPECT_FALSE(crate.GetComponent<TNT>()->_visual->ActiveSelf());
  // The level leaves Running with the explosion, but Lost is reached only later, so that state is
  // waited for.
  EXPECT_NE(Run()->State(), State::Running);
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Lost; }));
}

TEST_F(PropsTest, ACrateCannotEndALevelThatHasEnded) {
  platform::SceneObject& crate = Place("Props/TNT", {20, 0, 20});
  CollectAllObjectives();
  // The win is under way but not yet final, which is when a crate could still turn it into a loss.
  ASSERT_TRUE(RunUntil([&] { return Run()->State() != State::Running; }));
  Countdown().Resume();  // even with a running countdown the run's guard holds
  Touch(crate);
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Won; }));
}

TEST_F(PropsTest, ABridgePickupOpensItsBridge) {
  platform::SceneObject& gate = Place("Props/Bridge", {20, 0, 20});
  auto* bridge = gate.GetComponent<BridgeDoorController>();
  ASSERT_NE(bridge, nullptr);
  ASSERT_FALSE(bridge->_objectsToDeactivate.empty());
  // The first listed object stands for the barrier. It must be active now, or finding it inactive
  // at the end would prove nothing.
  platform::SceneObject* barrier = bridge->_objectsToDeactivate.front().Get();
  ASSERT_TRUE(barrier && barrier->ActiveSelf());
  // The pickup lies 40 units from the bridge and gets no reference to it here. The countdown is
  // paused while the bridge opens, and both it and the snake must be free again within the 4 s.
  platform::SceneObject& key = Place("Boosters/Pickups/Bridge", {-20, 0, 20});
  Touch(key);
  EXPECT_TRUE(Countdown().IsPaused());
  StepSeconds(4);
  EXPECT_FALSE(barrier->ActiveSelf());
  EXPECT_FALSE(Countdown().IsPaused());
  EXPECT_FALSE(Run()->Player()->Stopped());
}

// The first Step makes the area act. "Inside" lies at its centre and "Spared" 1 unit off, kept on
// only by the ignore list; "Outside" is 10 units away. The area's own collider goes off too.
TEST_F(PropsTest, AnAreaSwitchesOffWhatItOverlapsAtItsStartOnly) {
  auto box = [&](const char* name, platform::Vec3 at) -> platform::Collider& {
    platform::SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<platform::BoxCollider>();
  };
  platform::Collider& inside = box("Inside", {40, 0, 40});
  platform::Collider& spared = box("Spared", {41, 0, 40});
  platform::Collider& outside = box("Outside", {50, 0, 40});
  platform::SceneObject& area = engine.CreateObject("Area");
  area.GetTransform().SetPosition({40, 0, 40});
  area.GetTransform().SetLocalScale({4, 2, 4});
  auto& own = area.AddComponent<platform::BoxCollider>();
  own.isTrigger = true;
  auto& disabler = area.AddComponent<ColliderDisabler>();
  disabler.ignoreList.emplace_back(&spared.Owner());
  Step();
  EXPECT_FALSE(inside.Enabled());
  EXPECT_TRUE(spared.Enabled());
  EXPECT_TRUE(outside.Enabled());
  EXPECT_FALSE(own.Enabled());
  // Put at the very centre of the area, yet it stays on, since the area has already done its work.
  platform::Collider& later = box("Later", {40, 0, 40});
  Step();
  EXPECT_TRUE(later.Enabled());
}

TEST_F(PropsTest, ABlinkerTogglesItsChildrenEveryInterval) {
  platform::SceneObject& root = engine.CreateObject("Blinker");
  // Off while the lights are made and the probability is set, so the blinker starts with all six
  // children and the test's setting.
  root.SetActive(false);
  std::vector<platform::SceneObject*> lights;
  for (int i = 0; i < 6; ++i) lights.push_back(&engine.CreateObject("Light", &root.GetTransform()));
  auto& toggler = root.AddComponent<RandomToggler>();
  // With no chance of switching on, lights can only go out, which makes the counts below certain
  // despite the random picks.
  toggler.activateProbability = 0;  // every pick switches off
  root.SetActive(true);
  // Stops 0.1 s before the first interval ends; the 0.2 s step below ends 0.1 s after it, so
  // exactly one tick lies between the two counts.
  StepSeconds(toggler.interval - 0.1f);
  auto lit = [&] { return std::count_if(lights.begin(), lights.end(), [](auto* l) { return l->ActiveSelf(); }); };
  EXPECT_EQ(lit(), 6);  // nothing before the first wait ends
  StepSeconds(0.2f);
  EXPECT_GE(lit(), 6 - toggler.togglePerTick);
  EXPECT_LT(lit(), 6);
  // Picks may repeat, so twenty more intervals are given for each of the six lights to be hit at
  // least once.
  StepSeconds(toggler.interval * 20);
  EXPECT_EQ(lit(), 0);

  platform::SceneObject& empty = engine.CreateObject("Empty");
  // Without children there is nothing to pick from; the blinker must get through its ticks all the
  // same.
  empty.AddComponent<RandomToggler>();
  StepSeconds(4);  // only waits
}

class PropsInLevelsTest : public testing::GameTest {
 protected:
  // The level number is written after the menu has booted and before play starts, as play takes
  // the level from the record.
  void PlayLevel(int level) {
    BootMenu();
    Record().CurrentLevel = level;
    PlayToRunning();
  }
};

TEST_F(PropsInLevelsTest, TheSnakesHeadPicksUpWhatLiesAhead) {
  PlayLevel(6);
  ASSERT_NE(engine.Find("Level 6/Props/BridgePickup"), nullptr);
  ASSERT_NE(engine.Find("Level 6/Props/Bridge"), nullptr);
  platform::Transform& snake = *Run()->Player()->Transform();
  const platform::Vec3 ahead = snake.Position() + snake.Forward() * 4.0f;
  platform::SceneObject* pickup = platform::Instantiate(
      *platform::Resources::Load<platform::Template>("Boosters/Pickups/Hourglass"), ahead, platform::math::Identity());
  platform::InputSystem::Of(engine).Action("Move").WriteValue(platform::Vec2(0, 1));  // straight ahead
  ASSERT_TRUE(RunUntil([&] { return pickup->GetComponent<BlockerBooster>()->PickedUp(); }, 4));
  EXPECT_EQ(Run()->State(), State::Running);
}

// The gap is there as soon as the level runs: the three middle posts have lost their colliders,
// while the two outer ones show that the area reaches no further.
TEST_F(PropsInLevelsTest, AFenceAreaOpensAGapWhenTheLevelStarts) {
  PlayLevel(8);
  auto enabled = [&](const char* post) {
    platform::SceneObject* o = engine.Find(std::string("Level 8/Props/Fence/") + post);
    return o && o->GetComponent<platform::Collider>()->Enabled();
  };
  EXPECT_TRUE(enabled("Post0"));
  EXPECT_FALSE(enabled("Post1"));
  EXPECT_FALSE(enabled("Post2"));
  EXPECT_FALSE(enabled("Post3"));
  EXPECT_TRUE(enabled("Post4"));
}

}  // namespace
}  // namespace game
