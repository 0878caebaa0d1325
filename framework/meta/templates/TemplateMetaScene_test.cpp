// The scene "Template - Meta" as authored, over the template data set at the loopback
// reference server, driven by taps and drags through the scene's event system.
#include <gtest/gtest.h>

#include <string>

#include "framework/kernel/ui/MenuTestSupport.h"
#include "framework/meta/templates/CityBuildingMenu.h"
#include "framework/meta/templates/InventoryMenu.h"
#include "framework/meta/templates/InventoryWidgets.h"
#include "framework/meta/templates/TemplateComponents.h"
#include "framework/meta/templates/TemplateTestSupport.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Template.h"
#include "platform/render/RenderComponents.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace framework {
namespace {

// Joins three parts that have to agree: the scene's screens, the client data they are injected
// with and the loopback server. SetUp fills the data and sets the clock and session before it
// loads the scene, because the screens read them as they start.
class TemplateMetaSceneTest : public Game::UI::testing::MenuTest {
 protected:
  TemplateMetaSceneTest() {
    platform::RegisterRenderComponents();
    platform::ui::RegisterUiComponents();
    RegisterTemplateComponents();
    // The lambda reads user when it is called, not here, where it is still null. SetUp therefore
    // makes the user before it first asks for the container.
    harness.extraInstallers = [this](platform::di::Container& c) { data.Bind(c, user); };
  }
  // The destructor's body runs before the members are destroyed, so the server stops while meta
  // and the data set still exist.
  ~TemplateMetaSceneTest() override { harness.server.Stop(); }

  void SetUp() override {
    user = &Make("user").AddComponent<UserController>();
    user->Show(data.profile);
    // An ASSERT inside Load leaves only Load. This wrapper ends SetUp as well, so no scene is
    // loaded over half-filled data.
    ASSERT_NO_FATAL_FAILURE(data.Load(meta));
    // The clock starts at the moment Load writes as each building's last production time, so no
    // production time has passed yet.
    harness.Container().Resolve<ServerTimeController>()->SetReferenceTime(testing::TemplateDataSet::NOW);
    harness.Settings().SetSession(harness.server.OpenSession());
    platform::di::EngineInjection::Of(engine);  // the scene is injected with the project container
    platform::UseAssetScenes(engine);
    // Loaded additively, so that the user object made above stays alive beside the scene.
    engine.LoadScene("Template - Meta", platform::LoadSceneMode::Additive);
    Step();
    city = engine.FindObjectOfType<CityBuildingMenu>();
    inventory = engine.FindObjectOfType<InventoryMenu>();
    ASSERT_TRUE(city && inventory);
  }

  // The screen centre of the object at `path` in the scene.
  platform::Vec2 CentreOf(const std::string& path) {
    platform::SceneObject* o = engine.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? CentreOf(*o) : platform::Vec2(0);
  }
  platform::Vec2 CentreOf(platform::SceneObject& o) { return testing::ScreenCentreOf(RectOf(o)); }
  // A missing label or text component gives an empty string, so the caller's comparison fails with
  // a message instead of a null access.
  std::string ButtonLabel(const std::string& path) {
    platform::SceneObject* label = engine.Find(path + "/Label");
    return label && label->GetComponent<platform::ui::Text>() ? label->GetComponent<platform::ui::Text>()->GetText()
                                                               : std::string();
  }
  // at() throws for a slot out of range, a negative one included, since the cast turns it into a
  // huge index.
  platform::Vec2 Slot(InventoryWidget& w, int slot) { return CentreOf(w.slotWidgets.at(static_cast<size_t>(slot))->Owner()); }
  // The short first move turns the press into a drag while the pointer is still near its start.
  // Only then does it go to the target and release there.
  void DragTo(platform::Vec2 from, platform::Vec2 to) {
    Down(from);
    MoveTo(from + platform::Vec2(20, 20));
    MoveTo(to);
    Up(to);
  }
  bool Answered(const std::string& command) { return testing::StepUntilAnswered(harness, command); }

  platform::testing::LogCapture log;
  // The order of these members matters: meta is built on the harness's server, so the harness has
  // to be declared before it.
  testing::ServerHarness harness{engine};
  testing::MetaGameServer meta{harness.server};
  testing::TemplateDataSet data;
  UserController* user = nullptr;
  CityBuildingMenu* city = nullptr;
  InventoryMenu* inventory = nullptr;
};

TEST_F(TemplateMetaSceneTest, TheCityButtonsRunTheirBuildingOperations) {
  EXPECT_TRUE(city->IsVisible());
  EXPECT_EQ(city->statsLabel->GetText(), "NO BUILDING SELECTED");
  EXPECT_EQ(city->buildingsScroller->ActiveCells().size(), 1u);
  struct Button {
    const char* name;
    const char* label;
  } buttons[] = {{"Create", "CREATE"},   {"CreateInstantly", "CREATE NOW"}, {"Build", "BUILD"},
                 {"BuildInstantly", "BUILD NOW"}, {"Cancel", "CANCEL"},       {"FinishInstantly", "FINISH NOW"},
                 {"Collect", "COLLECT"}, {"Boost", "BOOST"}};
  for (const Button& b : buttons) EXPECT_EQ(ButtonLabel(std::string("UI/City/") + b.name), b.label) << b.name;

  // Without a selection the building operations refuse.
  Tap(CentreOf("UI/City/Build"));
  EXPECT_EQ(city->resultLabel->GetText(), "ERROR: NO BUILDING SELECTED");

  // A storage chosen in the dropdown and created: listed, then selected by a tap on its cell.
  Tap(CentreOf("UI/City/TemplateId"));
  platform::Vec3 corners[4];
  RectOf(*engine.Find("UI/City/TemplateId")).GetWorldCorners(corners);
  // Corner 0 is the bottom left, so its y is the dropdown's lower edge, and the open list hangs
  // below it. One and a half item heights down is the middle of the second entry: with a height of
  // 40, that is 60 below the edge.
  Tap({CentreOf("UI/City/TemplateId").x, corners[0].y - city->templateIdDropdown->itemHeight * 1.5f});
  ASSERT_EQ(city->templateIdDropdown->SelectedText(), "STORAGE");
  Tap(CentreOf("UI/City/Create"));
  EXPECT_EQ(city->resultLabel->GetText(), "SUCCESS");
  ASSERT_TRUE(Answered("BuildingService/Create"));
  const auto& cells = city->buildingsScroller->ActiveCells();
  ASSERT_EQ(cells.size(), 2u);
  Tap(CentreOf(cells[1]->Owner()));
  ASSERT_NE(city->selectedBuilding, nullptr);
  // Level -1 marks a building whose first construction hasn't finished; finishing it below brings
  // the level to 0.
  EXPECT_EQ(city->statsLabel->GetText(), city->selectedBuilding->Id() + ", template: STORAGE, level: -1");

  // Once due, the screen finishes the construction by itself.
  city->resultLabel->SetText("");
  // The result label was emptied first, so the SUCCESS expected below can't be the one left over
  // from Create.
  harness.Container().Resolve<ServerTimeController>()->SetReferenceTime(testing::TemplateDataSet::NOW + 120);
  Step();
  EXPECT_EQ(city->resultLabel->GetText(), "SUCCESS");
  EXPECT_EQ(city->statsLabel->GetText(), city->selectedBuilding->Id() + ", template: STORAGE, level: 0");
  ASSERT_TRUE(Answered("BuildingService/FinishLevelUp"));
}

TEST_F(TemplateMetaSceneTest, AnItemDraggedToTheEquipmentMovesAtTheServerAndARefusedRemovalPutsItBack) {
  InventoryWidget& base = *inventory->inventoryWidget;
  InventoryWidget& equipment = *inventory->equipmentWidget;
  ASSERT_EQ(base.slotWidgets.size(), 8u);
  ASSERT_EQ(equipment.slotWidgets.size(), 2u);
  InventoryItemWidget* sword = base.slotWidgets[0]->itemWidget.Get();
  // The widgets are compared by pointer: a drag has to move this very widget, not replace it with
  // a new one.
  ASSERT_NE(sword, nullptr);
  DragTo(Slot(base, 0), Slot(equipment, 0));
  EXPECT_EQ(equipment.slotWidgets[0]->itemWidget.Get(), sword);
  // The widget has already changed its slot at this point. The wait is for the server's own
  // record, which is checked next.
  ASSERT_TRUE(Answered("InventoryService/Move"));
  EXPECT_EQ(meta.Inventory("equipment-1")->GetSlotByPosition(0).itemId, "sword-1");

  // The record no longer holds the shield where its widget shows it: the removal is refused.
  InventoryItemWidget* shield = base.slotWidgets[2]->itemWidget.Get();
  ASSERT_NE(shield, nullptr);
  data.dynamicModel->GetInventory("base-1")->RemoveSlot(2);
  DragTo(Slot(base, 2), CentreOf("UI/Inventory/Removal"));
  EXPECT_EQ(base.slotWidgets[2]->itemWidget.Get(), shield);
  // The slot's reference alone isn't enough: the widget must also hang under the slot's transform
  // again, or it would stay where the drag left it.
  EXPECT_EQ(shield->GetTransform().Parent(), &base.slotWidgets[2]->GetTransform());

  // A tap on the sword shows its information panel.
  Tap(Slot(equipment, 0));
  platform::SceneObject* info = engine.Find("UI/Inventory/Info");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->ActiveSelf());
  EXPECT_EQ(info->GetComponent<ItemInfoWidget>()->nameLabel->GetText(), "sword-1");
}

}  // namespace
}  // namespace framework
