// Inventories: slot categories, placement and stacking over a table of inventories, the
// template lookup's preference, and what removal takes away.
#include "framework/meta/items/Inventory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

// One inventory over an item registry and a dynamic model, with items made by name.
class InventoryTest : public ::testing::Test {
 public:
  // The level only sets the record; the slots always cover the last entry of size. Calling this
  // again replaces the inventory but keeps the registry and the dynamic model, so items made
  // earlier remain registered.
  void MakeInventory(std::vector<int32_t> size, std::vector<std::string> groups, int32_t level = 0) {
    auto model = std::make_shared<InventoryStaticModel>();
    model->id = "bag";
    model->size = std::move(size);
    model->slot_groups = std::move(groups);
    model->upgrade_cost = {10, 20, 30};
    auto record = std::make_shared<InventoryDynamicModel>();
    record->id = "bag-1";
    record->templateId = "bag";
    record->level = level;
    inventory = std::make_shared<Inventory>();
    inventory->SetServices(items, dynamicModel);
    inventory->Init(model, record);
  }

  // An item of the template, registered and in the dynamic model, in no slot yet.
  std::shared_ptr<Item> MakeItem(const std::string& id, const std::string& templateId,
                                 std::vector<std::string> categories, int32_t quantity = 1) {
    // Each item gets its own template object, even when two share a templateId, so stacking in
    // these tests has to match by id and not by pointer.
    auto model = std::make_shared<ItemStaticModel>();
    model->id = templateId;
    model->categories = std::move(categories);
    auto record = std::make_shared<ItemDynamicModel>();
    record->id = id;
    record->templateId = templateId;
    record->quantity = quantity;
    auto item = std::make_shared<Item>(model, record);
    items->Register(id, item);
    dynamicModel->SetItem(id, record);
    return item;
  }

  // Reads the record directly, so it shows the stored id even when the registry has no such item.
  std::string At(int32_t position) const {
    const Slot& slot = inventory->Data->GetSlotByPosition(position);
    return slot.IsNullSlot() ? "-" : slot.itemId;
  }

  platform::testing::LogCapture log;
  std::shared_ptr<DataWarehouse<Item>> items = std::make_shared<DataWarehouse<Item>>();
  std::shared_ptr<GameDynamicModel> dynamicModel = std::make_shared<GameDynamicModel>();
  std::shared_ptr<Inventory> inventory;
};

TEST_F(InventoryTest, SlotCategoriesCoverTheLargestSizeAndRepeatTheLastGroup) {
  // Two groups over a largest size of 8: slot 0 is WEAPON and slots 1 to 7 repeat ALL.
  MakeInventory({4, 6, 8}, {"WEAPON", "ALL"});
  ASSERT_EQ(inventory->CategoriesAllowed().size(), 8u);
  EXPECT_EQ(*inventory->CategoriesAllowed()[0], ItemCategory::WEAPON);
  for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(*inventory->CategoriesAllowed()[i], ItemCategory::ALL) << i;
  EXPECT_EQ(inventory->Size(), 4);
  EXPECT_EQ(inventory->UpgradeCost(), 10);
  // The level is written straight into the record without another Init, because Size looks it up
  // on each call.
  inventory->Data->level = 2;
  EXPECT_EQ(inventory->Size(), 8);
  // Level 5 is past the three sizes, so the answer is 0 with an error line, not the last size.
  inventory->Data->level = 5;
  EXPECT_EQ(inventory->Size(), 0);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "has no size for level 5"));
}

// Each row fills a fresh inventory of size [2, 3], groups ["WEAPON", "SHIELD", "ALL"] and
// checks what the last placement answered and where the items ended.
TEST_F(InventoryTest, PlacementTable) {
  struct Row {
    const char* what;
    // The steps get the fixture as an argument, so its members have to be public: a lambda in the
    // test's derived class could not reach protected ones through a reference to the base.
    std::function<bool(InventoryTest&)> steps;  // the answer of the last placement
    bool answer;
    std::vector<std::string> slots;  // positions 0, 1, 2
  };
  // Position 0 takes WEAPON, 1 takes SHIELD and 2 takes ALL. AddItemAtSlot tries only the position
  // it is given, so a sword sent to 1 is refused although 0 is free, and position 3 is already
  // outside the three slots.
  const std::vector<Row> rows = {
      {"a weapon takes the weapon slot",
       [](InventoryTest& t) { return t.inventory->AddItem(t.MakeItem("w", "sword", {"WEAPON"})); },
       true, {"w", "-", "-"}},
      {"a shield skips the weapon slot",
       [](InventoryTest& t) { return t.inventory->AddItem(t.MakeItem("s", "buckler", {"SHIELD"})); },
       true, {"-", "s", "-"}},
      {"an item no slot names goes to the ALL slot",
       [](InventoryTest& t) { return t.inventory->AddItem(t.MakeItem("p", "potion", {"CONSUMABLE"})); },
       true, {"-", "-", "p"}},
      {"past the level's size of 2",
       [](InventoryTest& t) {
         // These two fill positions 0 and 1, all that level 0 counts in its size. The potion still
         // gets position 2, since placement goes by the largest size of 3.
         t.inventory->AddItem(t.MakeItem("w", "sword", {"WEAPON"}));
         t.inventory->AddItem(t.MakeItem("s", "buckler", {"SHIELD"}));
         return t.inventory->AddItem(t.MakeItem("p", "potion", {"CONSUMABLE"}));
       },
       true, {"w", "s", "p"}},
      {"the first valid slot wins",
       [](InventoryTest& t) { return t.inventory->AddItem(t.MakeItem("s", "buckler", {"SHIELD", "WEAPON"})); },
       true, {"s", "-", "-"}},
      {"an id already held changes nothing",
       [](InventoryTest& t) {
         auto w = t.MakeItem("w", "sword", {"WEAPON", "ONE_HAND"});
         t.inventory->AddItemAtSlot(0, w);
         // Position 2 is free and accepts every category, so the slot check passes and the refusal
         // comes from the id already being held.
         return t.inventory->AddItemAtSlot(2, w);
       },
       false, {"w", "-", "-"}},
      {"a second instance stacks onto the held one and stays out of the slots",
       [](InventoryTest& t) {
         t.inventory->AddItem(t.MakeItem("p1", "potion", {"CONSUMABLE"}, 2));
         // Position 2 is valid again because it holds the same template; the 3 are added to p1 and
         // the id p2 is never written to a slot.
         return t.inventory->AddItem(t.MakeItem("p2", "potion", {"CONSUMABLE"}, 3));
       },
       true, {"-", "-", "p1"}},
      {"a slot holding another template refuses, even when its category accepts",
       [](InventoryTest& t) {
         t.inventory->AddItemAtSlot(2, t.MakeItem("p", "potion", {"CONSUMABLE"}));
         // ALL would accept the elixir, but the potion in the slot has another template.
         return t.inventory->AddItemAtSlot(2, t.MakeItem("e", "elixir", {"CONSUMABLE"}));
       },
       false, {"-", "-", "p"}},
      {"a category the slot does not accept",
       [](InventoryTest& t) { return t.inventory->AddItemAtSlot(1, t.MakeItem("w", "sword", {"WEAPON"})); },
       false, {"-", "-", "-"}},
      {"no free valid slot",
       [](InventoryTest& t) {
         t.inventory->AddItem(t.MakeItem("p", "potion", {"CONSUMABLE"}));
         // Positions 0 and 1 are still free, but neither accepts CONSUMABLE, and 2 holds another
         // template.
         return t.inventory->AddItem(t.MakeItem("e", "elixir", {"CONSUMABLE"}));
       },
       false, {"-", "-", "p"}},
      {"a position outside the slots",
       [](InventoryTest& t) { return t.inventory->AddItemAtSlot(3, t.MakeItem("p", "potion", {"CONSUMABLE"})); },
       false, {"-", "-", "-"}},
  };
  for (const Row& row : rows) {
    // The rows share one fixture and reuse ids such as "w" and "p", so the registry is emptied to
    // keep a lookup from finding an item of an earlier row.
    items->Clear();
    MakeInventory({2, 3}, {"WEAPON", "SHIELD", "ALL"});
    EXPECT_EQ(row.steps(*this), row.answer) << row.what;
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::string>{At(0), At(1), At(2)}), row.slots) << row.what;
  }
}

TEST_F(InventoryTest, StackingAddsAtLeastOneToTheHeldItem) {
  MakeInventory({3}, {"ALL"});
  auto held = MakeItem("p1", "potion", {"CONSUMABLE"}, 2);
  inventory->AddItem(held);
  inventory->AddItem(MakeItem("p2", "potion", {"CONSUMABLE"}, 3));
  EXPECT_EQ(held->Quantity(), 5);
  // A quantity of 0 still adds 1, so 5 becomes 6.
  inventory->AddItem(MakeItem("p3", "potion", {"CONSUMABLE"}, 0));
  EXPECT_EQ(held->Quantity(), 6);
  // Three items were added, yet only p1 takes up a slot.
  EXPECT_EQ(inventory->Data->Count(), 1);
}

TEST_F(InventoryTest, TemplateLookupPrefersAnItemWithQuantity) {
  MakeInventory({3}, {"ALL"});
  // The ids go straight into the record because AddItem would stack the later ores onto the first,
  // leaving one slot in use.
  inventory->Data->SetSlot(0, MakeItem("empty", "ore", {}, 0)->Id());
  inventory->Data->SetSlot(1, MakeItem("full", "ore", {}, 4)->Id());
  inventory->Data->SetSlot(2, MakeItem("gone", "ore", {}, 0)->Id());
  EXPECT_EQ(inventory->GetitemByTemplate("ore")->Id(), "full");
  // Without "full" the remaining quantities are both 0, so the search runs to the end and keeps
  // slot 2's item.
  inventory->Data->RemoveSlot(1);
  EXPECT_EQ(inventory->GetitemByTemplate("ore")->Id(), "gone");  // the last one found
  EXPECT_EQ(inventory->GetitemByTemplate("gem"), nullptr);
}

TEST_F(InventoryTest, LookupsAndRemoval) {
  MakeInventory({3}, {"ALL"});
  auto sword = MakeItem("w", "sword", {"WEAPON"});
  auto potion = MakeItem("p", "potion", {});
  inventory->AddItemAtSlot(1, sword);
  inventory->AddItemAtSlot(2, potion);
  // An id the registry does not know: the slot counts as occupied, but the item lookups have to
  // skip it.
  inventory->Data->SetSlot(0, "unregistered");
  EXPECT_EQ(inventory->GetItemBySlotPosition(1), sword);
  EXPECT_EQ(inventory->GetItemBySlotPosition(0), nullptr);
  EXPECT_EQ(inventory->GetItemById("p"), potion);
  // Compares pointers, so these must be the very instances that were added, in slot order and
  // without slot 0.
  EXPECT_EQ(inventory->GetItems(), (std::vector<std::shared_ptr<Item>>{sword, potion}));
  EXPECT_EQ(inventory->GetSlotPostion("p"), 2);
  EXPECT_EQ(inventory->GetSlotPostion("nothing"), -1);

  // Remove frees the slot and keeps the item; RemoveSlot deletes the item too.
  inventory->Remove(*sword);
  EXPECT_FALSE(inventory->Contains("w"));
  EXPECT_EQ(items->Find("w"), sword);
  inventory->RemoveSlot(2);
  EXPECT_FALSE(inventory->Contains("p"));
  EXPECT_EQ(items->Find("p"), nullptr);
  EXPECT_EQ(dynamicModel->GetItem("p"), nullptr);
  // The sword was taken out with Remove, so its record survives in the dynamic model, unlike the
  // potion's.
  EXPECT_NE(dynamicModel->GetItem("w"), nullptr);

  // A free position changes nothing.
  const int32_t before = inventory->Data->Count();
  // Position 1 is free since the sword was removed above.
  inventory->RemoveSlot(1);
  EXPECT_EQ(inventory->Data->Count(), before);
}

TEST_F(InventoryTest, SlotPositionOfAnItemOfAHeldTemplateIsTheHeldOnes) {
  MakeInventory({3}, {"ALL"});
  inventory->AddItemAtSlot(1, MakeItem("p1", "potion", {}));
  // Shares the template of p1 but is not registered, so the lookup has to go through the template.
  auto other = std::make_shared<Item>(items->Find("p1")->Template, std::make_shared<ItemDynamicModel>());
  other->SetId("p2");
  EXPECT_EQ(inventory->GetSlotPostion(other), 1);
  // Finding a held item of the template answers the position without registering the new one.
  EXPECT_EQ(items->Find("p2"), nullptr);
  // An item of a template not held is registered, and is in no slot.
  auto gem = std::make_shared<Item>(std::make_shared<ItemStaticModel>(), std::make_shared<ItemDynamicModel>());
  gem->SetId("g");
  // Its template matches nothing held, so it is registered under its own id, which no slot
  // contains.
  EXPECT_EQ(inventory->GetSlotPostion(gem), -1);
  EXPECT_EQ(items->Find("g"), gem);
}

}  // namespace
}  // namespace framework
