// The template city screen over the template data set, its building operations run from
// its buttons through the event system, at the loopback reference server.
#include "framework/meta/templates/CityBuildingMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/ui/MenuTestSupport.h"
#include "framework/meta/buildings/Building.h"
#include "framework/meta/buildings/BuildingSystem.h"
#include "framework/meta/buildings/DIBuildingServiceInstaller.h"
#include "framework/meta/characters/Character.h"
#include "framework/meta/templates/TemplateComponents.h"
#include "framework/meta/templates/TemplateTestSupport.h"
#include "framework/rules/buildings/BuildingsController.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/testing/MetaGameServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ListScroller.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace framework {
namespace {

using Json = platform::serial::Json;
using platform::ui::Text;

// Builds the screen in code, with widgets at fixed positions, so that tests act on it by tapping
// coordinates. Each test starts with an initialized menu that has run one frame.
class CityBuildingMenuTest : public Game::UI::testing::MenuTest {
 protected:
  CityBuildingMenuTest() {
    platform::ui::RegisterUiComponents();
    RegisterTemplateComponents();
    MakeEventSystem();
    // The lambda reads `user` when it runs, not here, where it is still null. SetUp therefore
    // creates the controller before it first asks for the container.
    harness.extraInstallers = [this](platform::di::Container& c) { data.Bind(c, user); };
  }
  // Stops the server while the objects that use it still exist, as members are destroyed only
  // after this body.
  ~CityBuildingMenuTest() override { harness.server.Stop(); }

  void SetUp() override {
    user = &Make("user").AddComponent<UserController>();
    user->Show(profile);
    // A fatal failure inside Load would only return from Load; this wrapper ends SetUp as well.
    ASSERT_NO_FATAL_FAILURE(data.Load(meta));
    // Pins the clock to the data set's moment, from which MoveClock counts.
    harness.Container().Resolve<ServerTimeController>()->SetReferenceTime(testing::TemplateDataSet::NOW);
    harness.Settings().SetSession(harness.server.OpenSession());

    menu = &MakeMenu<CityBuildingMenu>("CityMenu", nullptr);
    platform::SceneObject& root = menu->Owner();
    // The list covers x 0 to 500 and y 0 to 1000. TapCell depends on this top edge and on
    // CELL_SIZE.
    platform::SceneObject& view = MakeImage("Buildings", root, 0, 0, 500, 1000);
    auto& scroll = view.AddComponent<platform::ui::ScrollRect>();
    scroll.content = &Make("Content", &view).AddComponent<platform::ui::RectTransform>();
    menu->buildingsScroller = &view.AddComponent<platform::ui::ListScroller>();
    menu->buildingsCellViewTemplate = {"UI/Template/BuildingCell",
                                       platform::Resources::LoadTemplate("UI/Template/BuildingCell")};
    // Its centre is (800, 1740), the point the tests tap to open it.
    platform::SceneObject& dropdown = MakeImage("TemplateId", root, 600, 1700, 400, 80);
    menu->templateIdDropdown = &dropdown.AddComponent<platform::ui::Dropdown>();
    menu->timeLeftLabel = &Label("TimeLeft", 1600);
    menu->statsLabel = &Label("Stats", 1550);
    menu->resultLabel = &Label("Result", 1500);
    menu->resourcesLabel = &Label("Resources", 1450);
    // The order gives the button numbers used by Press: 0 creates, 1 builds, 2 cancels, 3 collects
    // and 4 builds instantly. The loop's count of 5 must follow the array's length.
    const char* handlers[] = {"OnCreateButtonClick", "OnBuildButtonClick", "OnCancelButtonClick",
                              "OnCollectResourcesButtonClick", "OnBuildInstantlyButtonClick"};
    for (int i = 0; i < 5; ++i) {
      // Button i starts at y = 100 + 110 * i and is 100 high, which leaves gaps of 10. Button 2
      // covers 320 to 420, and Press(2) taps its middle at 370.
      platform::SceneObject& b = MakeImage(handlers[i], root, 600, 100.0f + 110.0f * static_cast<float>(i), 400, 100);
      // Bound by name to the menu's root object, so a press takes the route of a scene binding and
      // not a direct call.
      b.AddComponent<platform::ui::Button>().onClick.binding.calls.push_back({&root, "", handlers[i], ""});
    }
    // Follows the widget setup, because Initialize writes to the labels, list and dropdown. Inject
    // goes first to supply the data for them.
    menu->Inject(harness.Container());
    menu->Initialize();
    // Runs a frame, in which OnFrame writes the time label for the first time.
    Step();
  }

  Text& Label(const std::string& name, float y) {
    return MakeRect(name, menu->Owner(), 0, y, 1000, 40).AddComponent<Text>();
  }
  void Press(int button) { Tap({800, 150.0f + 110.0f * static_cast<float>(button)}); }
  void Create() { Press(0); }
  void Build() { Press(1); }
  void Cancel() { Press(2); }
  void Collect() { Press(3); }
  void BuildInstantly() { Press(4); }
  // Cells are 200 high and counted from the top: cell 0 is tapped at y = 900, cell 1 at y = 700.
  void TapCell(int index) { Tap({250, 1000 - 100 - 200.0f * static_cast<float>(index)}); }

  // Counts from NOW and not from the current clock, so calling it twice with 120 still gives NOW +
  // 120.
  void MoveClock(int64_t seconds) {
    harness.Container().Resolve<ServerTimeController>()->SetReferenceTime(testing::TemplateDataSet::NOW + seconds);
  }
  bool Answered(const std::string& command) { return testing::StepUntilAnswered(harness, command); }

  platform::testing::LogCapture log;
  // The order of these members matters: meta is built on harness.server, and profile refers into
  // data.
  testing::ServerHarness harness{engine};
  testing::MetaGameServer meta{harness.server};
  testing::TemplateDataSet data;
  std::shared_ptr<UserModel>& profile = data.profile;
  UserController* user = nullptr;
  CityBuildingMenu* menu = nullptr;
};

TEST_F(CityBuildingMenuTest, StartsWithTheTemplatesThePlayersBuildingsAndResources) {
  EXPECT_EQ(menu->templateIdDropdown->Options().size(), 2u);
  EXPECT_EQ(menu->templateIdDropdown->SelectedText(), "MAIN");
  EXPECT_EQ(menu->statsLabel->GetText(), "NO BUILDING SELECTED");
  EXPECT_EQ(menu->timeLeftLabel->GetText(), "NO BUILDING SELECTED");
  EXPECT_EQ(menu->resultLabel->GetText(), "");
  // Amounts follow the static model's resource order, and resources the player has none of are
  // listed with 0.
  EXPECT_EQ(menu->resourcesLabel->GetText(), "gems: 50, time: 0, wood: 500, gold: 300, coins: 0, lives: 0");
  const auto& cells = menu->buildingsScroller->ActiveCells();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->Owner().Name(), "Cell 0");
  EXPECT_EQ(static_cast<BuildingCellView*>(cells[0].Get())->text->GetText(), "Building MAIN_BUILDING");
}

TEST_F(CityBuildingMenuTest, OperationsThatNeedASelectionRefuseWithoutOne) {
  for (int button : {1, 2, 3}) {  // build, cancel, collect
    // Emptied before each press, so the text checked comes from this button and not the one
    // before.
    menu->resultLabel->SetText("");
    Press(button);
    EXPECT_EQ(menu->resultLabel->GetText(), "ERROR: NO BUILDING SELECTED");
  }
  // A call sent would keep the call engine busy until its reply is in.
  ASSERT_TRUE(harness.StepUntil([&] { return harness.CallEngine().IsLazy(); }));
  EXPECT_TRUE(harness.server.Requests().empty()) << harness.server.Requests().front().command;
}

TEST_F(CityBuildingMenuTest, ACreatedConstructionIsListedSelectedAndFinishedByTheScreenWhenDue) {
  Tap({800, 1740});  // the dropdown, then its second row
  // The options open below the dropdown's lower edge at 1700: one row of 60 and half of the next
  // lead to y = 1610, the middle of the second row.
  Tap({800, 1700 - 60 - 30});
  ASSERT_EQ(menu->templateIdDropdown->SelectedText(), "STORAGE");
  Create();
  EXPECT_EQ(menu->resultLabel->GetText(), "SUCCESS");
  // The construction costs 100 wood and 20 gold: 500 becomes 400 and 300 becomes 280, before the
  // server has answered.
  EXPECT_EQ(menu->resourcesLabel->GetText(), "gems: 50, time: 0, wood: 400, gold: 280, coins: 0, lives: 0");
  ASSERT_EQ(menu->buildingsScroller->ActiveCells().size(), 2u);
  ASSERT_TRUE(Answered("BuildingService/Create"));  // its reply settles the record

  TapCell(1);
  ASSERT_NE(menu->selectedBuilding, nullptr);
  const std::string id = menu->selectedBuilding->Id();
  // A first construction is at level -1 until it is finished, and then at level 0.
  EXPECT_EQ(menu->statsLabel->GetText(), id + ", template: STORAGE, level: -1");
  Step();
  // The server clock runs with the frames the reply took: 30 s or a little less are left.
  BuildingSystem& system = *harness.Container().Resolve<BuildingSystem>();
  const int left = system.CalculateBuildRemainingTime(id, -1);
  EXPECT_GE(left, 25);
  EXPECT_LE(left, 30);
  EXPECT_EQ(menu->timeLeftLabel->GetText(), "BUILD TIME LEFT: " + std::to_string(left) + "s, BOOST TIME LEFT: 0s");

  // Clears the "SUCCESS" left by Create, so the one expected below must come from OnFrame
  // finishing the build.
  menu->resultLabel->SetText("");
  // 120 s after NOW lies well past the 30 s build, so a single frame has to find it complete.
  MoveClock(120);
  Step();
  EXPECT_EQ(menu->resultLabel->GetText(), "SUCCESS");
  EXPECT_EQ(menu->statsLabel->GetText(), id + ", template: STORAGE, level: 0");
  EXPECT_EQ(menu->timeLeftLabel->GetText(), "BUILD TIME LEFT: 0s, BOOST TIME LEFT: 0s");
  ASSERT_TRUE(Answered("BuildingService/FinishLevelUp"));
  EXPECT_EQ(meta.Building(id)->level, 0);
}

// Covers the branch for a level below zero: the building itself goes, not just its construction.
TEST_F(CityBuildingMenuTest, CancellingTheFirstConstructionClearsTheSelectionAndTheList) {
  Tap({800, 1740});
  Tap({800, 1700 - 60 - 30});
  Create();
  ASSERT_TRUE(Answered("BuildingService/Create"));
  TapCell(1);
  ASSERT_NE(menu->selectedBuilding, nullptr);
  Cancel();
  EXPECT_EQ(menu->resultLabel->GetText(), "SUCCESS");
  EXPECT_EQ(menu->selectedBuilding, nullptr);
  EXPECT_EQ(menu->statsLabel->GetText(), "NO BUILDING SELECTED");
  // Only the town hall is left, in the list and behind it.
  EXPECT_EQ(menu->buildingsScroller->NumberOfCells(), 1);
  EXPECT_EQ(harness.Container().Resolve<BuildingSystem>()->Buildings().size(), 1u);
  // The whole cost is given back: wood from 400 to 500, gold from 280 to 300.
  EXPECT_EQ(menu->resourcesLabel->GetText(), "gems: 50, time: 0, wood: 500, gold: 300, coins: 0, lives: 0");
}

TEST_F(CityBuildingMenuTest, ARefusedOperationShowsItsCode) {
  TapCell(0);
  BuildInstantly();  // the town hall's next level costs more gems than the player has
  // rfind with position 0 is a test for the prefix: it returns 0 only if the text begins with
  // "ERROR: ". The code itself is left open, and the next check rules out the refusal for a
  // missing selection, which begins the same way.
  EXPECT_EQ(menu->resultLabel->GetText().rfind("ERROR: ", 0), 0u) << menu->resultLabel->GetText();
  EXPECT_NE(menu->resultLabel->GetText(), "ERROR: NO BUILDING SELECTED");
}

}  // namespace
}  // namespace framework
