/*
 * Checks how bodies move: against walls, under forces and constraints, and when they are to pass
 * through. Each test places objects, sets velocities, moves or forces, runs frames and compares
 * positions and velocities with values worked out by hand. A step lasts 0.02 seconds, so a speed
 * of 30 covers 0.6 a step and 12 in twenty steps, which is why the wall tests run that long.
 * Bodies that share a scene in turn are destroyed between cases.
 */
#include "platform/physics/Rigidbody.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/PhysicsTestKit.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class Bodies : public testing::PhysicsTest {
 protected:
  // A wall 0.1 thick across x = 5.
  SceneObject& Wall(const std::string& name = "wall", float x = 5) {
    SceneObject& w = At(name, Vec3(x, 0, 0));
    Box(w, Vec3(0.1f, 4, 4));
    return w;
  }
  SceneObject& Ball(const Vec3& at, float radius, bool kinematic = false) {
    SceneObject& b = At("ball", at);
    Sphere(b, radius);
    Body(b, kinematic);
    return b;
  }
};

TEST_F(Bodies, WallStopsAFastBodyWithoutTunnelling) {
  // 30 units a second is 0.6 a step: a ball 0.3 across would jump from in front of
  // the wall to behind it in one step.
  for (bool byMove : {false, true}) {
    SCOPED_TRACE(byMove ? "MovePosition" : "velocity");
    SceneObject& wall = Wall();
    Rec(wall, "wall").recordStays = false;
    SceneObject& ball = Ball(Vec3(0.5f, 0, 0), 0.15f);
    Rec(ball, "ball").recordStays = false;
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    if (!byMove) body.velocity = Vec3(30, 0, 0);
    for (int i = 0; i < 20; ++i) {
      // The target is set anew from where the body stands, so it keeps pushing after the wall has
      // stopped it. Unhindered, twenty steps would end at x = 12.5.
      if (byMove) body.MovePosition(body.Position() + Vec3(0.6f, 0, 0));
      Frames();
    }
    EXPECT_NEAR(ball.GetTransform().Position().x, 5 - 0.05f - 0.15f, 1e-3f);
    if (!byMove) {
      EXPECT_EQ(body.velocity, Vec3(0.0f));
    }
    // One enter per side and no exit: a body resting against the wall still counts as touching,
    // even though it has been pushed out. The frame number is left open.
    EXPECT_THAT(journal, ElementsAre(StartsWith("wall.CollisionEnter(ball)"), StartsWith("ball.CollisionEnter(wall)")));
    engine.DestroyNow(wall);
    engine.DestroyNow(ball);
    journal.clear();
  }
}

TEST_F(Bodies, BodiesOfEveryShapeStopAtTheWall) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> build;
    float stop;  // x of the body where it rests against the wall
  };
  const std::vector<Case> cases = {
      {"capsule",
       [](SceneObject& o) { o.AddComponent<CapsuleCollider>(CapsuleColliderSettings{.radius = 0.3f, .height = 1.2f}); },
       5 - 0.05f - 0.3f},
      {"box", [](SceneObject& o) { o.AddComponent<BoxCollider>(BoxColliderSettings{.size = Vec3(0.4f)}); },
       5 - 0.05f - 0.2f},
      {"box below an offset child",
       [](SceneObject& o) {
         SceneObject& child = o.GetEngine().CreateObject("child", &o.GetTransform());
         // The child leads the body by 0.5, so the body has to stop that much earlier, at 4.25,
         // for the child's face to rest on the wall at 4.95.
         child.GetTransform().SetLocalPosition(Vec3(0.5f, 0, 0));
         child.AddComponent<BoxCollider>(BoxColliderSettings{.size = Vec3(0.4f)});
       },
       5 - 0.05f - 0.2f - 0.5f},
  };
  Wall();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = At(c.name, Vec3(0.0f));
    c.build(o);
    Body(o, false).velocity = Vec3(30, 0, 0);
    Frames(20);
    EXPECT_NEAR(o.GetTransform().Position().x, c.stop, 2e-3f);
    engine.DestroyNow(o);
  }
}

TEST_F(Bodies, CollisionReportsCarryContactsNormalsAndRelativeVelocity) {
  SceneObject& wall = Wall();
  testing::ContactRecorder& wallSide = Rec(wall, "wall");
  SceneObject& ball = Ball(Vec3(0.0f), 0.5f);
  testing::ContactRecorder& ballSide = Rec(ball, "ball");
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.velocity = Vec3(30, 0, 0);
  // Stops at the first report, in the eighth step, so that the recorders hold the enter and not a
  // later stay, when the ball has already lost its speed.
  for (int i = 0; i < 10 && journal.empty(); ++i) Frames();

  ASSERT_EQ(ballSide.last.collider, wall.GetComponent<Collider>());
  EXPECT_EQ(ballSide.last.rigidbody, nullptr);
  EXPECT_EQ(ballSide.last.thisCollider, ball.GetComponent<Collider>());
  // The speed of approach, although the wall has taken it from the body by then. Each side gets
  // its own velocity minus the other's, hence -30 for the wall.
  EXPECT_TRUE(math::Approximately(ballSide.last.relativeVelocity, Vec3(30, 0, 0), 1e-3f));
  ASSERT_GE(ballSide.contactCount, 1);
  // The normal points towards the side that receives the report: -x for the ball, +x for the wall.
  EXPECT_TRUE(math::Approximately(ballSide.firstContact.normal, Vec3(-1, 0, 0), 1e-4f));
  EXPECT_NEAR(ballSide.firstContact.point.x, 4.95f, 1e-3f);
  EXPECT_LE(ballSide.firstContact.separation, 0.01f);

  EXPECT_EQ(wallSide.last.rigidbody, &body);
  EXPECT_TRUE(math::Approximately(wallSide.last.relativeVelocity, Vec3(-30, 0, 0), 1e-3f));
  EXPECT_TRUE(math::Approximately(wallSide.firstContact.normal, Vec3(1, 0, 0), 1e-4f));
  EXPECT_EQ(wallSide.firstContact.otherCollider, ball.GetComponent<Collider>());
}

TEST_F(Bodies, BodySlidesAlongAWallItMovesInto) {
  Wall();
  SceneObject& ball = Ball(Vec3(4, 0, 0), 0.5f);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.velocity = Vec3(10, 0, 5);
  Frames(10);
  // Unhindered, ten steps would reach x = 6. The wall holds the ball at 4.95 - 0.5, while z still
  // covers the full 5 * 0.2 = 1.
  EXPECT_NEAR(ball.GetTransform().Position().x, 4.45f, 1e-3f);
  EXPECT_NEAR(ball.GetTransform().Position().z, 1.0f, 1e-4f);
  EXPECT_TRUE(math::Approximately(body.velocity, Vec3(0, 0, 5)));
}

TEST_F(Bodies, KinematicBodiesGoWhereTheyAreMovedAndPushOthersOut) {
  Wall();
  SceneObject& ghost = Ball(Vec3(0.0f), 0.5f, true);
  ghost.GetComponent<Rigidbody>()->MovePosition(Vec3(5, 0, 0));
  SceneObject& pusher = At("pusher", Vec3(8, 0, 0));
  Sphere(pusher);
  Body(pusher, true).MovePosition(Vec3(9.5f, 0, 0));
  SceneObject& resting = At("resting", Vec3(10, 0, 0));
  Sphere(resting);
  Body(resting, false);
  Frames();
  EXPECT_EQ(ghost.GetTransform().Position(), Vec3(5, 0, 0));
  EXPECT_EQ(pusher.GetTransform().Position(), Vec3(9.5f, 0, 0));
  // Kinematic bodies move first, so the pusher at 9.5 already overlaps the resting sphere in the
  // same step; radii of 0.5 each put that one at 10.5.
  EXPECT_NEAR(resting.GetTransform().Position().x, 10.5f, 1e-3f);
}

TEST_F(Bodies, ConstraintsFreezeWorldAxesOfVelocityForcesAndMoves) {
  SceneObject& o = At("o", Vec3(0.0f));
  Rigidbody& body = Body(o, false);
  body.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                     RigidbodyConstraints::FreezeRotationZ;
  body.useGravity = true;
  // The frozen y axis has to cancel both this push of 100 and gravity, while x still gains 1 *
  // 0.02.
  body.AddForce(Vec3(1, 100, 0), ForceMode::VelocityChange);
  body.angularVelocity = Vec3(1, 2, 3);
  Frames();
  EXPECT_TRUE(math::Approximately(o.GetTransform().Position(), Vec3(0.02f, 0, 0)));
  EXPECT_EQ(body.velocity.y, 0.0f);
  EXPECT_EQ(body.angularVelocity, Vec3(0, 2, 0));
  Vec3 euler = o.GetTransform().EulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.z, 0, 1e-3f);
  EXPECT_NEAR(euler.y, 2 * 0.02f * math::RAD2DEG, 1e-3f);

  // Clears what the first step left, so that only the move targets decide the next pose.
  body.angularVelocity = Vec3(0.0f);
  body.velocity = Vec3(0.0f);
  body.MovePosition(Vec3(3, 3, 3));
  // Turns about y and x together; with x and z frozen only the 45 degrees about y may remain.
  body.MoveRotation(math::Euler(0, 45, 0) * math::Euler(20, 0, 0));
  Frames();
  EXPECT_TRUE(math::Approximately(o.GetTransform().Position(), Vec3(3, 0, 3)));
  euler = o.GetTransform().EulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.y, 45, 1e-3f);

  body.constraints = RigidbodyConstraints::FreezeAll;
  body.MovePosition(Vec3(9.0f));
  body.MoveRotation(math::Euler(0, 90, 0));
  Frames();
  EXPECT_TRUE(math::Approximately(o.GetTransform().Position(), Vec3(3, 0, 3)));
  EXPECT_NEAR(o.GetTransform().EulerAngles().y, 45, 1e-3f);
}

TEST_F(Bodies, ForceModesScaleByMassAndTimeAsNamed) {
  struct Case {
    ForceMode mode;
    float velocity;  // after one step, mass 2, force 10
  };
  // With mass 2 and a step of 0.02: 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5 and plain 10.
  for (Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f}, Case{ForceMode::Impulse, 5.0f},
                 Case{ForceMode::VelocityChange, 10.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SceneObject& o = At("o", Vec3(0.0f));
    Rigidbody& body = Body(o, false);
    body.SetMass(2);
    body.AddForce(Vec3(10, 0, 0), c.mode);
    Frames();
    EXPECT_NEAR(body.velocity.x, c.velocity, 1e-5f);
    // The body already moves with its new velocity in the step that changes it: 5 gives 0.1.
    EXPECT_NEAR(o.GetTransform().Position().x, c.velocity * STEP, 1e-5f);
    Frames();  // a force acts in one step only
    EXPECT_NEAR(body.velocity.x, c.velocity, 1e-5f);
    engine.DestroyNow(o);
  }
}

TEST_F(Bodies, MovesWaitForTheStepWhileSetPositionActsAtOnce) {
  SceneObject& o = At("o", Vec3(0.0f));
  Rigidbody& body = Body(o, true);
  body.MovePosition(Vec3(1, 0, 0));
  body.MoveRotation(math::Euler(0, 90, 0));
  EXPECT_EQ(body.Position(), Vec3(0.0f));
  Frames();
  EXPECT_EQ(body.Position(), Vec3(1, 0, 0));
  EXPECT_NEAR(body.Rotation().y, math::Euler(0, 90, 0).y, 1e-6f);
  // One unit in 0.02 seconds is 50 a second, although the velocity field was never set.
  EXPECT_TRUE(math::Approximately(body.StepVelocity(), Vec3(50, 0, 0)));
  body.SetPosition(Vec3(7, 0, 0));
  EXPECT_EQ(o.GetTransform().Position(), Vec3(7, 0, 0));
  Frames();
  // The jump to x = 7 was a teleport and not a move within the step, so it does not count as
  // velocity.
  EXPECT_EQ(body.StepVelocity(), Vec3(0.0f));
}

TEST_F(Bodies, IgnoredPairsAndLayersLetBodiesThrough) {
  SceneObject& wall = Wall("wall", 5);
  wall.SetLayer(6);
  SceneObject& other = Wall("other", 8);
  SceneObject& ball = Ball(Vec3(0.0f), 0.5f);
  // Each wall is opened by a different rule, the first by its layer and the second by the pair, so
  // the ball gets past both only if both work.
  World().IgnoreLayerCollision(0, 6);
  World().IgnoreCollision(*other.GetComponent<Collider>(), *ball.GetComponent<Collider>());
  ball.GetComponent<Rigidbody>()->velocity = Vec3(30, 0, 0);
  Frames(20);
  EXPECT_GT(ball.GetTransform().Position().x, 11.0f);
}

TEST_F(Bodies, TorqueSpinsByMassUpToTheMaximumAngularSpeed) {
  SceneObject& o = At("o", Vec3(0.0f));
  Rigidbody& body = Body(o, false);
  EXPECT_FLOAT_EQ(body.maxAngularVelocity, 7);
  body.SetMass(2);
  body.AddTorque(Vec3(0, 4, 0), ForceMode::Impulse);
  Frames();
  // 4 / 2 gives 2 radians a second, which turns the body by 0.04 radians, about 2.29 degrees, in
  // one step.
  EXPECT_NEAR(body.angularVelocity.y, 2, 1e-5f);
  EXPECT_NEAR(math::AngleDeg(o.GetTransform().Rotation(), math::Identity()), 2 * STEP * 57.29578f, 1e-2f);
  body.AddTorque(Vec3(0, 100, 0), ForceMode::VelocityChange);
  Frames();
  EXPECT_NEAR(body.angularVelocity.y, 7, 1e-4f);  // cut back to the maximum
  body.maxAngularVelocity = 20;
  body.AddTorque(Vec3(0, 100, 0), ForceMode::VelocityChange);
  Frames();
  EXPECT_NEAR(body.angularVelocity.y, 20, 1e-4f);
}

TEST_F(Bodies, ABodyThatDetectsNoCollisionsPassesWallsWithoutReports) {
  SceneObject& wall = Wall();
  Rec(wall, "wall");
  SceneObject& ball = Ball(Vec3(0.0f), 0.5f);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.detectCollisions = false;
  body.velocity = Vec3(30, 0, 0);
  Frames(20);
  EXPECT_GT(ball.GetTransform().Position().x, 11.0f);
  EXPECT_TRUE(journal.empty());
  // The ball is at x = 12 by now; twenty steps back would take it to 0 if the wall did not hold it
  // at 5.55.
  body.detectCollisions = true;  // back: the wall stops it on the way back
  body.velocity = Vec3(-30, 0, 0);
  Frames(20);
  EXPECT_NEAR(ball.GetTransform().Position().x, 5 + 0.05f + 0.5f, 1e-3f);
}

TEST_F(Bodies, BadMassIsLoggedAndIgnored) {
  testing::LogCapture log;
  Rigidbody& body = Body(At("o", Vec3(0.0f)), false);
  body.SetMass(0);
  body.SetMass(-3);
  // Both bad values leave the starting mass of 1 in place, and each logs its own error.
  EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace platform
