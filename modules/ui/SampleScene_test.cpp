// The sample scene as authored: its host installs the module, stacks both menus in turn
// and the back key closes them from the top.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/SampleMenus.h"
#include "modules/ui/SampleWidgetsHost.h"
#include "modules/ui/UIModuleComponents.h"
#include "modules/ui/UISystem.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/media/MediaComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;

class SampleSceneTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    // The scene holds components of these kinds, so they are registered before it is loaded.
    platform::RegisterRenderComponents();
    platform::ui::RegisterUiComponents();
    platform::RegisterMediaComponents();
    RegisterWidgetUIComponents();
    platform::UseAssetScenes(engine);
    engine.LoadScene("Modules - Widgets");
    ASSERT_NE(engine.GetScene("Modules - Widgets"), nullptr);
    host = engine.FindObjectOfType<SampleWidgetsHost>();
    // A fatal failure in SetUp keeps the test body from running, so tests can use host unchecked.
    ASSERT_NE(host, nullptr);
  }
  // Lists the most recently shown menu first. A host without a stack gives an empty list.
  std::vector<std::string> Stacked() {
    std::vector<std::string> ids;
    if (host->Stack())
      for (IMenuController* m : host->Stack()->MenusInStack()) ids.push_back(m->Id());
    return ids;
  }
  // Press and release each get a step of their own, so a second call counts as a new press.
  void Back() {
    Input().InjectKey(platform::Key::Escape, true);
    Step();
    Input().InjectKey(platform::Key::Escape, false);
    Step();
  }
  SampleWidgetsHost* host = nullptr;
};

TEST_F(SampleSceneTest, BothMenusStackInTurnAndTheBackKeyClosesTheTopOne) {
  platform::testing::LogCapture log;
  // With the host's default timings the second menu is asked for at about 1.2 s, which leaves 0.8
  // s for its show animation.
  StepSeconds(2);
  EXPECT_THAT(Stacked(), ElementsAre("FadeMenu", "TopMenu"));
  for (const char* id : {"TopMenu", "FadeMenu"}) {
    EXPECT_TRUE(log.Contains(std::string("#UI# Added menu ") + id)) << log.Dump();
    EXPECT_TRUE(log.Contains(std::string("#UI# Element ") + id + " finished showing.")) << log.Dump();
  }
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u) << log.Dump();
  auto* top = host->Stack()->FindController<SampleMenuController>("TopMenu");
  auto* fade = host->Stack()->FindController<SampleMenuController>("FadeMenu");
  ASSERT_TRUE(top && fade);
  EXPECT_EQ(top->View()->SortingOrder(), 101);
  EXPECT_EQ(fade->View()->SortingOrder(), 103);
  // CreateModel raises its counter before returning it, so the first show carries 1, not 0.
  EXPECT_EQ(top->CastedView()->_title->GetText(), "Slide from the top #1");
  EXPECT_FALSE(host->IsFilterEnabled()) << "every lock was unlocked";

  Back();
  EXPECT_THAT(Stacked(), ElementsAre("TopMenu"));
  // The stack drops the menu right after the key, while the view is given half a second to play
  // its hide animation.
  StepSeconds(0.5f);
  EXPECT_FALSE(fade->View()->IsVisible());
  EXPECT_TRUE(top->CastedView()->HasFocus());
  Back();
  EXPECT_THAT(Stacked(), ElementsAre());
  StepSeconds(0.5f);
  EXPECT_FALSE(top->View()->IsVisible());
}

}  // namespace
}  // namespace modules::ui
