// The authored scene "Guidance - Camera" loaded as the host loads it, played through the
// input system: its tutorial centres on the crate and reports its steps, a finger drags
// and pinches the camera, and taps select the gameplay objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "framework/services/analytics/RecordingAnalyticsProvider.h"
#include "modules/guidance/camera/CameraBounds3d.h"
#include "modules/guidance/camera/CameraBounds3dZoom.h"
#include "modules/guidance/camera/CameraComponents.h"
#include "modules/guidance/camera/GuidanceHost.h"
#include "modules/guidance/pointers/PointersInstallers.h"
#include "modules/guidance/tutorial/GuidanceSceneTestSupport.h"
#include "modules/guidance/tutorial/TutorialController.h"
#include "modules/guidance/tutorial/TutorialTasks.h"
#include "platform/di/Context.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/media/MediaComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/UiComponents.h"

namespace modules::guidance {
namespace {

using platform::Vec2;
using platform::Vec3;
using ::testing::ElementsAre;

// Fixture for the scene's tests: it points the resources at the test assets and registers the
// components. Each test then calls Load before it uses drag, host or the helpers that read them.
class GuidanceSceneTest : public platform::testing::EngineTest {
 protected:
  GuidanceSceneTest() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    // Each test gets a new preferences object, so values stored by an earlier test are not read
    // here.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    // The component types have to be registered before Load reads a scene that uses them.
    RegisterGuidanceSceneComponents();
    platform::UseAssetScenes(engine);
  }
  // The project context is reached through a static instance, so it is reset here to keep one
  // test's bindings out of the next.
  ~GuidanceSceneTest() override { platform::di::ProjectContext::Reset(); }

  void Load() {
    engine.LoadScene("Guidance - Camera");
    // Checked before the lookups, so a scene that failed to load is reported as such and not as a
    // missing component.
    ASSERT_NE(engine.GetScene("Guidance - Camera"), nullptr);
    drag = engine.FindObjectOfType<CameraBounds3d>();
    host = engine.FindObjectOfType<GuidanceHost>();
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(host, nullptr);
  }
  platform::InputSystem& Input() { return platform::InputSystem::Of(engine); }
  void Finger(int id, platform::PointerPhase phase, Vec2 at) { Input().InjectPointer({id, phase, at}); }
  // Projects with the camera as it stands now, so the result holds only until the camera next
  // moves. The name must exist in the scene, and Load must have set drag.
  Vec2 ScreenOf(const char* name) {
    const Vec3 s = drag->CurrentCamera()->WorldToScreenPoint(engine.Find(name)->GetTransform().Position());
    return Vec2(s.x, s.y);
  }
  // One step passes between press and release and one after it, so the two changes reach the
  // engine in separate updates.
  void Tap(Vec2 at) {
    Finger(0, platform::PointerPhase::Down, at);
    Step();
    Finger(0, platform::PointerPhase::Up, at);
    Step();
  }

  // Both belong to the loaded scene and are null until Load finds them.
  CameraBounds3d* drag = nullptr;
  GuidanceHost* host = nullptr;
};

TEST_F(GuidanceSceneTest, TheTutorialCentresOnTheCrateReportsItsStepsAndFinishes) {
  platform::testing::LogCapture log;  // the offline calls say they could not be sent
  Load();
  auto* tutorial = engine.FindObjectOfType<Core::Tutorial::TutorialController>();
  auto* task = engine.FindObjectOfType<Core::Tutorial::TaskInitTutorial>();
  ASSERT_NE(tutorial, nullptr);
  // Half a second in, the centring is still under way; the checks after the next wait are made at
  // 2.5 seconds in total, when it has to be over.
  StepSeconds(0.5f);
  EXPECT_TRUE(tutorial->isRunning);
  EXPECT_FALSE(drag->ListeningEvents());  // the centring holds dragging
  StepSeconds(2.0f);
  EXPECT_LT(glm::distance(ScreenOf("Crate"), CameraBounds3d::ScreenCentre()), 1.0f);  // on screen, centred
  EXPECT_FALSE(tutorial->isRunning);
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_TRUE(drag->ListeningEvents());

  auto analytics = platform::di::ProjectContext::Instance().Resolve<framework::RecordingAnalyticsProvider>();
  // The offline progress calls add their error events and the server calls' trail ("Server" first).
  std::vector<std::string> tutorialLines;
  // With position 0, rfind matches only at the start of the line, so these are prefix tests.
  // Design events whose first category is Server are left out, as are lines of other kinds.
  for (const std::string& line : analytics->Lines())
    if ((line.rfind("DesignEvent", 0) == 0 && line.find("categories=[Server,") == std::string::npos) ||
        line.rfind("TutorialCompletionEvent", 0) == 0)
      tutorialLines.push_back(line);
  // ElementsAre demands exactly these four lines in this order, so a repeated, missing or swapped
  // step fails as well.
  EXPECT_THAT(tutorialLines,
              ElementsAre("DesignEvent 0 value=0 parameters={} categories=[Tutorial,GuidanceCamera]",
                          "DesignEvent 1 value=0 parameters={} categories=[Tutorial,GuidanceCamera]",
                          "DesignEvent 2 value=0 parameters={} categories=[Tutorial,GuidanceCamera]",
                          "TutorialCompletionEvent GuidanceCamera success"));
  // The user model carries its own running flag beside the controller's, and it has to be cleared
  // too.
  auto user = platform::di::ProjectContext::Instance().Resolve<framework::UserModel>();
  EXPECT_FALSE(user->isTutorialRunning);
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "FATAL ERROR")) << "the analytics have their collectors";
}

TEST_F(GuidanceSceneTest, APlayerDragsPinchesAndTapsObjects) {
  platform::testing::LogCapture log;
  Load();
  StepSeconds(2.5f);  // the tutorial is over
  ASSERT_TRUE(drag->ListeningEvents());
  EXPECT_TRUE(engine.Find("Guidance Canvas") && !engine.Find("Guidance Canvas/Hand"));  // hidden hands
  EXPECT_EQ(engine.Find("World Hand"), nullptr);

  const Vec3 before = drag->GetTransform().Position();
  Finger(0, platform::PointerPhase::Down, Vec2(540, 700));
  Step();
  // Twenty moves of 15 left and 20 up take the finger from (540, 700) to (240, 1100), where it is
  // lifted. The step after each move makes this a gradual drag and not one jump.
  for (int i = 1; i <= 20; ++i) {
    Finger(0, platform::PointerPhase::Move, Vec2(540.0f - 15.0f * i, 700.0f + 20.0f * i));
    Step();
  }
  Finger(0, platform::PointerPhase::Up, Vec2(240, 1100));
  // The camera is read three seconds after the lift, so movement that goes on after it is counted
  // in.
  StepSeconds(3);
  const Vec3 after = drag->GetTransform().Position();
  EXPECT_GT(after.x, before.x + 1);  // the view went right and back as the finger went left and up
  EXPECT_LT(after.z, before.z - 1);

  const float distance = drag->Distance;
  Finger(0, platform::PointerPhase::Down, Vec2(300, 900));
  Finger(1, platform::PointerPhase::Down, Vec2(800, 900));
  Step();
  // Only the second finger moves, 30 at a time, so the gap shrinks from 500 to 200 while the first
  // stays down at x 300.
  for (int i = 1; i <= 10; ++i) {
    Finger(1, platform::PointerPhase::Move, Vec2(800.0f - 30.0f * i, 900));
    Step();
  }
  Finger(1, platform::PointerPhase::Up, Vec2(500, 900));
  Finger(0, platform::PointerPhase::Up, Vec2(300, 900));
  StepSeconds(0.5f);
  EXPECT_GT(drag->Distance, distance);  // closing the fingers moves the camera away
  EXPECT_LE(drag->GetComponent<CameraBounds3dZoom>()->_currentZoom, 1.2f);

  // Cleared so that the selection line looked for at the end can only come from the taps below.
  log.Clear();
  Tap(ScreenOf("Beacon"));
  EXPECT_EQ(host->LastSelection(), "Beacon");
  Tap(ScreenOf("Crate"));
  EXPECT_EQ(host->LastSelection(), "Crate");
  Tap(ScreenOf("Rock"));  // not on the Gameplay layer
  Tap(Vec2(540, 1800));   // the banner
  // Beacon and Crate count one each; the last two taps must leave the count as it was.
  EXPECT_EQ(host->Selections(), 2);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Selected 'Crate'"));
}

}  // namespace
}  // namespace modules::guidance
