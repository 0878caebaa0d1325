/*
 * Checks the camera service against a real drag camera and zoom in a simulated engine, without
 * mocks of either. Tests issue a request, advance whole frames, and compare the ground point under
 * the screen centre, the zoom factor and whether the drag camera listens to input. The last test
 * drives the same service through state machine actions, which get it from a container.
 */
#include "modules/guidance/camera/CameraService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/guidance/camera/CameraActions.h"
#include "modules/guidance/camera/CameraBounds3d.h"
#include "modules/guidance/camera/CameraBounds3dZoom.h"
#include "modules/guidance/camera/CameraTestKit.h"
#include "platform/di/Container.h"
#include "platform/fsm/StateMachine.h"
#include "platform/testing/LogCapture.h"

namespace modules::guidance {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using ::testing::ElementsAre;

class CameraServiceTest : public testing::CameraTest {
 protected:
  // The base fixture has already built the drag camera and its zoom, so the service can take their
  // addresses here.
  CameraServiceTest() : service(std::make_shared<CameraService>(&drag, &Zoom())) { service->Initialize(); }

  // The engine frame comes first because following reads the engine's frame time. The drag camera
  // is ticked only through the service; ticking it directly, as the base fixture's Frame does,
  // would bypass the element lock.
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(DT);
      service->Tick(DT);
    }
  }
  // A miss of the ground gives NaN coordinates, and a NaN distance fails every EXPECT_LT below, so
  // a lost view cannot pass for a correct one.
  Vec3 Centre() const { return Ground(CameraBounds3d::ScreenCentre()); }

  std::shared_ptr<CameraService> service;
};

// Awaits a centring from a routine, noting the time it resumed and the result.
class Awaiter : public platform::Component {
 public:
  // Stays negative until the routine resumes, which lets a test tell waiting from finished.
  double resumedAt = -1;
  bool result = false;
  platform::Routine Await(std::shared_ptr<CameraMoveOperation> op) {
    // The operation is taken by value, so the coroutine keeps it alive across the suspension.
    co_await platform::WaitOperation(op);
    resumedAt = platform::Time::TimeSinceStart();
    result = op->Result();
  }
};

TEST_F(CameraServiceTest, CenterOnIsAwaitedUntilTheMoveHasEndedAndDraggingIsBack) {
  // A duration of zero finishes inside the call, so no frame is needed before the checks.
  auto instant = service->CenterOn(Vec3(3, 0, 2), 0);
  EXPECT_TRUE(instant->IsDone());
  EXPECT_TRUE(instant->Result());
  EXPECT_LT(glm::distance(Centre(), Vec3(3, 0, 2)), 1e-3f);

  Awaiter& awaiter = Make("Script").AddComponent<Awaiter>();
  auto op = service->CenterOn(Vec3(-5, 0, 9), 0.5f);
  awaiter.StartRoutine(awaiter.Await(op));
  EXPECT_FALSE(drag.ListeningEvents());
  Tick(20);  // a third of a second
  EXPECT_FALSE(op->IsDone());
  EXPECT_LT(awaiter.resumedAt, 0);
  // Forty frames in total make two thirds of a second, past the half-second move.
  Tick(20);
  EXPECT_TRUE(op->IsDone());
  EXPECT_GE(awaiter.resumedAt, 0.5);
  EXPECT_TRUE(awaiter.result);
  EXPECT_TRUE(drag.ListeningEvents());
  EXPECT_LT(glm::distance(Centre(), Vec3(-5, 0, 9)), 1e-3f);
}

TEST_F(CameraServiceTest, ANewMoveReplacesTheRunningOneWhoseAwaitableSaysSo) {
  auto first = service->CenterOn(Vec3(6, 0, 6), 1.0f);
  // Eighteen frames are 0.3 seconds, so the first move is still under way when the second replaces
  // it.
  Tick(18);
  auto second = service->CenterOn(Vec3(-2, 0, 1), 0.5f);
  // The replaced operation completes during the second call, with no frame between, so its waiter
  // learns of it at once.
  EXPECT_TRUE(first->IsDone());
  EXPECT_FALSE(first->Result());
  // The end of the first move must not bring dragging back while the second is still running.
  EXPECT_FALSE(drag.ListeningEvents());
  Tick(40);
  EXPECT_TRUE(second->Result());
  EXPECT_TRUE(drag.ListeningEvents());
  EXPECT_LT(glm::distance(Centre(), Vec3(-2, 0, 1)), 1e-3f);
}

TEST_F(CameraServiceTest, ZoomToClampsToTheLimitsAndNeedsTheZoom) {
  // The request of 2 is clamped to 1 before the tween starts; thirty frames, half a second,
  // outlast its 0.3 seconds and the overshoot on the way.
  service->ZoomTo(2, 0.3f);
  Tick(30);
  EXPECT_FLOAT_EQ(service->ZoomFactor(), 1);
  EXPECT_FLOAT_EQ(Zoom()._currentZoom, Zoom().maximumZoom);
  service->ZoomTo(-1, 0.3f);
  Tick(30);
  EXPECT_FLOAT_EQ(service->ZoomFactor(), 0);

  CameraService noZoom(&drag, nullptr);
  // Set up before the call, so that the error is captured.
  platform::testing::LogCapture log;
  noZoom.ZoomTo(0.5f, 0.3f);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "WorldCameraZoom is null."));
}

TEST_F(CameraServiceTest, CentringForAZoomShiftsByAFractionOfTheViewsUpperHalf) {
  const Vec3 top = *service->ViewportToWorldPoint(Vec2(0.5f, 1));
  const Vec3 middle = *service->ViewportToWorldPoint(Vec2(0.5f, 0.5f));
  const Vec3 offset = service->CalculatePositionOffset(0.5f, 0.25f);  // the zoom it has
  // The expected value is a quarter of the way from the top edge's ground point to the centre's,
  // pointing down the view.
  EXPECT_TRUE(platform::math::Approximately(offset, (middle - top) * 0.25f, 1e-3f));

  service->CenterOn(Vec3(1, 0, 1), 0.5f, 0.25f, 0);
  Tick(1);
  // The point under the centre is the requested one plus the offset, which leaves the requested
  // one higher on the screen.
  EXPECT_LT(glm::distance(Centre(), Vec3(1, 0, 1) + offset), 1e-3f);

  // Disabled stops the overload with an offset before it touches position or zoom, so the position
  // can be compared exactly.
  service->Disabled = true;
  const Vec3 before = CameraPosition();
  service->CenterOn(Vec3(8, 0, 8), 1.0f, 0.25f, 0);
  Tick(20);
  EXPECT_EQ(CameraPosition(), before);
  EXPECT_FLOAT_EQ(service->ZoomFactor(), 0.5f);
  service->CenterOnPoint(Vec3(8, 0, 8), 1.0f, 0);  // still moves
  Tick(2);
  EXPECT_LT(glm::distance(Centre(), Vec3(8, 0, 8)), 1e-3f);
  EXPECT_FLOAT_EQ(service->ZoomFactor(), 1);
}

TEST_F(CameraServiceTest, ALockedElementIsFollowedAndUnlockingLeavesTheDragAsItWas) {
  SceneObject& crate = Make("Crate");
  crate.GetTransform().SetPosition(Vec3(4, 0, 10));
  // A glide is set up by hand, so that a tick of the drag camera during the lock would show as a
  // changed state.
  drag._status = CameraBounds3d::enumStatus::INTERTIA;
  drag._lastMove = Vec3(2, 0, 0);
  drag._targetPosition = Vec3(1, 2, 3);

  service->LockOnElement(&crate);
  EXPECT_FALSE(drag.ListeningEvents());
  // Four seconds is over thirteen smoothing times of 0.3 seconds, enough for the damped motion to
  // settle within the tolerance.
  Tick(240);
  // The view stops 4 units short of the object, along the way the camera looks.
  EXPECT_LT(glm::distance(Centre(), Vec3(4, 0, 6)), 0.01f);
  EXPECT_EQ(drag._status, CameraBounds3d::enumStatus::INTERTIA);  // the drag camera did not tick
  crate.GetTransform().SetPosition(Vec3(-3, 0, 0));
  Tick(240);
  // The camera looks along +z and the crate is at height 0, so the pull-back of 4 puts the centre
  // at z = 0 - 4.
  EXPECT_LT(glm::distance(Centre(), Vec3(-3, 0, -4)), 0.01f);

  service->Unlock();
  EXPECT_TRUE(drag.ListeningEvents());
  EXPECT_EQ(service->ElementLockedOn.Get(), nullptr);
  EXPECT_EQ(drag._targetPosition, Vec3(1, 2, 3));
  Tick(1);
  EXPECT_EQ(drag._status, CameraBounds3d::enumStatus::INTERTIA);  // the glide goes on

  service->LockOnElement(&crate);
  engine.DestroyNow(crate);
  // The glide set up earlier is still pending, so a single tick of the drag camera is enough to
  // change the position.
  const Vec3 at = CameraPosition();
  Tick(1);  // a destroyed element is no element: the drag camera ticks again
  EXPECT_NE(CameraPosition(), at);
}

TEST_F(CameraServiceTest, StateMachineActionsDriveTheServiceAndWaitForItsMoves) {
  SceneObject& crate = Make("Crate");
  crate.GetTransform().SetPosition(Vec3(-4, 0, 5));
  platform::fsm::StateMachine& machine = Make("Guide").AddComponent<platform::fsm::StateMachine>();
  auto& centre = machine.AddState("Centre").AddTransition(platform::fsm::FsmEvents::FINISHED, "Lock");
  auto& move = centre.AddAction<CenterCameraOnElement>();
  move.SceneObject = platform::Ref<SceneObject>(&crate);
  // Long enough that the machine must still be in Centre after 20 frames, and short enough to have
  // left it after 40.
  move.Duration = 0.5f;
  machine.AddState("Lock").AddTransition(platform::fsm::FsmEvents::FINISHED, "Point").AddAction<LockCamera>();
  auto& point = machine.AddState("Point").AddTransition(platform::fsm::FsmEvents::FINISHED, "Follow");
  point.AddAction<CenterCameraOnPoint>().FocusPoint = Vec3(2, 0, 2);
  machine.AddState("Follow").AddTransition(platform::fsm::FsmEvents::FINISHED, "Free").AddAction<LockCameraOnElement>().SceneObject =
      platform::Ref<SceneObject>(&crate);
  machine.AddState("Free").AddAction<UnlockCameraFromSceneElement>();

  platform::di::Container container;
  // Bound under the interface type, which is what the actions ask for.
  container.Bind<ICameraService>().FromInstance(std::static_pointer_cast<ICameraService>(service));
  // Injection has to come before Start, as the first state's action already needs the service.
  machine.Inject(container);
  ASSERT_TRUE(machine.Start());
  EXPECT_EQ(machine.ActiveStateName(), "Centre");
  Tick(20);
  EXPECT_EQ(machine.ActiveStateName(), "Centre");
  Tick(20);
  // Centred on the crate, locked, centred on the point at once, followed the crate, freed.
  EXPECT_EQ(machine.ActiveStateName(), "Free");
  // A view still centred on the point shows that the lock was released before a service tick could
  // draw the camera towards the crate.
  EXPECT_LT(glm::distance(Centre(), Vec3(2, 0, 2)), 1e-3f);
  EXPECT_EQ(service->ElementLockedOn.Get(), nullptr);
  EXPECT_TRUE(drag.ListeningEvents());

  // Without a service the actions say so and let the machine go on.
  platform::fsm::StateMachine& lonely = Make("Lonely").AddComponent<platform::fsm::StateMachine>();
  lonely.AddState("Lock").AddTransition(platform::fsm::FsmEvents::FINISHED, "End").AddAction<LockCamera>();
  lonely.AddState("End");
  platform::testing::LogCapture log;
  // This machine was never injected, so its action finds no service; reaching End proves that it
  // finishes instead of stalling the machine.
  ASSERT_TRUE(lonely.Start());
  EXPECT_EQ(lonely.ActiveStateName(), "End");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no camera service"));
}

}  // namespace
}  // namespace modules::guidance
