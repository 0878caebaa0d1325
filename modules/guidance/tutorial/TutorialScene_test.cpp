// The authored scene "Guidance - Tutorial" loaded as the host loads it and played through
// the input system: the welcome ends by itself, the second tutorial waits for a tap on Play
// (taps beside it do nothing), then a background tap completes the guide's line and the
// next dismisses it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "modules/guidance/camera/CameraComponents.h"
#include "modules/guidance/commands/TxtCommandsInstallers.h"
#include "modules/guidance/dialog/DialogCommands.h"
#include "modules/guidance/pointers/PointersInstallers.h"
#include "modules/guidance/tutorial/GuidanceSceneTestSupport.h"
#include "modules/guidance/tutorial/TextTutorialHost.h"
#include "modules/guidance/tutorial/TutorialModuleInstallers.h"
#include "modules/guidance/tutorial/TutorialTasks.h"
#include "platform/di/Context.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/media/MediaComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace modules::Morvane::Tutorial {
namespace {

using platform::Vec2;

class TutorialSceneTest : public platform::testing::EngineTest {
 protected:
  TutorialSceneTest() {
    platform::Screen::Set(1080, 1920, 160);
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::Localization::Shared().LoadFromDirectory(std::string(SNAKE_TEST_ASSETS) + "/Localization");
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    guidance::RegisterGuidanceSceneComponents();
    guidance::RegisterTxtCommandComponents();
    guidance::RegisterDialogComponents();
    RegisterTutorialModuleComponents();
    platform::UseAssetScenes(engine);
  }
  ~TutorialSceneTest() override {
    platform::di::ProjectContext::Reset();
    platform::Screen::ResetToDefaults();
  }

  void Tap(Vec2 at) {
    platform::InputSystem::Of(engine).InjectPointer({0, platform::PointerPhase::Down, at});
    Step();
    platform::InputSystem::Of(engine).InjectPointer({0, platform::PointerPhase::Up, at});
    Step();
  }
  const std::string& Line() { return engine.Find("Guidance Canvas/Dialog Popup/Box/Lines/Message")->GetComponent<platform::ui::Text>()->VisibleText(); }
};

TEST_F(TutorialSceneTest, TheWelcomeEndsByItselfAndTheSecondIsTappedThrough) {
  platform::testing::LogCapture log;  // the offline server calls say they could not be sent
  engine.LoadScene("Guidance - Tutorial");
  ASSERT_NE(engine.GetScene("Guidance - Tutorial"), nullptr);
  auto* task = engine.FindObjectOfType<TaskTryStartTutorial>();
  ASSERT_NE(task, nullptr);
  StepSeconds(0.5f);
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_TRUE(log.Contains("#Guidance# tutorial Welcome started"));
  StepSeconds(8);
  EXPECT_TRUE(log.Contains("#Guidance# 'Welcome' script completed")) << log.Dump();
  EXPECT_TRUE(log.Contains("#Guidance# tutorial Welcome finished"));
  EXPECT_TRUE(log.Contains("#Guidance# tutorial PlayTap started"));
  StepSeconds(2);  // the narrator's line is up and the hand points at Play

  const Vec2 play(540, 960 + 200);
  Tap(Vec2(900, 1600));  // beside the target
  Tap(Vec2(540, 300));   // on the dialog's background
  StepSeconds(0.5f);
  EXPECT_FALSE(log.Contains("'PlayTap' command 4"));
  Tap(play);
  StepSeconds(0.8f);  // the hands hide, the macro's wait, the guide's pause
  EXPECT_TRUE(log.Contains("'PlayTap' command 4")) << log.Dump();
  StepSeconds(0.4f);  // the line is typing
  ASSERT_NE(Line(), "Well done! On to the next level.");
  Tap(Vec2(540, 300));  // completes it
  EXPECT_EQ(Line(), "Well done! On to the next level.");
  EXPECT_FALSE(log.Contains("tutorial PlayTap finished"));
  StepSeconds(0.3f);
  Tap(Vec2(540, 300));  // dismisses it
  StepSeconds(1);
  EXPECT_TRUE(log.Contains("#Guidance# tutorial PlayTap finished")) << log.Dump();
  EXPECT_TRUE(log.Contains("#Guidance# back to gameplay"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error) - [&] {
    size_t offline = 0;
    for (const auto& line : log.Lines())
      if (line.level == platform::LogLevel::Error && line.text.find("#Guidance#") == std::string::npos &&
          (line.text.find("Server") != std::string::npos || line.text.find("server") != std::string::npos))
        ++offline;
    return offline;
  }(), 0u) << log.Dump();
}

}  // namespace
}  // namespace modules::Morvane::Tutorial
