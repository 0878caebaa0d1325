// The sample menus against the loopback reference server, driven through the overlay's
// widgets and the event system.
#include <gtest/gtest.h>

#include "framework/meta/editor/CoreServerGameEditorMenu.h"
#include "framework/meta/editor/GameEditor.h"
#include "framework/meta/editor/GameEditorRegister.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/InputModule.h"

namespace framework {
namespace {

class EditorMenusTest : public testing::ServerFixture {
 protected:
  EditorMenusTest() {
    platform::Application::SetDeveloperMode(true);
    platform::Screen::Set(1080, 1920, 160);
    platform::ui::Canvas::SetSortingLayers({"Default"});
    Build();
    platform::SceneObject& es = Make("EventSystem");
    es.AddComponent<platform::ui::EventSystem>();
    es.AddComponent<platform::ui::PointerInputModule>();
    editor = &Make("GameEditor").AddComponent<GameEditor>();
    Make("Register").AddComponent<GameEditorRegister>();
    Step();
    editor->isShown = true;
  }
  ~EditorMenusTest() override {
    platform::Application::SetDeveloperMode(false);
    platform::Screen::ResetToDefaults();
  }

  void TapWidget(std::string_view text) {
    auto& gui = platform::ui::GuiSystem::Of(engine);
    const size_t i = gui.FindWidget(text);
    ASSERT_NE(i, SIZE_MAX) << "no widget '" << text << "'";
    auto& input = platform::InputSystem::Of(engine);
    const platform::Vec2 at = gui.WidgetScreenRect(i).Center();
    input.InjectPointer({0, platform::PointerPhase::Down, at});
    Step();
    input.InjectPointer({0, platform::PointerPhase::Up, at});
    Step();
  }
  bool Shows(std::string_view text) { return platform::ui::GuiSystem::Of(engine).FindWidget(text) != SIZE_MAX; }

  GameEditor* editor;
};

TEST_F(EditorMenusTest, EchoShowsTheCallsOutcome) {
  Step();
  TapWidget("CoreServer");
  Step();
  EXPECT_TRUE(Shows("Not sent"));
  TapWidget("Echo");
  EXPECT_TRUE(Shows("Sent, not replied"));
  ASSERT_TRUE(StepUntil([&] { return Shows("echo success"); }));
  server.AddFault("echo", testing::Fault::Refuse(5));
  TapWidget("Echo");
  ASSERT_TRUE(StepUntil([&] { return Shows("echo fail"); }));
  // Reopened: not sent again, the last call forgotten.
  TapWidget("CoreServer");
  EXPECT_EQ(CoreServerGameEditorMenu::instance().lastCall, nullptr);
  TapWidget("CoreServer");
  Step();
  EXPECT_TRUE(Shows("Not sent"));
}

}  // namespace
}  // namespace framework
