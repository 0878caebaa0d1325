/*
 * Drives a drag camera with scripted pointer input and stepped frames, then checks where the view
 * ends up. The tests cover dragging and gliding, UI checks, both kinds of bounds, pinch zoom,
 * programmed moves, allocations and frame-rate independence. Most share the fixture's engine and
 * camera and call Initialize before sending input; the frame-rate test builds a separate engine
 * for each run. Results are read from the camera's position, the ground point under the screen
 * centre and the camera's own status.
 */
#include "modules/guidance/camera/CameraBounds3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modules/guidance/camera/CameraBounds3dZoom.h"
#include "modules/guidance/camera/CameraInsideVolume3d.h"
#include "modules/guidance/camera/CameraTestKit.h"
#include "platform/engine/Screen.h"
#include "platform/testing/AllocationCounter.h"

namespace modules::guidance {
namespace {

using Status = CameraBounds3d::enumStatus;
using testing::CameraTest;
using platform::Vec2;
using platform::Vec3;
using platform::SceneObject;

// The ground point first touched must end under the resting finger, while the camera keeps its
// height and its distance to the ground. The finger stays down so that the following movement can
// settle without turning into a glide.
TEST_F(CameraTest, ADragKeepsTheGroundUnderTheFingerAtTheCamerasDistance) {
  drag.Initialize();
  const Vec2 grab(540, 700), hold(300, 1100);
  const Vec3 grabbed = Ground(grab);
  Drag(grab, hold, 0.5f, /*lift=*/false);
  Frames(120);  // the finger rests at hold
  EXPECT_EQ(drag._status, Status::SWIPE);
  EXPECT_LT(glm::distance(Ground(hold), grabbed), 0.01f);
  EXPECT_NEAR(glm::distance(CameraPosition(), Ground(CameraBounds3d::ScreenCentre())), testing::CAMERA_DISTANCE, 1e-3f);
  EXPECT_NEAR(CameraPosition().y, testing::CAMERA_START.y, 1e-3f);

  Input().InjectPointer({0, platform::PointerPhase::Up, hold});
  Frame();
  EXPECT_EQ(drag._status, Status::NONE);  // lifted at rest: nothing to glide
}

TEST_F(CameraTest, AFlickGlidesOnInItsDirectionAndStops) {
  drag.Initialize();
  const Vec3 start = CameraPosition();
  Drag(Vec2(540, 600), Vec2(540, 1200), 0.3f);  // lifted while moving: the view moves back
  ASSERT_EQ(drag._status, Status::INTERTIA);
  const Vec3 atLift = CameraPosition();
  int frames = 0;
  // The cap of 600 frames makes a glide that doesn't stop fail the status check below instead of
  // hanging the test.
  while (drag._status == Status::INTERTIA && frames < 600) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(drag._status, Status::NONE);
  EXPECT_LT(glm::length(drag._lastMove), CameraBounds3d::GLIDE_STOP_SPEED);
  const Vec3 dragged = atLift - start, glided = CameraPosition() - atLift;
  EXPECT_LT(dragged.z, 0);
  // For unit vectors a dot product above 0.99 means the two directions differ by less than about 8
  // degrees.
  EXPECT_GT(glm::dot(glm::normalize(dragged), glm::normalize(glided)), 0.99f);
  EXPECT_GT(glm::length(glided), 0.5f);
}

TEST_F(CameraTest, DragsStartingOverUiMoveOnlyWhenUiIsNotChecked) {
  SceneObject& canvas = MakeCanvas("Hud");
  MakeImage("Panel", canvas, 0, 0, 1080, 500);
  MakeEventSystem();
  struct Case {
    bool checkUi;
    float startY;
    bool moves;
  };
  // With the check on, a start at y 200 lands on the panel and is ignored, while 800 is clear of
  // it. With the check off, 200 drags as well.
  const Case cases[] = {{true, 200, false}, {true, 800, true}, {false, 200, true}};
  drag.Initialize();
  for (const Case& c : cases) {
    drag._checkUIItself = c.checkUi;
    // Taken anew for each case, since the camera is not put back between them. The 300 frames
    // after the drag let its glide end before the next case measures.
    const Vec3 before = CameraPosition();
    Drag(Vec2(540, c.startY), Vec2(540, c.startY + 300), 0.3f);
    Frames(300);
    EXPECT_EQ(glm::distance(CameraPosition(), before) > 0.5f, c.moves) << c.checkUi << " " << c.startY;
  }
}

TEST_F(CameraTest, AVerticalCameraNeverMovesSideways) {
  drag.Axis = CameraBounds3d::enumAxis::VERTICAL;
  drag.Initialize();
  const float x = CameraPosition().x;
  Drag(Vec2(200, 600), Vec2(900, 1100), 0.4f);
  Frames(200);
  // Compared exactly, because the target's x must not be touched at all; the camera's own position
  // gets a small tolerance.
  EXPECT_EQ(drag._targetPosition.x, x);
  EXPECT_NEAR(CameraPosition().x, x, 1e-4f);
  // The diagonal drag must still move the view along the free axis, or a stuck camera would pass.
  EXPECT_GT(glm::distance(CameraPosition(), testing::CAMERA_START), 1.0f);
}

TEST_F(CameraTest, DragsPastTheMarkersEndInsideAtTheBound) {
  SceneObject& upper = testing::SetMarkers(engine, drag, Vec3(-20, 0, -15), Vec3(20, 0, 40));
  drag.Initialize();
  ASSERT_EQ(drag.RefreshBounds(), CameraBounds3d::None);
  // The second drag pushes on from where the first one ended, so the bound is also tested from a
  // view that already rests at it.
  for (int i = 0; i < 2; ++i) {
    Drag(Vec2(900, 960), Vec2(100, 960), 0.4f);
    Frames(300);
  }
  EXPECT_EQ(drag.RefreshBounds(), CameraBounds3d::None);
  // The view's right edge has come to the upper marker and stopped there.
  EXPECT_NEAR(drag._volumePlanes[1].GetDistanceToPoint(upper.GetTransform().Position()), 0, 0.05f);
  EXPECT_GT(CameraPosition().x, 5);
}

// On a landscape screen the view is wider than the allowed area: no position keeps it
// inside, and the centre is held between the markers on that axis, whichever way it is
// dragged, while a drag still moves it inside.
TEST_F(CameraTest, OnALandscapeScreenTheCentreStaysBetweenTheMarkers) {
  platform::Screen::Set(1920, 1080, 160);
  testing::SetMarkers(engine, drag, Vec3(-20, 0, -15), Vec3(20, 0, 40));
  drag.Initialize();
  const Vec2 middle = CameraBounds3d::ScreenCentre();
  struct Case {
    const char* name;
    Vec2 from, to;
  };
  // The cases run on one camera in opposite pairs. Each second case starts where the first one
  // pushed the view, which leaves room for its opening drag to move it.
  for (const Case& c : {Case{"view to the right", Vec2(1800, 540), Vec2(100, 540)},
                        Case{"view to the left", Vec2(100, 540), Vec2(1800, 540)},
                        Case{"view forward", Vec2(960, 100), Vec2(960, 1000)},
                        Case{"view back", Vec2(960, 1000), Vec2(960, 100)}}) {
    SCOPED_TRACE(c.name);
    const Vec3 before = Ground(middle);
    Drag(c.from, c.to, 0.2f);
    Frames(120);
    EXPECT_GT(glm::distance(Ground(middle), before), 1.0f) << "a drag still moves the view";
    // Nine more drags the same way push the centre as far as it will go before it is compared with
    // the markers.
    for (int i = 0; i < 9; ++i) {
      Drag(c.from, c.to, 0.2f);
      Frames(120);
    }
    const Vec3 centre = Ground(middle);
    EXPECT_GE(centre.x, -20.01f);
    EXPECT_LE(centre.x, 20.01f);
    EXPECT_GE(centre.z, -15.01f);
    EXPECT_LE(centre.z, 40.01f);
  }
}

TEST_F(CameraTest, DragsPastTheVolumePlanesEndInsideAtThePlane) {
  // This test uses a second camera with the volume component, so the fixture's camera is switched
  // off and the frame lambda below ticks the new one itself.
  drag.GetComponent<platform::Camera>()->SetEnabled(false);
  CameraInsideVolume3d& inside = testing::MakeDragCamera<CameraInsideVolume3d>(engine, false, "Volume Camera");
  auto plane = [&](const char* name, float x, float z) {
    SceneObject& o = Make(name);
    o.GetTransform().SetPosition(Vec3(x, 0, z));
    return &o.GetTransform();
  };
  // The side planes stand at x -3 and 3, the others at z -13 and -5. The camera's own position has
  // to stay between them, not the edges of its view.
  inside.leftPlane = plane("Left", -3, 0);
  inside.rightPlane = plane("Right", 3, 0);
  inside.bottomPlane = plane("Bottom", 0, -13);
  inside.topPlane = plane("Top", 0, -5);
  inside.Initialize();
  ASSERT_EQ(inside.VolumePlanes().size(), 4u);
  ASSERT_EQ(inside.RefreshBounds(), CameraBounds3d::None);
  auto frame = [&](float dt) {
    engine.Frame(dt);
    inside.Tick(dt);
  };
  for (int i = 0; i < 2; ++i) {
    testing::ScriptDrag(Input(), frame, 0, Vec2(900, 960), Vec2(100, 960), 0.4f, DT, true);
    for (int f = 0; f < 300; ++f) frame(DT);
  }
  EXPECT_EQ(inside.RefreshBounds(), CameraBounds3d::None);
  // Dragging left moves the camera right, until it rests on the right plane at x 3.
  EXPECT_NEAR(inside.GetTransform().Position().x, 3, 0.01f);
}

TEST_F(CameraTest, PinchesZoomBetweenTheLimitsAndHoldDraggingMeanwhile) {
  drag.Initialize();
  CameraBounds3dZoom& zoom = Zoom();
  // 1000 pixels now make one unit of zoom, so closing by 100 takes the value from 1 to 1.1.
  zoom.ReducePinchFactor = 1000;
  EXPECT_FLOAT_EQ(zoom.ZoomFactor(), 0.5f);
  Input().InjectPointer({0, platform::PointerPhase::Down, Vec2(300, 900)});
  Input().InjectPointer({1, platform::PointerPhase::Down, Vec2(800, 900)});
  Frame();
  Input().InjectPointer({1, platform::PointerPhase::Move, Vec2(700, 900)});  // closing by 100: away
  Frame();
  EXPECT_FLOAT_EQ(zoom._currentZoom, 1.1f);
  EXPECT_NEAR(drag.Distance, testing::CAMERA_DISTANCE * 1.1f, 1e-4f);
  EXPECT_FALSE(drag.ListeningEvents());
  // Closing by 390 more would give 1.1 + 0.39 = 1.49, which is capped at 1.2.
  Input().InjectPointer({1, platform::PointerPhase::Move, Vec2(310, 900)});  // capped at the farthest
  Frame();
  EXPECT_FLOAT_EQ(zoom._currentZoom, zoom.maximumZoom);
  EXPECT_FLOAT_EQ(zoom.ZoomFactor(), 1);
  // 1.2 - 0.74 = 0.46 lies below the lower limit, so the value becomes 0.8.
  Input().InjectPointer({1, platform::PointerPhase::Move, Vec2(1050, 900)});  // opening by 740: floored
  Frame();
  EXPECT_FLOAT_EQ(zoom._currentZoom, zoom.minimumZoom);
  Input().InjectPointer({1, platform::PointerPhase::Up, Vec2(1050, 900)});
  Frame();
  EXPECT_TRUE(drag.ListeningEvents());
  // The camera itself must have followed the new distance, not just the stored number.
  EXPECT_NEAR(glm::distance(CameraPosition(), Ground(CameraBounds3d::ScreenCentre())), drag.Distance, 1e-3f);

  // ApplyZoom takes a normalised value: 1.5 is clamped to 1 and -1 to 0, which give the two
  // limits.
  zoom.ApplyZoom(1.5f);
  EXPECT_FLOAT_EQ(zoom._currentZoom, zoom.maximumZoom);
  zoom.ApplyZoom(-1);
  EXPECT_FLOAT_EQ(zoom._currentZoom, zoom.minimumZoom);
}

TEST_F(CameraTest, EqualZoomLimitsNeitherZoomNorHoldDragging) {
  drag.Initialize();
  CameraBounds3dZoom& zoom = Zoom();
  zoom.maximumZoom = zoom.minimumZoom = 1;
  EXPECT_EQ(zoom.ZoomFactor(), 0);  // no division by zero
  Input().InjectPointer({0, platform::PointerPhase::Down, Vec2(300, 900)});
  Input().InjectPointer({1, platform::PointerPhase::Down, Vec2(800, 900)});
  Frame();
  // Closes by 300 pixels. Both the zoom change and the suspension of dragging return early when
  // the limits are equal.
  Input().InjectPointer({1, platform::PointerPhase::Move, Vec2(500, 900)});
  Frame();
  EXPECT_FLOAT_EQ(zoom._currentZoom, 1);
  EXPECT_TRUE(drag.ListeningEvents());
}

TEST_F(CameraTest, OrthographicZoomScalesTheSize) {
  platform::Camera& camera = *drag.GetComponent<platform::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 5;
  CameraBounds3dZoom& zoom = Zoom();
  zoom.SetEnabled(false);
  // Enabling again doesn't capture the base size a second time, so the 5 written here is what gets
  // multiplied: 5 * 1.2 = 6.
  zoom._originalOrthoSize = 5;
  zoom.SetEnabled(true);
  zoom.ApplyZoom(1);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 5 * zoom.maximumZoom);
  // An orthographic zoom changes the size alone and leaves the drag distance as it was.
  EXPECT_FLOAT_EQ(drag.Distance, testing::CAMERA_DISTANCE);
}

TEST_F(CameraTest, MovesPlaceTheTargetUnderTheCentreAndGiveDraggingBack) {
  drag.Initialize();
  std::vector<std::string> finished;
  // Makes a callback that records the move's name with its outcome, so the checks see both the
  // order and the result of the moves.
  auto note = [&](std::string name) { return [&finished, name](bool arrived) { finished.push_back(name + (arrived ? ":arrived" : ":replaced")); }; };

  // A duration of 0 finishes inside the call: the callback has run and dragging is back before any
  // frame is stepped.
  drag.MoveCamera(Vec3(4, 0, 3), 0, note("instant"));
  EXPECT_EQ(finished, std::vector<std::string>{"instant:arrived"});
  EXPECT_TRUE(drag.ListeningEvents());
  EXPECT_LT(glm::distance(Ground(CameraBounds3d::ScreenCentre()), Vec3(4, 0, 3)), 1e-3f);

  finished.clear();
  drag.MoveCamera(Vec3(-6, 0, 8), 1.0f, note("first"));
  EXPECT_FALSE(drag.ListeningEvents());
  StepSeconds(0.3f);
  drag.MoveCamera(Vec3(2, 0, -2), 1.0f, note("second"));  // replaces the first, which never arrives
  // The replaced move reports false during the call that replaces it, before another frame runs.
  EXPECT_EQ(finished, std::vector<std::string>{"first:replaced"});
  // Half a second into the second move dragging is still off; 0.6 more makes 1.1 seconds, past its
  // duration of 1.
  StepSeconds(0.5f);
  EXPECT_FALSE(drag.ListeningEvents());
  StepSeconds(0.6f);
  EXPECT_EQ(finished, (std::vector<std::string>{"first:replaced", "second:arrived"}));
  EXPECT_TRUE(drag.ListeningEvents());  // as before the first
  EXPECT_LT(glm::distance(Ground(CameraBounds3d::ScreenCentre()), Vec3(2, 0, -2)), 1e-3f);

  drag.UnsubscribeToEvents();
  drag.MoveCamera(Vec3(0), 0.2f, nullptr);
  StepSeconds(0.4f);
  EXPECT_FALSE(drag.ListeningEvents());  // it was off before the move
}

TEST_F(CameraTest, AnAutomaticMoveArrivesAndGlidesOut) {
  drag.Initialize();
  // The camera's target goes against the given vector: -3 in x moves it by +3.
  drag.ApplyMovement(Vec3(-3, 2, 0));
  EXPECT_EQ(drag._status, Status::AUTOMOVE);
  const Vec3 target = drag._targetPosition;
  EXPECT_NEAR(target.x, testing::CAMERA_START.x + 3, 1e-3f);
  int frames = 0;
  while (drag._status == Status::AUTOMOVE && frames++ < 300) Frame();
  // Arrival hands over to the glide, which then runs down to NONE by itself.
  EXPECT_EQ(drag._status, Status::INTERTIA);
  EXPECT_LT(glm::distance(CameraPosition(), target), CameraBounds3d::AUTOMOVE_ARRIVAL);
  Frames(300);
  EXPECT_EQ(drag._status, Status::NONE);
}

TEST_F(CameraTest, TicksAllocateNothingWhileDraggingAcrossABoundOrGliding) {
  testing::SetMarkers(engine, drag, Vec3(-20, 0, -15), Vec3(4, 0, 40));
  drag.Initialize();
  Drag(Vec2(900, 960), Vec2(500, 960), 0.2f, /*lift=*/false);
  drag._targetPosition += Vec3(50, 0, 0);  // far past the bound: every tick searches
  {
    // The block ends this counter before the glide is set up, so each counter sees only its own
    // ten ticks.
    platform::testing::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) drag.Tick(DT);
    EXPECT_EQ(counter.Count(), 0u);
  }
  // Status and last move are written directly, which starts a glide without any input.
  drag._status = Status::INTERTIA;
  drag._lastMove = Vec3(-5, 0, 0);
  platform::testing::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) drag.Tick(DT);
  EXPECT_EQ(counter.Count(), 0u);
}

// ---- the same gestures at another frame rate travel the same way ----

struct Travel {
  // Camera positions before the drag, after its glide, and after the pinch.
  Vec3 start, afterDrag, end;
  float distance = 0;
};

// Plays the same gestures at the given frame rate and returns where the camera went. Each run has
// its own engine, so nothing carries over from one rate to the other.
Travel PlayScript(int fps) {
  platform::Engine engine;
  platform::Screen::Set(1080, 1920, 160);
  CameraBounds3d& drag = testing::MakeDragCamera(engine);
  drag.Initialize();
  const float dt = 1.0f / static_cast<float>(fps);
  auto frame = [&](float d) {
    engine.Frame(d);
    drag.Tick(d);
  };
  auto wait = [&](float seconds) {
    // Turns seconds into whole frames: 5 seconds are 150 frames at 30 fps and 600 at 120. Rounding
    // keeps a quotient just under a whole number from losing a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) frame(dt);
  };
  platform::InputSystem& input = platform::InputSystem::Of(engine);
  Travel t;
  t.start = drag.GetTransform().Position();
  // A steady four-second drag lifted while moving, its glide, then a pinch and a rest.
  testing::ScriptDrag(input, frame, 0, Vec2(200, 500), Vec2(900, 1500), 4.0f, dt, true);
  wait(5);
  t.afterDrag = drag.GetTransform().Position();
  // Pointer 1 rests at x 200 while pointer 2 slides from 900 to 400, so the gap closes from 700 to
  // 200 pixels.
  input.InjectPointer({1, platform::PointerPhase::Down, Vec2(200, 900)});
  testing::ScriptDrag(input, frame, 2, Vec2(900, 900), Vec2(400, 900), 1.0f, dt, true);
  input.InjectPointer({1, platform::PointerPhase::Up, Vec2(200, 900)});
  wait(1);
  t.end = drag.GetTransform().Position();
  t.distance = drag.Distance;
  // The screen size is set globally, not on the engine, so it is put back for the tests that
  // follow.
  platform::Screen::ResetToDefaults();
  return t;
}

TEST(CameraFrameRate, OneScriptedDragGlideAndPinchEndsAlikeAt30And120Fps) {
  const Travel slow = PlayScript(30);
  const Travel fast = PlayScript(120);
  const float travelled = glm::distance(fast.start, fast.afterDrag) + glm::distance(fast.afterDrag, fast.end);
  // The tolerances below are 1% of the distance travelled, so a camera that hardly moved would
  // make them meaningless.
  ASSERT_GT(travelled, 5);
  EXPECT_LT(glm::distance(slow.afterDrag, fast.afterDrag), 0.01f * travelled);
  EXPECT_LT(glm::distance(slow.end, fast.end), 0.01f * travelled);
  EXPECT_NEAR(slow.distance, fast.distance, 0.01f * fast.distance);
  EXPECT_GT(fast.distance, testing::CAMERA_DISTANCE);  // the pinch closed: farther
}

}  // namespace
}  // namespace modules::guidance
