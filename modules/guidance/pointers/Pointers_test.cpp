/*
 * Exercises the two tutorial hands through their services, with the module's installers doing the
 * wiring as in a scene. BuildHands has to come first in each test, because it fills the container,
 * the services and the hand pointers that the helpers use. The tests then show, replace or hide a
 * hand, step the engine and compare its position, animator flags and active state. Callbacks leave
 * their trace in calls by way of Note.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/guidance/camera/CameraService.h"
#include "modules/guidance/camera/CameraTestKit.h"
#include "modules/guidance/pointers/PointerServices.h"
#include "modules/guidance/pointers/PointersInstallers.h"
#include "modules/guidance/pointers/PointersTestKit.h"
#include "modules/guidance/pointers/ScreenPointer.h"
#include "modules/guidance/pointers/WorldPointer.h"
#include "platform/di/Container.h"
#include "platform/media/Animator.h"
#include "platform/testing/LogCapture.h"

namespace modules::guidance {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using platform::ui::RectTransform;
using ::testing::ElementsAre;

using testing::HandController;

class PointersTest : public testing::CameraTest {
 protected:
  // The camera and the zoom come from the base fixture, which is constructed before this class's
  // members, so both are ready to be handed over here.
  PointersTest() : cameraService(std::make_shared<CameraService>(&drag, &Zoom())) {}

  // A canvas of the kind with a hand anchored at its centre; the hand's service is built
  // by the module's installers, as a scene does.
  void BuildHands(platform::ui::RenderMode mode) {
    canvas = &MakeCanvas("Tutorial", mode);
    platform::ui::Canvas& c = *canvas->GetComponent<platform::ui::Canvas>();
    if (mode == platform::ui::RenderMode::ScreenSpaceCamera) {
      uiCamera = &Make("UiCamera").AddComponent<platform::Camera>();
      // Well away from the origin, so that a world position mistaken for one on the canvas would
      // show up in the anchored position.
      uiCamera->GetTransform().SetPosition(Vec3(500, 0, -50));
      c.worldCamera = uiCamera;
      // Lets the canvas take up its new camera before the hand is laid out on it.
      platform::ui::Canvas::ForceUpdateCanvases();
    }
    SceneObject& hand = Make("Hand", canvas);
    // Anchored to the middle of the canvas, so the anchored positions checked below are measured
    // from its centre and not from a corner.
    hand.AddComponent<RectTransform>().SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100));
    hand.AddComponent<platform::Animator>().SetController(HandController());
    ScreenPointer& screen = hand.AddComponent<ScreenPointer>();
    screen._pointer = hand.GetComponent<platform::Animator>();
    screen._canvas = &c;

    SceneObject& worldHand = Make("WorldHand");
    worldHand.AddComponent<platform::Animator>().SetController(HandController());
    WorldPointer& world = worldHand.AddComponent<WorldPointer>();
    world._animator = worldHand.GetComponent<platform::Animator>();

    PointersModuleInstaller& installer = Make("Installers").AddComponent<PointersModuleInstaller>();
    installer._screenPointer = &screen;
    installer._worldPointer = &world;
    // A fresh container on every call, so a test that builds the hands twice does not mix the
    // bindings of both.
    container = std::make_unique<platform::di::Container>();
    container->Bind<ICameraService>().FromInstance(std::static_pointer_cast<ICameraService>(cameraService));
    container->Install(installer);
    // Done after the installation, because that is what binds the camera port the world hand
    // reads.
    world.Inject(*container);
    screenService = container->Resolve<IScreenPointerService>();
    worldService = container->Resolve<IWorldPointerService>();
    screenHand = &screen;
    worldHand_ = &world;
  }
  // Records the name with the frame of the call, such as "left@12". The tests match only the part
  // up to the @, since the frame number is not fixed.
  std::function<void()> Note(std::string what) {
    return [this, what] { calls.push_back(what + "@" + std::to_string(engine.GetTimeState().frameCount)); };
  }
  RectTransform& Hand() { return *screenHand->HandRect(); }
  bool Visible(const char* parameter = "IsVisible") { return screenHand->_pointer->GetBool(parameter); }

  std::shared_ptr<CameraService> cameraService;
  std::unique_ptr<platform::di::Container> container;
  std::shared_ptr<IScreenPointerService> screenService;
  std::shared_ptr<IWorldPointerService> worldService;
  SceneObject* canvas = nullptr;
  platform::Camera* uiCamera = nullptr;
  ScreenPointer* screenHand = nullptr;
  WorldPointer* worldHand_ = nullptr;
  std::vector<std::string> calls;
};

TEST_F(PointersTest, TheScreenHandPointsAtTheCentreOfAnElementOnBothCanvasKinds) {
  for (auto mode : {platform::ui::RenderMode::ScreenSpaceOverlay, platform::ui::RenderMode::ScreenSpaceCamera}) {
    BuildHands(mode);
    EXPECT_FALSE(screenHand->Owner().ActiveSelf());  // until it is shown
    SceneObject& left = MakeImage("Left", *canvas, 100, 200, 200, 200);
    // Position and size: the centre is 800 + 50 = 850 across and 1500 + 30 = 1530 up, which lies
    // right of the canvas's middle at 540 and so calls for the mirrored hand.
    SceneObject& right = MakeImage("Right", *canvas, 800, 1500, 100, 60);
    platform::ui::Canvas::ForceUpdateCanvases();

    screenService->ShowScreenPointer(&RectOf(left), Vec2(10, 0), true, Note("left"));
    EXPECT_TRUE(calls.empty());  // the steps run from the next frame on
    Step();
    EXPECT_THAT(calls, ElementsAre(::testing::StartsWith("left@")));
    // The element's centre (200, 300) from the canvas centre (540, 960), and the offset.
    EXPECT_NEAR(Hand().AnchoredPosition().x, 200 - 540 + 10, 0.05f) << static_cast<int>(mode);
    EXPECT_NEAR(Hand().AnchoredPosition().y, 300 - 960, 0.05f);
    EXPECT_EQ(Hand().LocalScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(Visible() && Visible("IsStatic") && !Visible("IsDynamic"));

    // The hand is already on show, so this one takes the longer path: it hides, waits, moves and
    // appears again. The callback belongs to the end of that path, which is why the count is still
    // 1 after a single step.
    screenService->ShowScreenPointer(&RectOf(right), Vec2(0), false, Note("right"));
    Step();
    EXPECT_FALSE(Visible());  // hidden first, moved half a second later
    EXPECT_EQ(calls.size(), 1u);
    StepSeconds(0.5f);
    Step();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_NEAR(Hand().AnchoredPosition().x, 850 - 540, 0.05f);
    EXPECT_NEAR(Hand().AnchoredPosition().y, 1530 - 960, 0.05f);
    EXPECT_EQ(Hand().LocalScale(), Vec3(-1, 1, 1));  // mirrored on the right half
    EXPECT_TRUE(Visible() && Visible("IsDynamic") && !Visible("IsStatic"));

    // The next pass builds objects of the same names, so everything from this one goes first.
    // Otherwise Find could return the old installers.
    calls.clear();
    engine.DestroyNow(*canvas);
    engine.DestroyNow(worldHand_->Owner());
    engine.DestroyNow(*engine.Find("Installers"));
    if (uiCamera) engine.DestroyNow(uiCamera->Owner());
    uiCamera = nullptr;
  }
}

// Covers the hide's timing, a show that interrupts a hide, and a show without an element.
TEST_F(PointersTest, HidingTheScreenHandCallsBackOnceGoneAndAShowCancelsIt) {
  BuildHands(platform::ui::RenderMode::ScreenSpaceOverlay);
  SceneObject& button = MakeImage("Button", *canvas, 0, 0, 100, 100);
  screenService->ShowScreenPointer(&RectOf(button), Vec2(0), true, nullptr);
  Step();
  screenService->HideScreenPointer(Note("hidden"));
  // The hide takes 0.25 seconds: at 0.2 nothing has been reported, and at 0.3 the callback has run
  // and the object is inactive.
  StepSeconds(0.2f);
  EXPECT_TRUE(calls.empty());
  StepSeconds(0.1f);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(screenHand->Owner().ActiveSelf());

  calls.clear();
  screenService->ShowScreenPointer(&RectOf(button), Vec2(0), true, nullptr);
  Step();
  screenService->HideScreenPointer(Note("hidden again"));
  // Stops inside the 0.25 seconds, so the show below meets a hide still pending. The full second
  // after it would bring out a late callback or a late deactivation.
  StepSeconds(0.1f);
  screenService->ShowScreenPointer(&RectOf(button), Vec2(0), true, Note("shown"));
  StepSeconds(1.0f);
  EXPECT_THAT(calls, ElementsAre(::testing::StartsWith("shown@")));  // the hide's callback never ran
  EXPECT_TRUE(screenHand->Owner().ActiveSelf());

  platform::testing::LogCapture log;
  screenService->ShowScreenPointer(nullptr, Vec2(0), true, Note("never"));
  StepSeconds(1.0f);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Unable to show pointer over null object."));
  // Still the one call from the earlier show: a null element logs an error and its callback does
  // not run.
  EXPECT_EQ(calls.size(), 1u);
}

// Takes the world hand through its life: placed at a point, following an object, losing that
// object, scaling with the zoom and hiding.
TEST_F(PointersTest, TheWorldHandStandsTowardsTheCameraFollowsAndScalesWithTheZoom) {
  BuildHands(platform::ui::RenderMode::ScreenSpaceOverlay);
  const Vec3 forward = drag.GetTransform().Forward();
  EXPECT_FALSE(worldHand_->Owner().ActiveSelf());

  worldService->ShowWorldPointer(Vec3(2, 0, 3), Note("first"));
  worldService->ShowWorldPointer(Vec3(4, 0, 5), Note("shown"));  // replaces the first
  Step();
  // The hand stands 15 units from its target, back along the camera's forward direction. Only the
  // second point counts, since no frame ran between the two shows.
  EXPECT_TRUE(platform::math::Approximately(worldHand_->GetTransform().Position(), Vec3(4, 0, 5) - 15.0f * forward));
  StepSeconds(1.05f);
  EXPECT_THAT(calls, ElementsAre(::testing::StartsWith("shown@")));

  SceneObject& crate = Make("Crate");
  crate.GetTransform().SetPosition(Vec3(-1, 0, 2));
  // The offset is subtracted from the object's position, so (0, -1, 0) places the hand one unit
  // above the crate before it is moved towards the camera.
  worldService->ShowWorldPointer(&crate, Vec3(0, -1, 0), nullptr);
  Step();
  EXPECT_TRUE(platform::math::Approximately(worldHand_->GetTransform().Position(),
                                            Vec3(-1, 0, 2) - Vec3(0, -1, 0) - 15.0f * forward));
  crate.GetTransform().SetPosition(Vec3(3, 0, 3));
  Step();
  EXPECT_TRUE(platform::math::Approximately(worldHand_->GetTransform().Position(),
                                            Vec3(3, 0, 3) - Vec3(0, -1, 0) - 15.0f * forward));
  const Vec3 lastSeen = worldHand_->GetTransform().Position();
  // The target disappears while it is being followed. The hand must keep its last position
  // exactly, hence the comparison without a tolerance.
  engine.DestroyNow(crate);
  Step();
  EXPECT_EQ(worldHand_->GetTransform().Position(), lastSeen);  // left where it was

  worldHand_->_scaleOnMinZoom = 0.5f;
  worldHand_->_scaleOnMaxZoom = 2;
  struct Case {
    float zoom, scale;
  };
  // The scale runs evenly between the two limits: halfway it is 0.5 + (2 - 0.5) * 0.5 = 1.25.
  for (Case c : {Case{0, 0.5f}, Case{1, 2}, Case{0.5f, 1.25f}}) {
    Zoom().ApplyZoom(c.zoom);
    Step();
    EXPECT_FLOAT_EQ(worldHand_->Scale(), c.scale) << c.zoom;
    EXPECT_FLOAT_EQ(worldHand_->GetTransform().LocalScale().x, c.scale);
  }

  calls.clear();
  worldService->HideWorldPointer(Note("gone"));
  // The world hand's hide takes about a second, much longer than the screen hand's. At 0.9 seconds
  // the object must still be active, and by 1.1 it is off and the callback has run.
  StepSeconds(0.9f);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(worldHand_->Owner().ActiveSelf());
  StepSeconds(0.2f);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(worldHand_->Owner().ActiveSelf());
}

}  // namespace
}  // namespace modules::guidance
