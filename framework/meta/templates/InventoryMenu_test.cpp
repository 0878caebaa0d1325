// The template inventory screen over the template data set, its item moves at the
// loopback reference server, driven by pointer drags through the event system.
#include "framework/meta/templates/InventoryMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/ui/MenuTestSupport.h"
#include "framework/meta/items/DIItemServiceInstallers.h"
#include "framework/meta/items/Inventory.h"
#include "framework/meta/items/Item.h"
#include "framework/meta/items/ItemSystem.h"
#include "framework/meta/templates/InventoryWidgets.h"
#include "framework/meta/templates/TemplateComponents.h"
#include "framework/meta/templates/TemplateTestSupport.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/testing/MetaGameServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace framework {
namespace {

using Json = platform::serial::Json;

// Builds the whole chain for a test: a loopback server with its game logic, the template data set,
// the menu with two widgets, and an event system for the pointer. Tests act through pointer
// positions and then compare three places: the widgets, the client's records and the server's
// inventories.
class InventoryMenuTest : public Game::UI::testing::MenuTest {
 protected:
  InventoryMenuTest() {
    platform::ui::RegisterUiComponents();
    RegisterTemplateComponents();
    MakeEventSystem();
    // The lambda reads user when it runs, not here, where the pointer is still null. SetUp
    // therefore creates the user before it asks the harness for its container.
    harness.extraInstallers = [this](platform::di::Container& c) { data.Bind(c, user); };
  }
  // Members are destroyed in reverse order, so meta goes before harness. The server is stopped
  // first, so that it is no longer running while the objects that answer for it are taken down.
  ~InventoryMenuTest() override { harness.server.Stop(); }

  void SetUp() override {
    user = &Make("user").AddComponent<UserController>();
    user->Show(profile);
    // Ends SetUp if a fatal check inside Load fails, instead of going on with a half-loaded data
    // set.
    ASSERT_NO_FATAL_FAILURE(data.Load(meta));
    // Server time starts from the data set's own fixed moment and not from the machine's clock.
    harness.Container().Resolve<ServerTimeController>()->SetReferenceTime(testing::TemplateDataSet::NOW);
    harness.Settings().SetSession(harness.server.OpenSession());

    // Two inventory widgets side by side, a removal target and an information panel.
    menu = &MakeMenu<InventoryMenu>("InventoryMenu", nullptr);
    platform::SceneObject& root = menu->Owner();
    platform::SceneObject& drag = MakeFill("DragLayer", root);
    // Created before the two widgets, because MakeInventoryWidget copies this pointer into each of
    // them.
    info = &MakeRect("Info", root, 600, 1500, 400, 300).AddComponent<ItemInfoWidget>();
    info->nameLabel = &MakeFill("Name", info->Owner()).AddComponent<platform::ui::Text>();
    info->typeLabel = &MakeFill("Type", info->Owner()).AddComponent<platform::ui::Text>();
    info->categoriesLabel = &MakeFill("Categories", info->Owner()).AddComponent<platform::ui::Text>();
    info->descriptionLabel = &MakeFill("Description", info->Owner()).AddComponent<platform::ui::Text>();
    // A 200 x 200 square from (800, 100), so its centre is (900, 200), the point where the removal
    // test drops.
    MakeImage("Removal", root, 800, 100, 200, 200).AddComponent<RemoveItemSlotWidget>();
    menu->inventoryWidget = &MakeInventoryWidget("Base", root, 0, drag);
    menu->equipmentWidget = &MakeInventoryWidget("Equipment", root, 1000, drag);
    // The order matters: Initialize fills the widgets from services that Inject has stored.
    menu->Inject(harness.Container());
    menu->Initialize();
    Step();
  }

  // A widget whose slots lie in a row of 100 x 100 cells from (x, 1000), 10 apart.
  InventoryWidget& MakeInventoryWidget(const std::string& name, platform::SceneObject& root, float x,
                                       platform::SceneObject& drag) {
    platform::SceneObject& o = MakeRect(name, root, x, 1000, 1000, 100);
    InventoryWidget& w = o.AddComponent<InventoryWidget>();
    platform::SceneObject& slots = MakeFill("Slots", o);
    auto& grid = slots.AddComponent<platform::ui::GridLayoutGroup>();
    // With a spacing of 10 the slots start 110 apart. The eight slots of the base inventory take 8
    // * 100 + 7 * 10 = 870, which fits in the width of 1000 and stays clear of the second widget
    // at x = 1000.
    grid.SetCellSize({100, 100});
    grid.SetSpacing({10, 10});
    w.slotsContainer = &slots.GetTransform();
    w.draggingItemTransform = &RectOf(drag);
    w.slotTemplate = {"UI/Template/InventorySlot", platform::Resources::LoadTemplate("UI/Template/InventorySlot")};
    w.itemTemplate = {"UI/Template/InventoryItem", platform::Resources::LoadTemplate("UI/Template/InventoryItem")};
    w.itemInfoWidget = info;
    return w;
  }

  // The centre of a slot in a widget that starts at x. Slot 1 of the equipment widget gives 1000 +
  // 50 + 110 = 1160, and y is the middle of the row from 1000 to 1100.
  static platform::Vec2 SlotAt(float x, int slot) { return {x + 50 + 110.0f * static_cast<float>(slot), 1050}; }
  // Drags in two moves. The first shifts by 20 and, from the centre of a slot, is still inside its
  // 100 x 100 cell; the second jumps to the target, where the pointer is released.
  void DragTo(platform::Vec2 from, platform::Vec2 to) {
    Down(from);
    MoveTo(from + platform::Vec2(20, 20));
    MoveTo(to);
    Up(to);
  }
  // Reads the client's record and not the widget, so a test can tell whether the data and the view
  // agree. An empty slot gives "-".
  std::string At(const std::string& inventoryId, int position) const {
    const Slot& slot = dynamicModel->GetInventory(inventoryId)->GetSlotByPosition(position);
    return slot.IsNullSlot() ? "-" : slot.itemId;
  }
  // Returns null for an empty slot, while a slot number beyond the widget's slots throws from
  // at().
  InventoryItemWidget* WidgetIn(InventoryWidget& w, int slot) {
    return w.slotWidgets.at(static_cast<size_t>(slot))->itemWidget.Get();
  }
  bool Answered(const std::string& command) { return testing::StepUntilAnswered(harness, command); }

  // Declared first so that it captures messages from the construction of the other members onward.
  platform::testing::LogCapture log;
  testing::ServerHarness harness{engine};
  testing::MetaGameServer meta{harness.server};
  testing::TemplateDataSet data;
  // References to the data set's own pointers, so a pointer replaced there is seen here too. They
  // must stay below data, because members are initialized in the order of declaration.
  std::shared_ptr<GameStaticModel<>>& staticModel = data.staticModel;
  std::shared_ptr<GameDynamicModel>& dynamicModel = data.dynamicModel;
  std::shared_ptr<UserModel>& profile = data.profile;
  UserController* user = nullptr;
  InventoryMenu* menu = nullptr;
  ItemInfoWidget* info = nullptr;
};

// The data set gives the player 8 base slots, with the sword in slot 0, three of an item in slot 1
// and nothing in slot 3, and 2 empty equipment slots.
TEST_F(InventoryMenuTest, ShowsBothInventoriesOfThePlayerAsSlotsWithTheirItems) {
  InventoryWidget& base = *menu->inventoryWidget;
  InventoryWidget& equipment = *menu->equipmentWidget;
  // Fatal, because the lines below index into the slots.
  ASSERT_EQ(base.slotWidgets.size(), 8u);
  ASSERT_EQ(equipment.slotWidgets.size(), 2u);
  EXPECT_EQ(WidgetIn(base, 0)->item->Id(), "sword-1");
  EXPECT_EQ(WidgetIn(base, 1)->quantityLabel->GetText(), "3");
  EXPECT_EQ(WidgetIn(base, 3), nullptr);
  EXPECT_EQ(WidgetIn(equipment, 0), nullptr);
  EXPECT_FALSE(info->Owner().ActiveSelf());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(base.slotWidgets[static_cast<size_t>(i)]->slotId, i);
}

TEST_F(InventoryMenuTest, AnItemDraggedToTheEquipmentMovesThereAndAtTheServer) {
  InventoryWidget& base = *menu->inventoryWidget;
  InventoryWidget& equipment = *menu->equipmentWidget;
  InventoryItemWidget* sword = WidgetIn(base, 0);
  DragTo(SlotAt(0, 0), SlotAt(1000, 0));
  // The client's record and the widgets have already changed here, before the server's answer is
  // awaited.
  EXPECT_EQ(At("base-1", 0), "-");
  EXPECT_EQ(At("equipment-1", 0), "sword-1");
  // The same widget object moves to the new slot; it is not replaced by a new one.
  EXPECT_EQ(WidgetIn(equipment, 0), sword);
  EXPECT_EQ(WidgetIn(base, 0), nullptr);
  EXPECT_EQ(sword->GetTransform().Parent(), &equipment.slotWidgets[0]->GetTransform());
  EXPECT_EQ(sword->inventoryWidget.Get(), &equipment);
  // The server's inventories are compared only after the move was answered, since before that they
  // may still hold the old state.
  ASSERT_TRUE(Answered("InventoryService/Move"));
  EXPECT_EQ(meta.Inventory("equipment-1")->GetSlotByPosition(0).itemId, "sword-1");
  EXPECT_TRUE(meta.Inventory("base-1")->GetSlotByPosition(0).IsNullSlot());
}

// Four targets that must be refused, each leaving the widget, its parent, its position and the
// record as they were. As the sword returns to slot 0 every time, the cases can follow one another
// without a new setup.
TEST_F(InventoryMenuTest, DropsThatCannotPlaceTheItemPutItBack) {
  InventoryWidget& base = *menu->inventoryWidget;
  InventoryItemWidget* sword = WidgetIn(base, 0);
  struct Case {
    const char* what;
    platform::Vec2 to;
  } cases[] = {{"its own slot", SlotAt(0, 0)},
               {"nothing under the pointer", {500, 600}},
               {"an equipment slot for shields", SlotAt(1000, 1)},
               {"a slot holding another item", SlotAt(0, 1)}};
  for (const Case& c : cases) {
    DragTo(SlotAt(0, 0), c.to);
    EXPECT_EQ(WidgetIn(base, 0), sword) << c.what;
    EXPECT_EQ(sword->GetTransform().Parent(), &base.slotWidgets[0]->GetTransform()) << c.what;
    // Zero relative to the slot, so the widget sits back in its place and does not stay where it
    // was dropped.
    EXPECT_EQ(sword->GetTransform().LocalPosition(), platform::Vec3(0)) << c.what;
    EXPECT_EQ(At("base-1", 0), "sword-1") << c.what;
  }
  // The refusal is decided on the client: after four drops the server has seen neither a move nor
  // a swap, not even for the occupied slot.
  EXPECT_EQ(harness.server.RequestCount("InventoryService/Move"), 0u);
  EXPECT_EQ(harness.server.RequestCount("InventoryService/Swap"), 0u);
}

TEST_F(InventoryMenuTest, ARemovalDropRemovesTheItemOnlyWhenTheItemSystemDoes) {
  InventoryWidget& base = *menu->inventoryWidget;
  // Kept as a Ref and not as a raw pointer, because it is asked about its object after the
  // destruction.
  platform::Ref<InventoryItemWidget> potion = WidgetIn(base, 1);
  DragTo(SlotAt(0, 1), {900, 200});
  EXPECT_EQ(WidgetIn(base, 1), nullptr);
  // The slot lets go of the widget at once, but its destruction is checked only after a step.
  Step();
  EXPECT_TRUE(potion.IsDestroyed());
  EXPECT_EQ(At("base-1", 1), "-");
  ASSERT_TRUE(Answered("InventoryService/Remove"));

  // The record no longer holds the shield where the widget shows it: the item system
  // refuses, and the widget stays.
  InventoryItemWidget* shield = WidgetIn(base, 2);
  // Changes the record behind the widget's back and does not refresh, so the view still shows a
  // shield in slot 2 that the data no longer has.
  dynamicModel->GetInventory("base-1")->RemoveSlot(2);
  DragTo(SlotAt(0, 2), {900, 200});
  EXPECT_EQ(WidgetIn(base, 2), shield);
  EXPECT_EQ(shield->GetTransform().Parent(), &base.slotWidgets[2]->GetTransform());
  // Shows that the removal was tried and answered with an error, and that the widget did not stay
  // merely because the drop missed.
  EXPECT_TRUE(log.Contains("errorCode: "));
}

// Covers the panel for a tap without a drag. The texts come from the item in slot 0: its id, type,
// joined categories and description key.
TEST_F(InventoryMenuTest, ATapShowsTheItemsInformationAndTheNextPressHidesIt) {
  Tap(SlotAt(0, 0));
  ASSERT_TRUE(info->Owner().ActiveSelf());
  EXPECT_EQ(info->nameLabel->GetText(), "sword-1");
  EXPECT_EQ(info->typeLabel->GetText(), "ITEM");
  EXPECT_EQ(info->categoriesLabel->GetText(), "WEAPON, EQUIPPABLE");
  EXPECT_EQ(info->descriptionLabel->GetText(), "ITEM_SWORD_DESCRIPTION");
  // An empty spot, pressed and not released: the panel must already be hidden by the press.
  Down({500, 600});
  EXPECT_FALSE(info->Owner().ActiveSelf());
}

TEST_F(InventoryMenuTest, AShrunkOrGrownInventoryLosesOrGainsSlotsAtTheEnd) {
  InventoryWidget& base = *menu->inventoryWidget;
  // A copy, so the new size does not change the model that the data set shares with other objects.
  auto shrunk = std::make_shared<InventoryStaticModel>(*staticModel->GetInventory("PLAYERBASE"));
  shrunk->size = {2};
  // Taken before the refresh, which drops slots 2 to 7. The last slot and the shield in slot 2
  // both lie in that range.
  platform::Ref<InventorySlotWidget> last = base.slotWidgets.back();
  platform::Ref<InventoryItemWidget> shield = WidgetIn(base, 2);
  base.inventory->Init(shrunk, dynamicModel->GetInventory("base-1"));
  // Init changes only the inventory; the widget catches up when it is refreshed.
  base.Refresh();
  EXPECT_EQ(base.slotWidgets.size(), 2u);
  Step();
  EXPECT_TRUE(last.IsDestroyed());
  EXPECT_TRUE(shield.IsDestroyed());
  auto grown = std::make_shared<InventoryStaticModel>(*shrunk);
  grown->size = {5};
  // Grows from 2 to 5 slots with the same record, so slots 2, 3 and 4 are new and the last one
  // must carry slotId 4.
  base.inventory->Init(grown, dynamicModel->GetInventory("base-1"));
  base.Refresh();
  ASSERT_EQ(base.slotWidgets.size(), 5u);
  EXPECT_EQ(base.slotWidgets[4]->slotId, 4);
  EXPECT_EQ(WidgetIn(base, 2)->item->Id(), "shield-1");  // the record still holds it there
}

}  // namespace
}  // namespace framework
