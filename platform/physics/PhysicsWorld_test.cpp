/*
 * Checks contact reports and queries by building small scenes, running frames and comparing what
 * comes out. In the contact tests recorders write to one journal as receiver.Event(other)@frame,
 * so an expected list fixes receivers, order and frame at once; frames count from 1. Reports and
 * overlaps follow registration order, so the order in which a scene is built is part of its
 * expectation. Distances rely on spheres having radius 0.5 unless one is given. Query tests run a
 * frame after building, because changed transforms reach queries through a step or a sync.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "platform/physics/PhysicsTestKit.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PhysicsTest;

// ---------------------------------------------------------------------------
// Contact reports

class Contacts : public PhysicsTest {
 protected:
  // A trigger box of size 2 at the origin, registered first.
  BoxCollider& Zone() {
    // Spans -1 to 1 on each axis. It has no body, so it can only meet colliders that belong to
    // one.
    SceneObject& zone = At("zone", Vec3(0.0f));
    BoxCollider& box = Box(zone, Vec3(2.0f), true);
    Rec(zone, "zone");
    return box;
  }
  // A kinematic sphere with a recorder, away from the zone.
  SceneObject& Mover(const std::string& name, const Vec3& at = Vec3(-5, 0, 0)) {
    SceneObject& o = At(name, at);
    Sphere(o);
    Body(o, true);
    Rec(o, name);
    return o;
  }
};

// Frame 1 sees the mover at x = -5 and stays silent. Moved to 0.5 it enters in frame 2 and stays
// in frame 3; moved to 5 it exits in frame 4. Frame 5 adds nothing, because an exit is reported
// once.
TEST_F(Contacts, TriggerReportsEnterStayExitToBothSidesWithFrames) {
  Zone();
  SceneObject& mover = Mover("mover");
  Frames();
  EXPECT_THAT(journal, IsEmpty());
  mover.GetTransform().SetPosition(Vec3(0.5f, 0, 0));  // moved by its transform alone
  Frames(2);
  mover.GetTransform().SetPosition(Vec3(5, 0, 0));
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("zone.TriggerEnter(mover)@2", "mover.TriggerEnter(zone)@2",  //
                                   "zone.TriggerStay(mover)@3", "mover.TriggerStay(zone)@3",    //
                                   "zone.TriggerExit(mover)@4", "mover.TriggerExit(zone)@4"));
}

TEST_F(Contacts, ReportsGoToTheColliderObjectThenItsBodyObject) {
  Zone();
  SceneObject& snake = At("snake", Vec3(-5, 0, 0));
  Rigidbody& body = Body(snake, true);
  Rec(snake, "snake");
  SceneObject& head = At("head", Vec3(-5, 0, 1), &snake);
  SphereCollider& headCollider = Sphere(head);
  Rec(head, "head");
  EXPECT_EQ(headCollider.AttachedBody(), &body);

  // The body moves by (5, 0, -1), which carries head from (-5, 0, 1) to the origin, inside the
  // zone. The snake object has no collider of its own, so its report can only reach it through the
  // body.
  body.MovePosition(Vec3(0, 0, -1));
  Frames();
  EXPECT_THAT(journal,
              ElementsAre("zone.TriggerEnter(head)@1", "head.TriggerEnter(zone)@1", "snake.TriggerEnter(zone)@1"));
}

TEST_F(Contacts, TwoBodiesEnteringOneTriggerInOneStepReportInRegistrationOrder) {
  Zone();
  // Registered second and first, but placed the other way round.
  SceneObject& second = Mover("second", Vec3(-5, 0, 0));
  SceneObject& first = Mover("first", Vec3(5, 0, 0));
  Frames();
  // The z offsets keep the two spheres about 1.56 apart, more than their radii add up to, so the
  // zone's two pairs are the only ones that can report.
  second.GetComponent<Rigidbody>()->MovePosition(Vec3(0.5f, 0, -0.6f));
  first.GetComponent<Rigidbody>()->MovePosition(Vec3(-0.5f, 0, 0.6f));
  Frames();
  EXPECT_THAT(journal, ElementsAre("zone.TriggerEnter(second)@2", "second.TriggerEnter(zone)@2",
                                   "zone.TriggerEnter(first)@2", "first.TriggerEnter(zone)@2"));
}

TEST_F(Contacts, PairsNeedABodyAndCollidersOfOneBodyNeverTouch) {
  SceneObject& trigger = At("trigger", Vec3(0.0f));
  Box(trigger, Vec3(2.0f), true);
  Rec(trigger, "trigger");
  // Spans x = 0 to 1 and so overlaps the trigger, but neither side has a body and the pair must
  // stay silent.
  SceneObject& wall = At("wall", Vec3(0.5f, 0, 0));
  Box(wall, Vec3(1, 1, 6));
  Rec(wall, "wall");
  SceneObject& body = At("body", Vec3(10, 0, 0));
  Body(body, true);
  Rec(body, "body");
  SceneObject& partA = At("partA", Vec3(10, 0, 0), &body);
  Sphere(partA);
  SceneObject& partB = At("partB", Vec3(10.3f, 0, 0), &body);
  Sphere(partB);
  Frames(2);
  EXPECT_THAT(journal, IsEmpty());  // two static colliders, and two parts of one body

  // A kinematic body's solid part against a static solid gives collision reports.
  body.GetTransform().SetPosition(Vec3(0.5f, 0, 2.5f));
  // Left alone, partB would come along to x = 0.8 and touch the wall as well. PartA at z = 2.5
  // starts at z = 2, within the wall that ends at 3 and clear of the trigger that ends at 1, so
  // exactly one pair remains.
  partB.GetTransform().SetPosition(Vec3(10, 10, 0));
  Frames();
  EXPECT_THAT(journal, ElementsAre("wall.CollisionEnter(partA)@3", "body.CollisionEnter(wall)@3"));
}

TEST_F(Contacts, DisabledOrDestroyedColliderStopsWithoutExitAndEntersAgainWhenBack) {
  Zone();
  SceneObject& a = Mover("a", Vec3(0.5f, 0, 0));
  SceneObject& b = Mover("b", Vec3(-0.5f, 0, 0.8f));
  // The zone keeps recording stays: they show, frame by frame, who still touches it.
  for (auto* r : {a.GetComponent<testing::ContactRecorder>(), b.GetComponent<testing::ContactRecorder>()})
    r->recordStays = false;
  Frames();
  journal.clear();

  // Frames 2 and 3 then list b alone, with no exit for a. Once enabled again in frame 4, a enters
  // like a newcomer.
  a.GetComponent<SphereCollider>()->SetEnabled(false);
  Frames(2);
  a.GetComponent<SphereCollider>()->SetEnabled(true);
  Frames();
  engine.Destroy(b);  // deferred: b stays readable until the end of the next frame
  // Frame 5 has no stay for b although its object is still alive then: a pending destroy already
  // takes it out of the reports.
  Frames(2);
  // Frame 7 must leave the journal as it is, since deactivating the object drops the contact
  // without an exit.
  a.SetActive(false);
  Frames();
  // a came back as a new collider, registered after b.
  EXPECT_THAT(journal, ElementsAre("zone.TriggerStay(b)@2", "zone.TriggerStay(b)@3", "zone.TriggerStay(b)@4",
                                   "zone.TriggerEnter(a)@4", "a.TriggerEnter(zone)@4",  //
                                   "zone.TriggerStay(a)@5", "zone.TriggerStay(a)@6"));
}

// Acts on the other collider when it enters.
class Bouncer : public Component {
 public:
  enum class Act { DestroyNow, Destroy, Disable };
  explicit Bouncer(Act act) : _act(act) {}
  void OnTriggerEnter(Collider& other) override {
    // Sparing b leaves a second pair in the same step, which must be reported in full after a is
    // gone.
    if (other.Owner().Name() != "a") return;
    switch (_act) {
      case Act::DestroyNow:
        Owner().GetEngine().DestroyNow(other.Owner());
        break;
      case Act::Destroy:
        Owner().GetEngine().Destroy(other.Owner());
        break;
      case Act::Disable:
        other.SetEnabled(false);
        break;
    }
  }

 private:
  Act _act;
};

class ContactsMidDispatch : public Contacts, public ::testing::WithParamInterface<Bouncer::Act> {};

TEST_P(ContactsMidDispatch, HandlerThatRemovesAColliderEndsItsReportsAndSparesTheRest) {
  // The zone's recorder was added before the Bouncer and logs a's enter first. The other half of
  // that pair, a.TriggerEnter(zone), must then be dropped in the same step, even when the object
  // is only disabled or due for destruction and its recorder could still be called.
  Zone().Owner().AddComponent<Bouncer>(GetParam());
  SceneObject& a = Mover("a");
  SceneObject& b = Mover("b", Vec3(5, 0, 0));
  Frames();
  a.GetComponent<Rigidbody>()->MovePosition(Vec3(0.5f, 0, 0));
  b.GetComponent<Rigidbody>()->MovePosition(Vec3(-0.5f, 0, 0.8f));
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("zone.TriggerEnter(a)@2", "zone.TriggerEnter(b)@2", "b.TriggerEnter(zone)@2",
                                   "zone.TriggerStay(b)@3", "b.TriggerStay(zone)@3"));
}

INSTANTIATE_TEST_SUITE_P(Acts, ContactsMidDispatch,
                         ::testing::Values(Bouncer::Act::DestroyNow, Bouncer::Act::Destroy, Bouncer::Act::Disable));

TEST_F(Contacts, TriggerMovedOntoARestingBodyIsFound) {
  SceneObject& zone = At("zone", Vec3(10, 0, 0));
  Box(zone, Vec3(2.0f), true);
  Rec(zone, "zone");
  Mover("body", Vec3(0.0f));
  Frames();
  // Only the side without a body moves here. A search that started from moved bodies alone would
  // miss this pair.
  zone.GetTransform().SetPosition(Vec3(0.5f, 0, 0));
  Frames();
  EXPECT_THAT(journal, ElementsAre("zone.TriggerEnter(body)@2", "body.TriggerEnter(zone)@2"));
}

TEST_F(Contacts, OnlyMovedCollidersAreSyncedAndOnlyTheirPairsTested) {
  // Boxes of size 1 stand 3 apart. The mover at 0.2 reaches x = 0.7, so it overlaps t0 and ends
  // 1.8 short of t1.
  for (int i = 0; i < 100; ++i) Box(At("t" + std::to_string(i), Vec3(i * 3.0f, 0, 0)), Vec3(1.0f), true);
  SceneObject& mover = Mover("mover", Vec3(0.2f, 0, 0));
  Rigidbody& body = *mover.GetComponent<Rigidbody>();
  Frames(2);
  // Nothing moved in the second frame, so the one touching pair is carried over from the first
  // without a new test.
  EXPECT_EQ(World().LastStep().syncedColliders, 0);
  EXPECT_EQ(World().LastStep().testedPairs, 0);
  EXPECT_EQ(World().LastStep().touchingPairs, 1);

  body.MovePosition(Vec3(0.3f, 0, 0));
  Frames();
  EXPECT_EQ(World().LastStep().syncedColliders, 1);
  EXPECT_EQ(World().LastStep().testedPairs, 1);
  EXPECT_EQ(World().LastStep().touchingPairs, 1);
}

// A collider moves without a change of its own transform when something above it moves
// (here two levels up, with no body) or its shape changes where it stands: both reach
// the step.
TEST_F(Contacts, MovesFromAboveAndChangesOfShapeAreSynced) {
  SceneObject& holder = At("holder", Vec3(10, 0, 0));
  SceneObject& leaf = At("leaf", Vec3(10, 0, 0), &At("mid", Vec3(10, 0, 0), &holder));
  Box(leaf, Vec3(1.0f), true);
  Rec(leaf, "leaf");
  SphereCollider& grows = Sphere(At("grows", Vec3(0, 0, 3)), 0.5f, true);
  Rec(grows.Owner(), "grows");
  Mover("body", Vec3(0.0f));
  Frames();
  // Shifts leaf by -9.5 to x = 0.5, where its box spans 0 to 1 and meets the sphere at the origin.
  holder.GetTransform().SetPosition(Vec3(0.5f, 0, 0));
  Frames();
  // From its centre at z = 3 the sphere used to end at z = 2.5; with radius 3 it reaches the
  // origin and the body there. No transform changes, so the setter itself has to mark the collider
  // for the next step.
  grows.SetRadius(3);
  Frames();
  EXPECT_THAT(journal, ElementsAre("leaf.TriggerEnter(body)@2", "body.TriggerEnter(leaf)@2", "leaf.TriggerStay(body)@3",
                                   "body.TriggerStay(leaf)@3", "grows.TriggerEnter(body)@3", "body.TriggerEnter(grows)@3"));
}

TEST_F(Contacts, IgnoredPairsAndLayersDoNotReport) {
  BoxCollider& zone = Zone();
  SceneObject& a = Mover("a", Vec3(0.5f, 0, 0));
  SceneObject& b = Mover("b", Vec3(-0.5f, 0, 0.8f));
  b.SetLayer(4);
  // With stays off on all three recorders the journal holds changes only, so b resting in the zone
  // adds nothing to frame 3.
  for (auto* o : {&a, &b}) o->GetComponent<testing::ContactRecorder>()->recordStays = false;
  zone.Owner().GetComponent<testing::ContactRecorder>()->recordStays = false;
  World().IgnoreCollision(zone, *a.GetComponent<Collider>());
  World().IgnoreLayerCollision(0, 4);
  // Set in one order and read in the other: both rules hold whichever side is named first.
  EXPECT_TRUE(World().GetIgnoreCollision(*a.GetComponent<Collider>(), zone));
  EXPECT_TRUE(World().GetIgnoreLayerCollision(4, 0));
  Frames();
  EXPECT_THAT(journal, IsEmpty());

  World().IgnoreCollision(zone, *a.GetComponent<Collider>(), false);
  World().IgnoreLayerCollision(4, 0, false);
  Frames();
  // Ignoring a touching pair is an exit: both are still there, they just stop meeting.
  World().IgnoreCollision(zone, *a.GetComponent<Collider>());
  Frames();
  EXPECT_THAT(journal, ElementsAre("zone.TriggerEnter(a)@2", "a.TriggerEnter(zone)@2", "zone.TriggerEnter(b)@2",
                                   "b.TriggerEnter(zone)@2", "zone.TriggerExit(a)@3", "a.TriggerExit(zone)@3"));
  // 32 and -1 are the first values outside the range at either end.
  EXPECT_THROW(World().IgnoreLayerCollision(32, 0), MisuseError);
  EXPECT_THROW(World().GetIgnoreLayerCollision(0, -1), MisuseError);
}

TEST_F(Contacts, ChangingTheTriggerFlagSwitchesTheKindOfReport) {
  BoxCollider& zone = Zone();
  Mover("a", Vec3(0.5f, 0, 0)).GetComponent<testing::ContactRecorder>()->recordStays = false;
  zone.Owner().GetComponent<testing::ContactRecorder>()->recordStays = false;
  Frames();
  // A plain field write that tells the world nothing, so the step has to notice it by itself. The
  // old trigger contact is closed before the collision contact opens, both in one step. The
  // kinematic a is not pushed out of the now solid box, so the pair keeps touching.
  zone.isTrigger = false;
  Frames();
  EXPECT_THAT(journal, ElementsAre("zone.TriggerEnter(a)@1", "a.TriggerEnter(zone)@1", "zone.TriggerExit(a)@2",
                                   "a.TriggerExit(zone)@2", "zone.CollisionEnter(a)@2", "a.CollisionEnter(zone)@2"));
}

// Counts reports without allocating.
class Tally : public Component {
 public:
  int count = 0;
  void OnTriggerEnter(Collider&) override { ++count; }
  void OnTriggerStay(Collider&) override { ++count; }
  void OnTriggerExit(Collider&) override { ++count; }
  void OnCollisionEnter(const Collision&) override { ++count; }
  // A stay without contacts is not counted, so the final count also shows that contacts arrive
  // with the reports.
  void OnCollisionStay(const Collision& c) override { count += c.ContactCount() > 0 ? 1 : 0; }
  void OnCollisionExit(const Collision&) override { ++count; }
};

// Swings a kinematic body back and forth along x.
class Swing : public Component {
 public:
  void OnPhysicsStep() override {
    auto* body = GetComponent<Rigidbody>();
    // One cycle takes 50 steps: x grows by 0.4 a step to 10 at step 25, where t = 0.5, and is back
    // at 0 at step 50. The triggers stand 0.7 apart, so the body keeps entering and leaving them.
    float t = static_cast<float>(++_steps % 50) / 50.0f;
    body->MovePosition(Vec3(20.0f * (t < 0.5f ? t : 1 - t), 0, 0));
  }

 private:
  int _steps = 0;
};

TEST_F(Contacts, SteadyStateStepsAndQueriesAllocateNothing) {
  for (int i = 0; i < 20; ++i) {
    SceneObject& t = At("t" + std::to_string(i), Vec3(i * 0.7f, 0, 0));
    Box(t, Vec3(0.5f), true);
    t.AddComponent<Tally>();
  }
  SceneObject& swinger = At("swinger", Vec3(0.0f));
  Sphere(swinger);
  Body(swinger, true);
  swinger.AddComponent<Swing>();
  Tally& tally = swinger.AddComponent<Tally>();
  // A body pressed against a wall: collision stays with contacts every step.
  Box(At("wall", Vec3(0, 5, 0)), Vec3(1.0f));
  // The sphere's top is at 4.4 and the wall's underside at 4.5; a speed of 5 covers that gap of
  // 0.1 in the first step.
  SceneObject& pressed = At("pressed", Vec3(0, 3.9f, 0));
  Sphere(pressed);
  Body(pressed, false).velocity = Vec3(0, 5, 0);
  pressed.AddComponent<Tally>();

  std::vector<Collider*> found;
  std::vector<RaycastHit> hits;
  std::array<Collider*, 4> buffer{};
  auto queries = [&] {
    World().OverlapSphere(Vec3(3, 0, 0), 2.0f, found);
    World().OverlapBox(Vec3(3, 0, 0), Vec3(2.0f), math::Euler(0, 30, 0), std::span<Collider*>(buffer));
    World().Raycast(Ray{Vec3(-5, 0, 0), Vec3(1, 0, 0)});
    World().RaycastAll(Ray{Vec3(-5, 0, 0), Vec3(1, 0, 0)}, hits);
  };
  // Warm-up of two full swings with the same queries, so that buffers which keep their capacity
  // have reached their largest size before counting starts.
  for (int i = 0; i < 100; ++i) {
    // The step removes the velocity into the wall, so it is set again before every frame to keep
    // the body pressing.
    pressed.GetComponent<Rigidbody>()->velocity = Vec3(0, 5, 0);
    Frames();
    queries();
  }
  int before = tally.count;
  testing::AllocationCounter counter;
  for (int i = 0; i < 100; ++i) {
    pressed.GetComponent<Rigidbody>()->velocity = Vec3(0, 5, 0);
    Frames();
    queries();
  }
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_GT(tally.count, before);
  // The warm-up's 100 steps give at most one report each for this single pair, so a count above
  // 100 needs reports from the measured steps too.
  EXPECT_GT(pressed.GetComponent<Tally>()->count, 100);
}

// ---------------------------------------------------------------------------
// Queries

class Queries : public PhysicsTest {};

TEST_F(Queries, RayHitsEachShapeAtItsSurface) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> build;
    Vec3 origin;
    Vec3 direction;
    float distance;
    Vec3 normal;
  };
  const std::vector<Case> cases = {
      {"sphere scaled",
       [&](SceneObject& o) {
         // The largest scale, 4, applies to the whole sphere: its radius becomes 2 and the ray
         // from x = -5 hits at -2, after 3.
         Sphere(o, 0.5f);
         o.GetTransform().SetLocalScale(Vec3(1, 4, 1));
       },
       Vec3(-5, 0, 0), Vec3(1, 0, 0), 3.0f, Vec3(-1, 0, 0)},
      {"box turned 45 degrees",
       [&](SceneObject& o) {
         // Turned by 45 degrees, a corner points at the ray at x = -1.414. At z = 0.3 the slanted
         // face lies at x = -1.114, which gives a distance of about 3.886.
         Box(o, Vec3(2.0f));
         o.GetTransform().SetEulerAngles(Vec3(0, 45, 0));
       },
       Vec3(-5, 0, 0.3f), Vec3(1, 0, 0), 5.0f - (std::sqrt(2.0f) - 0.3f), Vec3(-0.7071f, 0, 0.7071f)},
      {"box from above", [&](SceneObject& o) { Box(o, Vec3(2, 1, 2)); }, Vec3(0.3f, 5, 0.2f), Vec3(0, -1, 0), 4.5f,
       Vec3(0, 1, 0)},
      {"capsule side",
       [&](SceneObject& o) { o.AddComponent<CapsuleCollider>(CapsuleColliderSettings{.radius = 1, .height = 6}); },
       Vec3(-5, 1, 0), Vec3(1, 0, 0), 4.0f, Vec3(-1, 0, 0)},
      {"capsule cap along x",
       [&](SceneObject& o) {
         // Height includes both caps, so the tip lies at x = -3, which is 5 away from the origin
         // at -8.
         o.AddComponent<CapsuleCollider>(CapsuleColliderSettings{.radius = 1, .height = 6, .direction = Axis::X});
       },
       Vec3(-8, 0, 0), Vec3(1, 0, 0), 5.0f, Vec3(-1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = At(c.name, Vec3(0.0f));
    c.build(o);
    // Scale and rotation are set after the collider was added; the step brings them into what the
    // queries see.
    Frames();
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Ray{c.origin, c.direction}, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_TRUE(math::Approximately(hit.normal, c.normal, 1e-3f));
    EXPECT_TRUE(math::Approximately(hit.point, c.origin + c.direction * c.distance, 1e-4f));
    EXPECT_EQ(hit.collider, o.GetComponent<Collider>());
    // Every shape stands at the origin, so the last one has to go before the next is tested.
    engine.DestroyNow(o);
  }
}

TEST_F(Queries, RaycastAllIsNearestFirstAndLayerMasksChooseWhatRaysSee) {
  // Built far to near, so that registration order cannot pass for order by distance.
  SceneObject& far = At("far", Vec3(10, 0, 0));
  Sphere(far);
  SceneObject& near = At("near", Vec3(5, 0, 0));
  Sphere(near);
  near.SetLayer(3);
  SceneObject& hidden = At("hidden", Vec3(2, 0, 0));
  Sphere(hidden);
  hidden.SetLayer(Layers::IGNORE_RAYCAST);
  Rigidbody& body = Body(far, true);
  Frames();

  std::vector<RaycastHit> hits;
  Ray ray{Vec3(0.0f), Vec3(1, 0, 0)};
  ASSERT_EQ(World().RaycastAll(ray, hits), 2);
  EXPECT_EQ(hits[0].collider->Owner().Name(), "near");
  EXPECT_EQ(hits[1].collider->Owner().Name(), "far");
  EXPECT_EQ(hits[1].rigidbody, &body);
  // An explicit mask replaces the default one, so Layers::ALL brings in the hidden sphere as well.
  EXPECT_EQ(World().RaycastAll(ray, hits, 100, Layers::ALL), 3);
  EXPECT_EQ(World().RaycastAll(ray, hits, 100, Layers::Mask(3)), 1);
  // The near sphere's surface is 4.5 away, just beyond the limit of 4.
  EXPECT_FALSE(World().Raycast(ray, 4.0f, Layers::Mask(3)));
  EXPECT_FALSE(World().Raycast(Ray{Vec3(0.0f), Vec3(-1, 0, 0)}));
}

TEST_F(Queries, OverlapsFilterByLayerAndTriggerAndFillBuffers) {
  // From the origin, a begins at 0.8, trigger at 0.75 and c at 0.9, all within the query's radius
  // of 1, while corner is about 2.8 away. The results are not in order of distance, which shows
  // that registration order decides.
  SceneObject& a = At("a", Vec3(1.3f, 0, 0));
  Sphere(a);
  SceneObject& trigger = At("trigger", Vec3(0, 1, 0));
  Box(trigger, Vec3(0.5f), true);
  SceneObject& c = At("c", Vec3(0, 0, 1.2f));
  Sphere(c, 0.3f);
  c.SetLayer(5);
  SceneObject& corner = At("corner", Vec3(2.2f, 0, 2.2f));
  Sphere(corner, 0.3f);
  Sphere(At("far", Vec3(10, 0, 0)));
  Frames();

  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* f : found) out.push_back(f->Owner().Name());
    return out;
  };
  std::vector<Collider*> found;
  World().OverlapSphere(Vec3(0.0f), 1.0f, found);
  EXPECT_THAT(names(found), ElementsAre("a", "trigger", "c"));
  World().OverlapSphere(Vec3(0.0f), 1.0f, found, Layers::ALL, QueryTriggers::Ignore);
  EXPECT_THAT(names(found), ElementsAre("a", "c"));
  World().OverlapSphere(Vec3(0.0f), 1.0f, found, Layers::Mask(5));
  EXPECT_THAT(names(found), ElementsAre("c"));

  std::array<Collider*, 2> buffer{};
  EXPECT_EQ(World().OverlapSphere(Vec3(0.0f), 1.0f, std::span<Collider*>(buffer)), 2);
  // Three colliders match, but the span has room for two: the first two in registration order are
  // kept and c is left out.
  EXPECT_EQ(buffer[1]->Owner().Name(), "trigger");

  // Reaches 2 along x but only 0.5 along y and z, so trigger at 0.75, c at 0.9 and corner at z =
  // 1.9 stay outside.
  World().OverlapBox(Vec3(0.0f), Vec3(2, 0.5f, 0.5f), Quat(1, 0, 0, 0), found);
  EXPECT_THAT(names(found), ElementsAre("a"));
  // Turned so its long axis runs along the diagonal, a thin box reaches the corner only.
  World().OverlapBox(Vec3(0.0f), Vec3(3, 0.5f, 0.2f), math::Euler(0, -45, 0), found);
  // The corner sphere's centre is 3.11 along the diagonal and its near side 2.81, within the half
  // length of 3. Sphere a keeps 0.42 from the diagonal and c 0.55, both more than the half width
  // of 0.2.
  EXPECT_THAT(names(found), ElementsAre("corner"));
}

TEST_F(Queries, ASphereFindsWhatJustTouchesIt) {
  // The sizes and positions here are exact in binary floating point, so touching means equal
  // numbers, not a rounded near miss. The last box begins at 1.5625, just 0.0625 too far.
  Box(At("box side", Vec3(2, 0, 0)), Vec3(1.0f));  // its face at x = 1.5
  Sphere(At("sphere", Vec3(0, 0, -3)), 1.5f);
  Box(At("box past", Vec3(0, -2.0625f, 0)), Vec3(1.0f));  // a hair beyond
  Frames();
  std::vector<Collider*> found;
  ASSERT_EQ(World().OverlapSphere(Vec3(0.0f), 1.5f, found), 2);
  EXPECT_EQ(found[0]->Owner().Name(), "box side");
  EXPECT_EQ(found[1]->Owner().Name(), "sphere");
}

// Equal distances are common on a grid level: the answer must not depend on the broadphase.
TEST_F(Queries, RaysAtEqualDistancesAnswerTheFirstRegisteredCollider) {
  Sphere(At("first", Vec3(5, 0, 0)));
  Sphere(At("second", Vec3(5, 0, 0)));
  Frames();
  const Ray ray{Vec3(0.0f), Vec3(1, 0, 0)};
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast(ray, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "first");
  std::vector<RaycastHit> hits;
  ASSERT_EQ(World().RaycastAll(ray, hits), 2);
  EXPECT_EQ(hits[0].collider->Owner().Name(), "first");
  EXPECT_EQ(hits[1].collider->Owner().Name(), "second");
}

TEST_F(Queries, QueriesSeeMovesOnceAStepOrASyncHasRun) {
  SceneObject& o = At("o", Vec3(0.0f));
  Sphere(o);
  Frames();
  o.GetTransform().SetPosition(Vec3(10, 0, 0));
  Ray down{Vec3(10, 5, 0), Vec3(0, -1, 0)};
  // The sphere is still known at its old place, because no step has run since the move.
  EXPECT_FALSE(World().Raycast(down));
  World().SyncTransforms();
  EXPECT_TRUE(World().Raycast(down));

  o.GetTransform().SetPosition(Vec3(20, 0, 0));
  Ray down20{Vec3(20, 5, 0), Vec3(0, -1, 0)};
  Frames();
  EXPECT_TRUE(World().Raycast(down20));

  PhysicsSettings settings = World().Settings();
  // With this on, the overlap below finds the sphere at x = 30 with neither a step nor a call to
  // SyncTransforms.
  settings.autoSyncTransforms = true;
  World().SetSettings(settings);
  o.GetTransform().SetPosition(Vec3(30, 0, 0));
  std::vector<Collider*> found;
  EXPECT_EQ(World().OverlapSphere(Vec3(30, 0, 0), 0.1f, found), 1);
}

TEST_F(Queries, BadQueriesAnswerNothing) {
  Sphere(At("o", Vec3(0.0f)));
  Frames();
  testing::LogCapture log;
  std::vector<Collider*> found;
  EXPECT_FALSE(World().Raycast(Ray{Vec3(0, 5, 0), Vec3(0.0f)}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no direction"));
  // Without the negative limit this ray would hit the sphere at distance 4.5, so the miss comes
  // from the limit alone.
  EXPECT_FALSE(World().Raycast(Ray{Vec3(0, 5, 0), Vec3(0, -1, 0)}, -1.0f));
  EXPECT_EQ(World().OverlapSphere(Vec3(0.0f), -1.0f, found), 0);
}

}  // namespace
}  // namespace platform
