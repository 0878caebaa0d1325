// The snake's side of eating in the real level 1 with a fixed clock: the sensor opens the
// mouth for food that stayed near, segments change snakes whole, cuts leave food from the
// right template, too-big food is pushed aside under the "not allowed" icon, and the
// snakes' contacts come from their templates.
#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/collectables/CollectableBehaviours.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/snake/SnakeAnimations.h"
#include "game/gameplay/snake/SnakeCollector.h"
#include "game/gameplay/snake/SnakeContacts.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/gameplay/snake/SnakeSensor.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/core/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/media/AudioLog.h"
#include "platform/physics/Collider.h"
#include "platform/testing/AllocationCounter.h"

namespace game {
namespace {

using platform::Vec3;
using Segments = std::vector<SnakeSegmentController*>;

// Puts food at chosen distances from the player's head and reads chains, mouths and sounds back,
// so each test can state its case in those terms.
class SnakeSensingTest : public testing::QuietLevelTest {
 protected:
  // A rival grown to six body segments or more, and its tail.
  SnakeController& Grown(SnakeController& rival) {
    rival.LevelSystem()->SetLevel(30);
    Step();
    Step();
    // The head is not in Segments, so seven entries mean six body segments and the tail.
    EXPECT_GE(rival.SegmentManager().Segments()->size(), 7u);
    return rival;
  }
  SnakeController& LongRival(size_t index) { return Grown(*Rivals().at(index)); }
  SnakeSegmentCollisionHandler& HandlerOf(SnakeController& s) {
    return *s.SegmentManager().Head()->GetComponent<SnakeSegmentCollisionHandler>();
  }
  // A copy, so a test can keep the chain as it was before a cut and compare it with the chain
  // afterwards.
  Segments Chain(const SnakeController& s) { return *s.SegmentManager().Segments(); }
  platform::Transform& Head(SnakeController& s) { return s.SegmentManager().Head()->GetTransform(); }
  // Distances are along the head's own axes: a positive side lies to its right, a negative one to
  // its left. The food itself is not turned with the head.
  CollectableController& Place(const char* path, float ahead, float side = 0) {
    platform::Transform& head = Head(Player());
    auto t = platform::Resources::LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    platform::SceneObject* o =
        platform::Instantiate(*t, head.Position() + head.Forward() * ahead + head.Right() * side, platform::Quat(1, 0, 0, 0));
    return *o->GetComponent<CollectableController>();
  }
  // A mouse that neither flees nor wanders, so it stays where it is put.
  CollectableController& StillMouse(float ahead) {
    CollectableController& mouse = Place("Collectables/Animals/Mouse", ahead);
    auto* behaviour = mouse.Owner().GetComponent<CollectableGenericBehaviour>();
    behaviour->_shouldFleeFromPlayer = false;
    behaviour->_enableDecisionMaking = false;
    behaviour->_allowMovement = false;
    behaviour->_allowJump = false;
    return mouse;
  }
  SnakeSensor& Sensor(SnakeController& s) { return *s.Owner().FindChild("Sensor")->GetComponent<SnakeSensor>(); }
  bool MouthOpen(SnakeController& s) { return s.View()->HeadAnimation()->IsEating(); }
  // Matches the start of the name, so a copy whose name carries a suffix counts too.
  int Count(const std::string& name) {
    int n = 0;
    for (CollectableController* c : engine.FindObjectsOfType<CollectableController>())
      if (c->Owner().Name().rfind(name, 0) == 0) ++n;
    return n;
  }
  // A running total, so a test compares it with a reading taken earlier.
  size_t Plays(const char* clip) { return engine.Module<platform::AudioLog>().Count(clip); }
};

TEST_F(SnakeSensingTest, TheMouthOpensOnceEdibleFoodHasStayedNearForTheDelay) {
  SnakeController& player = Player();
  SnakeSensor& sensor = Sensor(player);
  ASSERT_FALSE(MouthOpen(player));
  CollectableController& mouse = StillMouse(2.5f);  // inside the sensor, short of the mouth
  ASSERT_TRUE(RunUntil([&] { return sensor.TrackedCount() == 1; }, 1));
  // The clock is read when tracking is first seen, which may trail the sensor's own stamp, and the
  // opening is likewise seen between steps; hence the tolerance of two steps.
  const double since = platform::Time::TimeSinceStart();
  ASSERT_TRUE(RunUntil([&] { return MouthOpen(player); }, 2));
  EXPECT_NEAR(platform::Time::TimeSinceStart() - since, sensor._requiredStaySeconds, 2 * DT);
  EXPECT_TRUE(sensor.IsActive());
  EXPECT_FALSE(mouse.IsCollected());
  // Held open while it stays, well past the head's own eating time, allocating nothing.
  {
    // The inner block ends the counter's life before the checks that follow, so just the held-open
    // stretch is measured.
    platform::testing::AllocationCounter counter;
    StepSeconds(1.5f);
    EXPECT_EQ(counter.Count(), 0u);
  }
  EXPECT_TRUE(MouthOpen(player));
  // Gone (eaten elsewhere, put away): dropped, and the mouth closes.
  mouse.Owner().SetActive(false);
  // One step is enough because the sensor's OnFrame drops food that is no longer active and closes
  // when its list is empty.
  Step();
  EXPECT_EQ(sensor.TrackedCount(), 0u);
  EXPECT_FALSE(MouthOpen(player));
  EXPECT_FALSE(sensor.IsActive());
}

TEST_F(SnakeSensingTest, FoodTooBigKeepsTheMouthShutUntilTheSnakeGrowsThenCountsFromThere) {
  SnakeController& player = Player();
  SnakeSensor& sensor = Sensor(player);
  CollectableController& mouse = StillMouse(2.8f);
  mouse._minimumMilestone = 3;  // level 50 and up
  StepSeconds(3);
  // Food is tracked on entry whether or not it may be eaten; while it is too big, its start time
  // is moved up to now on each frame.
  ASSERT_EQ(sensor.TrackedCount(), 1u);
  EXPECT_FALSE(MouthOpen(player));
  player.LevelSystem()->SetLevel(50);
  // Shut 0.3 seconds after the level change and open at 0.6: the test holds only for a required
  // stay between those two times.
  StepSeconds(0.3f);
  EXPECT_FALSE(MouthOpen(player));  // the three seconds before do not count
  StepSeconds(0.3f);
  EXPECT_TRUE(MouthOpen(player));
  EXPECT_FALSE(mouse.IsCollected());
  // Carried out of the zone: the exit closes the mouth at once.
  mouse.GetTransform().SetPosition(mouse.GetTransform().Position() + Vec3(40, 0, 0));
  Step();
  Step();
  EXPECT_EQ(sensor.TrackedCount(), 0u);
  EXPECT_FALSE(MouthOpen(player));
}

TEST_F(SnakeSensingTest, DetachedSegmentsChangeSnakesWholeAndTheirBitesCountForTheNewOwner) {
  SnakeController& giver = LongRival(0);
  SnakeController& taker = LongRival(1);
  const Segments before = Chain(giver);
  Segments moved;
  // Cuts at index 3, so a chain of seven keeps three segments and hands over four, the old tail
  // among them.
  ASSERT_TRUE(giver.TryDetachSegmentsForTransfer(before[3], &moved));
  EXPECT_EQ(moved, Segments(before.begin() + 3, before.end()));  // chain order, the tail last
  EXPECT_EQ(Chain(giver), Segments(before.begin(), before.begin() + 3));
  EXPECT_EQ(giver.SegmentManager().Tail(), before[2]);  // the last body segment now ends it
  Step();
  EXPECT_EQ(Count("SegmentFood"), 0);  // nothing destroyed, nothing left behind
  for (SnakeSegmentController* s : moved) EXPECT_TRUE(s->Owner().ActiveInHierarchy());

  const size_t takerCount = Chain(taker).size();
  SnakeSegmentController* oldTail = taker.SegmentManager().Tail();
  SnakeSegmentController* body = moved[0];
  // Without the second argument the segment joins as body. In a chain of seven it lands at index 6
  // and pushes the tail to index 7.
  ASSERT_TRUE(taker.TryAdoptSegment(body));
  EXPECT_EQ(Chain(taker).size(), takerCount + 1);
  EXPECT_EQ(Chain(taker)[takerCount - 1], body);  // just before the tail
  EXPECT_EQ(body->SegmentRole(), SnakeSegmentRole::Body);
  EXPECT_TRUE(body->GetTransform().IsChildOf(taker.GetTransform()));
  EXPECT_EQ(body->GetComponent<SnakeSegmentCollisionHandler>()->Snake(), &taker);

  SnakeSegmentController* tail = moved.back();
  // With true the segment becomes the new tail and the old one stays on as body, so the chain has
  // grown by two in all.
  ASSERT_TRUE(taker.TryAdoptSegment(tail, true));
  EXPECT_EQ(taker.SegmentManager().Tail(), tail);
  EXPECT_EQ(tail->SegmentRole(), SnakeSegmentRole::Tail);
  EXPECT_EQ(oldTail->SegmentRole(), SnakeSegmentRole::Body);
  EXPECT_EQ(Chain(taker).size(), takerCount + 2);

  // A bigger head biting the adopted segment cuts the taker, not the giver.
  Player().LevelSystem()->SetLevel(90);
  Step();
  const size_t giverCount = Chain(giver).size();
  // The handler is called directly, so the bite does not depend on where the two snakes happen to
  // be. The adopted segment has to lead to its new snake, or the giver would be the one cut.
  HandlerOf(Player()).OnTriggerEnter(*body->GetComponent<platform::Collider>());
  EXPECT_LT(Chain(taker).size(), takerCount + 2);
  EXPECT_EQ(Chain(giver).size(), giverCount);
}

TEST_F(SnakeSensingTest, TransfersRefuseWhatWouldBreakAChain) {
  SnakeController& giver = LongRival(0);
  SnakeController& taker = LongRival(1);
  const Segments before = Chain(giver);
  Segments moved;
  // Starts with an entry in it, so finding it empty below shows that a refused detach clears the
  // list it was given.
  Segments scratch{before[0]};
  EXPECT_FALSE(giver.TryDetachSegmentsForTransfer(nullptr, &scratch));
  // This segment could be detached, so the missing list alone is the ground for refusal.
  EXPECT_FALSE(giver.TryDetachSegmentsForTransfer(before[1], nullptr));
  EXPECT_FALSE(giver.TryDetachSegmentsForTransfer(Chain(taker)[1], &scratch));  // not in this chain
  EXPECT_TRUE(scratch.empty());
  EXPECT_EQ(Chain(giver), before);

  // A real detach this time: its segments belong to no chain and serve the adoption checks after
  // the giver is eliminated.
  ASSERT_TRUE(giver.TryDetachSegmentsForTransfer(before[4], &moved));
  EXPECT_FALSE(taker.TryAdoptSegment(nullptr));
  EXPECT_FALSE(taker.TryAdoptSegment(taker.SegmentManager().Head()));
  EXPECT_FALSE(taker.TryAdoptSegment(Chain(taker)[0]));  // already its own
  // The refused adoption must leave the role alone, not just the order of the chain.
  EXPECT_EQ(Chain(taker)[0]->SegmentRole(), SnakeSegmentRole::Body);

  giver.EliminateSnake();
  // An eliminated snake takes nothing in, not even a segment that was its own, and the segment's
  // role stays untouched.
  EXPECT_FALSE(giver.TryAdoptSegment(moved[0]));
  EXPECT_EQ(moved[0]->SegmentRole(), SnakeSegmentRole::Body);
  Segments none;
  EXPECT_FALSE(giver.TryDetachSegmentsForTransfer(moved[0], &none));
}

TEST_F(SnakeSensingTest, SeveringTakesTheTailAlongAndLeavesFoodForEverySegment) {
  struct Row { bool guarded; size_t from; };
  // The flag picks SeverSegmentsFrom or RemoveSegmentsFrom, and the number is the index of the
  // first segment cut; index 0 takes the whole chain behind the head.
  for (Row row : {Row{true, 2}, Row{false, 4}, Row{false, 0}}) {
    // Each round clears rivals and food first, so the count further down holds just the leftovers
    // of its own cut.
    for (SnakeController* r : Rivals()) engine.Destroy(r->Owner());
    for (CollectableController* c : engine.FindObjectsOfType<CollectableController>()) engine.Destroy(c->Owner());
    Step();
    auto t = platform::Resources::LoadTemplate("Snakes/RivalSnake");
    SnakeController& rival = *platform::Instantiate(*t, Vec3(10, 0, 10), platform::Quat(1, 0, 0, 0))->GetComponent<SnakeController>();
    rival.SetStopped(true);
    // The chain must exist before Grown reads its size.
    ASSERT_TRUE(RunUntil([&] { return rival.SegmentsInitialized(); }, 1));
    const Segments before = Chain(Grown(rival));
    if (row.guarded) rival.SeverSegmentsFrom(before[row.from]);
    else EXPECT_TRUE(rival.RemoveSegmentsFrom(before[row.from])) << row.from;
    Step();
    // One piece of food for each segment from the cut to the tail: seven segments cut at 2 leave
    // five pieces and a chain of two. Cut at 0 they leave seven pieces, and the chain still has
    // one entry because a tail is made to end it.
    EXPECT_EQ(Count("SegmentFood"), static_cast<int>(before.size() - row.from)) << row.from;
    ASSERT_EQ(Chain(rival).size(), row.from > 0 ? row.from : 1) << row.from;
    if (row.from > 0) EXPECT_EQ(rival.SegmentManager().Tail(), before[row.from - 1]);
    else EXPECT_EQ(rival.SegmentManager().Tail()->SegmentRole(), SnakeSegmentRole::Tail);  // made anew
    EXPECT_FALSE(rival.RemoveSegmentsFrom(nullptr));
  }
}

TEST_F(SnakeSensingTest, ABitSegmentLeavesItsOwnFoodElseTheSnakesShiftedAtRandomUnderTheRoot) {
  SnakeController& rival = LongRival(0);
  const Segments chain = Chain(rival);
  platform::SceneObject& root = engine.CreateObject("Leftovers");
  rival._segmentCollectablesRoot.Reset(&root.GetTransform());
  // Third from the end: in a chain of seven that is index 4, with one body segment at 5 and the
  // tail at 6. The tail stays in this kind of cut, so exactly two segments go.
  SnakeSegmentController& own = *chain[chain.size() - 3];
  own._collectibleAtDestroy = {"Collectables/Food/Berry", platform::Resources::LoadTemplate("Collectables/Food/Berry")};
  // Read before the cut, while the segment is still in its place in the chain.
  const Vec3 at = own.GetTransform().Position();
  platform::Random::Seed(77);
  ASSERT_TRUE(rival.RemoveBodySegmentsFrom(&own));  // it and the body segment behind it
  // Seeding again replays the same numbers, so the two draws below match the shift only if the cut
  // drew first for this segment and nothing drew before it.
  platform::Random::Seed(77);
  const float dx = platform::Random::Range(-1.5f, 1.5f);
  const float dz = platform::Random::Range(-1.5f, 1.5f);
  // The segment with its own template leaves the berry; the one behind it has none and falls back
  // to the snake's.
  EXPECT_EQ(Count("Berry"), 1);
  EXPECT_EQ(Count("SegmentFood"), 1);
  for (CollectableController* c : engine.FindObjectsOfType<CollectableController>()) {
    EXPECT_TRUE(c->GetTransform().IsChildOf(root.GetTransform()));
    if (c->Owner().Name().rfind("Berry", 0) == 0) {
      const Vec3 p = c->GetTransform().Position();
      EXPECT_NEAR(p.x, at.x + dx, 1e-4f);  // X drawn first, then Z; the height kept
      EXPECT_NEAR(p.y, at.y, 1e-4f);
      EXPECT_NEAR(p.z, at.z + dz, 1e-4f);
    }
  }
  // With neither template a cut leaves nothing.
  rival._segmentCollectableTemplate = {};
  Step();
  ASSERT_TRUE(rival.RemoveBodySegmentsFrom(Chain(rival)[2]));
  // Still the one piece from the first cut.
  EXPECT_EQ(Count("SegmentFood"), 1);
}

// A bite gives its segments back and leaves pooled food; growth and the next bite take
// them again with their state as new, and no object is made.
TEST_F(SnakeSensingTest, BittenSegmentsAndEatenLeftoversComeBackAsNew) {
  SnakeController& rival = LongRival(0);
  // Taken after the rival has grown, so an object made by the later bites and growth would raise
  // the count at the end.
  const size_t objects = platform::ObjectTable::LiveCount();
  const size_t length = Chain(rival).size();
  SnakeSegmentController* bitten = Chain(rival)[length - 3];
  ASSERT_TRUE(rival.RemoveBodySegmentsFrom(bitten));  // it and the one behind it
  // The segment is switched off, not destroyed, so the pointer can still be read; its link to the
  // next one must be gone before it is used again.
  EXPECT_FALSE(bitten->Owner().ActiveSelf());
  EXPECT_FALSE(bitten->NextSegment.IsSet());
  ASSERT_EQ(Count("SegmentFood"), 2);
  for (CollectableController* food : engine.FindObjectsOfType<CollectableController>()) {
    if (food->Owner().Name().rfind("SegmentFood", 0) == 0) {
      ASSERT_TRUE(food->Collect(Head(Player()), Vec3(0), nullptr));
    }
  }
  StepSeconds(1);
  EXPECT_EQ(Count("SegmentFood"), 0);

  // Two segments were cut, so two additions bring the chain back to its former length.
  for (int i = 0; i < 2; ++i) rival.AddBodySegment();
  const Segments grown = Chain(rival);
  ASSERT_EQ(grown.size(), length);
  // Stops before the tail, which has another role and no successor to compare.
  for (size_t i = 0; i + 1 < grown.size(); ++i) {
    EXPECT_TRUE(grown[i]->Owner().ActiveInHierarchy()) << i;
    EXPECT_EQ(grown[i]->SegmentRole(), SnakeSegmentRole::Body) << i;
    EXPECT_EQ(grown[i]->NextSegment.Get(), grown[i + 1]) << i;
    EXPECT_EQ(grown[i]->GetComponent<SnakeSegmentCollisionHandler>()->Snake(), &rival) << i;
  }
  // The last body segment, so this cut leaves a single piece of food.
  ASSERT_TRUE(rival.RemoveBodySegmentsFrom(grown[length - 2]));
  ASSERT_EQ(Count("SegmentFood"), 1);
  StepSeconds(1);
  for (CollectableController* food : engine.FindObjectsOfType<CollectableController>())
    if (food->Owner().Name().rfind("SegmentFood", 0) == 0) {
      // Food that was collected earlier must come back with that state cleared, or it could not be
      // eaten again.
      EXPECT_FALSE(food->IsCollected());
      EXPECT_NEAR(food->_viewContainer->LocalScale().x, 1.0f, 1e-3f);  // it appeared again
    }
  EXPECT_EQ(platform::ObjectTable::LiveCount(), objects);
}

TEST_F(SnakeSensingTest, TooBigFoodIsDeflectedUnderTheIconAndBouncesKeepTheirCooldown) {
  SnakeController& player = Player();
  CollectableController& melon = Place("Collectables/Food/Melon", 4, 0.6f);  // beyond the mouth
  StepSeconds(0.7f);
  // Position and axes are kept from before the push, so the move is measured against the way the
  // head faced when it refused the food.
  const Vec3 from = melon.GetTransform().Position();
  const Vec3 forward = Head(player).Forward();
  const Vec3 right = Head(player).Right();
  ASSERT_TRUE(player.TryHandleCollectableRejection(melon, 0.8f));
  EXPECT_EQ(player.LevelRestrictionIconTarget(), &Head(player));
  StepSeconds(player._collectableRejectionDuration + DT);
  const Vec3 moved = melon.GetTransform().Position() - from;
  EXPECT_NEAR(glm::dot(moved, right), 1.5f, 0.02f);  // to the side it lay on
  EXPECT_NEAR(glm::dot(moved, forward), 0.5f, 0.02f);
  EXPECT_NEAR(moved.y, 0, 1e-4f);
  // The icon was asked for 0.8 seconds and the push time has already passed. The checks at 0.3 and
  // 0.5 seconds later fall on either side of 0.8 only while the push lasts roughly 0.3 to 0.5
  // seconds.
  StepSeconds(0.3f);
  EXPECT_NE(player.LevelRestrictionIconTarget(), nullptr);  // up for the feedback time
  StepSeconds(0.2f);
  EXPECT_EQ(player.LevelRestrictionIconTarget(), nullptr);
  // No feedback time: pushed, no icon. A food that cannot be pushed refuses, no icon.
  EXPECT_TRUE(player.TryHandleCollectableRejection(melon, 0));
  EXPECT_EQ(player.LevelRestrictionIconTarget(), nullptr);
  melon.SetEnabled(false);
  EXPECT_FALSE(player.TryHandleCollectableRejection(melon, 0.8f));
  EXPECT_EQ(player.LevelRestrictionIconTarget(), nullptr);

  // Bounces: a second within the one-second cooldown only shows the icon.
  const size_t sounds = Plays("cannot_eat");
  player.TriggerLevelRestrictionPenalty(0.4f);
  EXPECT_EQ(Plays("cannot_eat"), sounds + 1);
  StepSeconds(0.5f);
  EXPECT_EQ(player.LevelRestrictionIconTarget(), nullptr);
  player.TriggerLevelRestrictionPenalty(0.4f);
  EXPECT_EQ(Plays("cannot_eat"), sounds + 1);
  EXPECT_NE(player.LevelRestrictionIconTarget(), nullptr);
  // The penalties come at 0, 0.5 and 1.05 seconds. The third sounds again, so the cooldown runs
  // from the last one that sounded: had the silent one at 0.5 restarted it, just 0.55 seconds
  // would have passed.
  StepSeconds(0.55f);
  player.TriggerLevelRestrictionPenalty(0.4f);
  EXPECT_EQ(Plays("cannot_eat"), sounds + 2);
  player.TriggerLevelRestrictionPenalty(0);  // hides at once
  EXPECT_EQ(player.LevelRestrictionIconTarget(), nullptr);
}

TEST_F(SnakeSensingTest, EverySnakesContactsComeFromItsTemplates) {
  Player().LevelSystem()->SetLevel(20);  // segments made during the level too
  StepSeconds(0.5f);
  for (SnakeController* s : engine.FindObjectsOfType<SnakeController>()) {
    // Segments leaves the head out, so it is added here to be checked with the rest.
    std::vector<SnakeSegmentController*> all{s->SegmentManager().Head()};
    for (SnakeSegmentController* seg : Chain(*s)) all.push_back(seg);
    for (SnakeSegmentController* seg : all) {
      const auto* handler = seg->GetComponent<SnakeSegmentCollisionHandler>();
      ASSERT_NE(handler, nullptr) << seg->Owner().Name();
      EXPECT_EQ(handler->Snake(), s);
      const auto* collider = seg->GetComponent<platform::Collider>();
      ASSERT_NE(collider, nullptr);
      // A trigger reports contact without pushing, so snakes can pass through each other's
      // segments.
      EXPECT_TRUE(collider->isTrigger);
    }
    const auto* collector = s->SegmentManager().Head()->Owner().GetComponentInChildren<CollectorController>();
    ASSERT_NE(collector, nullptr);
    EXPECT_TRUE(collector->IsCollectEnabled());
    EXPECT_NE(s->Owner().FindChild("Sensor"), nullptr);
    // Holds both ways: the player has a magnet and no other snake does.
    EXPECT_EQ(s->Magnet() != nullptr, s->IsPlayer());
    EXPECT_NE(s->_segmentCollectableTemplate.Get(), nullptr);
  }
}

}  // namespace
}  // namespace game
