// The scene "Template - Game" as authored, started by its own kernel and scene tasks and
// driven through the input system: the navigation menu and its buttons, the key "1",
// the level list and a row's tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "framework/kernel/ui/MenuTestSupport.h"
#include "framework/meta/templates/ExampleGachaMenu.h"
#include "framework/meta/templates/ExampleGameplay.h"
#include "framework/meta/templates/ExampleNavigationMenu.h"
#include "framework/meta/templates/ExampleUISystem.h"
#include "framework/meta/templates/LevelMenu.h"
#include "framework/meta/templates/TemplateComponents.h"
#include "framework/meta/templates/TemplateTestSupport.h"
#include "framework/meta/templates/TemplateMenus.h"
#include "framework/server/goals/ProgressGoalsSystem.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/server/sales/ExampleSalesMenu.h"
#include "framework/services/ads/DIVideoAdInstaller.h"
#include "framework/services/ads/VideoAdProvider.h"
#include "framework/services/ads/VideoAdSystem.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "platform/di/Context.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/sdk/mediation/MediationSdk.h"
#include "platform/system/Preferences.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace framework {
namespace {

// Loads the scene afresh for each test. The constructor readies the process-wide state and the
// component types, SetUp loads the scene and lets its tasks run, and the destructor clears what
// would outlive the engine.
class TemplateGameSceneTest : public Game::UI::testing::MenuTest {
 protected:
  TemplateGameSceneTest() {
    // The current preferences are process-wide, so the in-memory store has to be in place before
    // the scene's tasks can read or save a setting.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    platform::sdk::MediationSdk::Shared().Reset();
    // The component types are registered here, ahead of SetUp, because loading the scene needs
    // them known by then.
    platform::RegisterRenderComponents();
    platform::ui::RegisterUiComponents();
    RegisterKernelComponents();
    RegisterKernelUiComponents();
    RegisterAnalyticsComponents();
    RegisterServerComponents();
    RegisterProgressGoalsComponents();
    RegisterVideoAdComponents();
    RegisterSalesComponents();
    RegisterTemplateComponents();
    platform::UseAssetScenes(engine);
  }
  ~TemplateGameSceneTest() override {
    // The project context and the mediation SDK outlive a fixture. Without these resets, bindings
    // and SDK state would leak into the next test.
    platform::di::ProjectContext::Reset();
    platform::sdk::MediationSdk::Shared().Reset();
  }

  void SetUp() override {
    engine.LoadScene("Template - Game");
    // Banners are the server's to switch on; before the scene's tasks start the ads.
    platform::di::ProjectContext::Instance().Resolve<IGameDynamicModel>()->GetGameVariables()[VideoAdProvider::SHOW_BANNER_KEY] =
        GameVariableModel{VideoAdProvider::SHOW_BANNER_KEY, "long", "1"};
    // The start-up tasks run during these steps, so the three objects are looked up only
    // afterwards.
    StepSeconds(1);
    ui = engine.FindObjectOfType<ExampleUISystem>();
    gameplay = engine.FindObjectOfType<ExampleGameplaySystem>();
    navigation = engine.FindObjectOfType<ExampleNavigationMenu>();
    // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use these
    // pointers without checking them.
    ASSERT_TRUE(ui && gameplay && navigation);
  }

  platform::Vec2 CentreOf(const std::string& path) {
    // ASSERT can't be used in a function that returns a value, so a wrong path is reported with
    // EXPECT and the origin is returned in its place.
    platform::SceneObject* o = engine.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? CentreOf(*o) : platform::Vec2(0);
  }
  platform::Vec2 CentreOf(platform::SceneObject& o) { return testing::ScreenCentreOf(RectOf(o)); }
  // The tap goes to a position on the screen, not to the button object, so whatever lies on top
  // there takes it. Close a menu that covers the navigation before the next press.
  void Press(const std::string& button) {
    Tap(CentreOf("UI/Menus/Navigation/" + button));
    Settle(1);
  }
  // Escape is held for exactly one step and then released, so that a later call is seen as a new
  // press. Settling gives the menu time to hide before the caller looks at the stack.
  void CloseTopMenu() {
    Input().InjectKey(platform::Key::Escape, true);
    Step();
    Input().InjectKey(platform::Key::Escape, false);
    Settle(1);
  }

  platform::testing::LogCapture log;
  ExampleUISystem* ui = nullptr;
  ExampleGameplaySystem* gameplay = nullptr;
  ExampleNavigationMenu* navigation = nullptr;
};

TEST_F(TemplateGameSceneTest, TheStartUpTaskPlaysAndShowsTheNavigationMenuAgainOnTheKeyOne) {
  EXPECT_TRUE(gameplay->IsInitialized());
  EXPECT_TRUE(gameplay->IsPlaying());
  EXPECT_TRUE(log.Contains("MESSAGE: No message delivered from server")) << log.Dump();
  EXPECT_TRUE(navigation->IsVisible());
  EXPECT_EQ(ui->TopMostMenu(), navigation);
  EXPECT_TRUE(engine.FindObjectOfType<ExampleMainMenu>()->IsVisible());

  CloseTopMenu();
  EXPECT_FALSE(navigation->IsVisible());
  // The main menu is visible as well but isn't counted here: closing the navigation menu alone
  // takes the stack to 0.
  EXPECT_EQ(ui->StackSize(), 0u);
  Input().InjectKey(platform::Key::Digit1, true);
  Step();
  Input().InjectKey(platform::Key::Digit1, false);
  Settle(1);
  EXPECT_TRUE(navigation->IsVisible());
  EXPECT_EQ(ui->TopMostMenu(), navigation);
}

TEST_F(TemplateGameSceneTest, NavigationButtonsReachTheirScreensAndServices) {
  Press("Gacha");
  EXPECT_EQ(ui->TopMostMenu(), engine.FindObjectOfType<ExampleGachaMenu>());
  CloseTopMenu();
  Press("Sales");
  EXPECT_EQ(ui->TopMostMenu(), engine.FindObjectOfType<ExampleSalesMenu>());
  CloseTopMenu();
  // The ad buttons below belong to the navigation menu, so the test stops here if it isn't back on
  // top.
  ASSERT_EQ(ui->TopMostMenu(), navigation);

  Press("Rewarded");
  // The expected text ends before the answer, so the check proves that the ad's outcome was
  // logged, whichever outcome it was.
  EXPECT_TRUE(log.Contains("#Video# Rewarded has shown, reward achieved? ")) << log.Dump();
  Press("Interstitial");
  EXPECT_TRUE(log.Contains("#Video# Interstitial has shown from menu? ")) << log.Dump();

  auto& ads = *engine.FindObjectOfType<VideoAdSystem>();
  // The button is a toggle: the first press shows the banner and the second hides it. Showing
  // relies on the variable that SetUp sets to "1".
  Press("Banner");
  EXPECT_TRUE(ads.IsShowingBanner());
  EXPECT_TRUE(log.Contains("#Video# Banner has shown from menu? True")) << log.Dump();
  Press("Banner");
  EXPECT_FALSE(ads.IsShowingBanner());
}

TEST_F(TemplateGameSceneTest, TheLevelListMakesOnlyVisibleRowsAndARowsTapEntersSceneTwo) {
  auto* levels = engine.FindObjectOfType<LevelMenu>();
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->Rows().size(), 1000u);
  EXPECT_EQ(levels->Rows()[999]->text, "Level 999");
  platform::ui::ListScroller& list = *levels->scroller;
  EXPECT_EQ(list.NumberOfCells(), 1000);
  // Row models and cells are counted apart: 1000 models stay in the list, while cells exist only
  // for the rows in view.
  const auto& cells = list.ActiveCells();
  ASSERT_FALSE(cells.empty());
  EXPECT_LE(cells.size(), 16u);  // 1,380 units of list show 14 rows and parts of two
  // The list hasn't been scrolled, so the first active cell is row 0. The cast is unchecked and
  // relies on the list making LevelCellView cells.
  auto* first = static_cast<LevelCellView*>(cells[0].Get());
  EXPECT_EQ(first->label->GetText(), "Level 0");
  EXPECT_FLOAT_EQ(RectOf(first->Owner()).SizeDelta().y, 100);

  CloseTopMenu();  // the navigation popup covers the list
  Tap(CentreOf(first->Owner()));
  Settle(2);
  // Entering the other scene can destroy the row and the menus, so from here on only the engine is
  // asked.
  ASSERT_NE(engine.ActiveScene(), nullptr);
  EXPECT_EQ(engine.ActiveScene()->Name(), "Template - Meta");
}

}  // namespace
}  // namespace framework
