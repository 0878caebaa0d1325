// The item operations against the loopback reference server: the local change, the
// command and keys sent, the reply's check, and the SyncErrorEvent of a refusal or of a
// reply that disagrees; refusals of the inputs change nothing.
#include "framework/meta/items/ItemSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserController.h"
#include "framework/meta/items/DIItemServiceInstallers.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/testing/MetaGameServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/serial/Serial.h"

namespace framework {
namespace {

using Json = platform::serial::Json;
// Set as the reference time in SetUp, so the time in a sent request can be compared exactly.
constexpr int64_t NOW = 1700000000;

// Keeps the codes in order of arrival, so a test can check how many events came, which came last,
// and whether one had arrived when a callback ran.
struct SyncErrors {
  std::vector<int32_t> codes;
  void On(const SyncErrorEvent& e) { codes.push_back(e.ErrorCode); }
};

// Gives the client's models and the reference server the same starting data, so a reply agrees
// unless a test makes the two sides differ or adds a fault. The tests read the local models
// directly to see a change before the reply arrives.
class ItemSystemTest : public testing::ServerFixture {
 public:
  // The server thread may still be answering a call when a test ends: it stops before the
  // commands it runs go with the members below.
  ~ItemSystemTest() override { server.Stop(); }
  // Runs before SetUp, so the installers are in place when SetUp first uses Container(). The
  // container gets the same objects the members hold, which lets a test edit a model or the
  // profile and have ItemSystem see it.
  ItemSystemTest() {
    user = &Make("user").AddComponent<UserController>();
    user->Show(profile);
    // The same amount as the gold resource in the server's static data below.
    profile->resources["gold"].SetValue(100);
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameStaticModel>().FromInstance(staticModel);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicModel);
      c.Bind<IWarehouse<Item>>().FromInstance(items);
      c.Bind<IWarehouse<Inventory>>().FromInstance(inventories);
      c.Bind<UserModel>().FromInstance(profile);
      c.Bind<UserController>().FromInstance(user);
      c.BindFactory<Item, std::shared_ptr<const ItemStaticModel>, std::shared_ptr<ItemDynamicModel>>();
      DIItemServiceInstaller().InstallBindings(c);
      c.Bind<ItemSystem>().AsSingle();
    };
  }

  void SetUp() override {
    // One sword takes 2 ore, 1 wood and 30 gold. Ore and wood mark themselves as not craftable
    // with different spellings of "none". The bow costs nothing, so a refusal to craft it comes
    // from its negative material amount and not from the currency.
    const Json data = Json::parse(R"({
      "items": [
        {"id": "sword", "type": "ITEM", "categories": ["WEAPON"],
         "crafting_materials": ["ore", "wood"], "crafting_amount": [2, 1],
         "crafting_currency": "gold", "crafting_cost": 30},
        {"id": "ore", "type": "CRAFTING", "categories": ["CRAFTING"], "crafting_materials": ["None"]},
        {"id": "wood", "type": "CRAFTING", "categories": ["CRAFTING"], "crafting_materials": ["none"]},
        {"id": "bow", "type": "ITEM", "categories": ["WEAPON"], "crafting_materials": ["wood"],
         "crafting_amount": [-1], "crafting_currency": "gold", "crafting_cost": 0}
      ],
      "inventories": [{"id": "bag", "size": [4], "slot_groups": ["ALL"]},
                      {"id": "hands", "size": [2], "slot_groups": ["WEAPON"]}],
      "resources": [{"id": "gold", "initial": 100}]
    })");
    meta.SetStaticData(data);
    // The client's item templates are read from the same JSON the server received, so the recipes
    // cannot drift apart. The inventories are set up separately by AddInventory and must be kept
    // in step by hand.
    for (const Json& entry : data["items"]) {
      auto model = std::make_shared<ItemStaticModel>();
      ASSERT_TRUE(platform::serial::Populate(*model, entry).ok());
      staticModel->SetItem(model->id, model);
    }
    // Inventories come first because AddItem looks them up, and the templates above must exist
    // before the items that use them. The bag ends up with slots 0 to 2 taken and slot 3 free, and
    // its wood is enough for a single craft.
    AddInventory("bag-1", "bag", {4}, "ALL");
    AddInventory("hands-1", "hands", {2}, "WEAPON");
    AddItem("bag-1", 0, "s1", "sword", 1);
    AddItem("bag-1", 1, "o1", "ore", 5);
    AddItem("bag-1", 2, "w1", "wood", 1);
    Container().Resolve<ServerTimeController>()->SetReferenceTime(NOW);
    Settings().SetSession(server.OpenSession());
    system = Container().Resolve<ItemSystem>();
    Bus().Subscribe<SyncErrorEvent>(&sync, &SyncErrors::On);
  }

  // Creates the template, the record and the Inventory object, then gives the record to the
  // server. SetServices comes before Init, so the inventory has its item warehouse and dynamic
  // model when it is initialised.
  void AddInventory(const std::string& id, const std::string& templateId, std::vector<int32_t> size,
                    const std::string& group) {
    auto model = std::make_shared<InventoryStaticModel>();
    model->id = templateId;
    model->size = std::move(size);
    model->slot_groups = {group};
    staticModel->SetInventory(templateId, model);
    auto record = std::make_shared<InventoryDynamicModel>();
    record->id = id;
    record->templateId = templateId;
    dynamicModel->SetInventory(id, record);
    auto inventory = std::make_shared<Inventory>();
    inventory->SetServices(items, dynamicModel);
    inventory->Init(model, record);
    inventories->Register(id, inventory);
    meta.PutInventory(*record);
  }

  // Enters an item in the dynamic model, the item warehouse, the slot and the server. The
  // inventory must already exist and the template must already be in the static model.
  void AddItem(const std::string& inventoryId, int32_t slot, const std::string& id, const std::string& templateId,
               int32_t quantity) {
    auto record = std::make_shared<ItemDynamicModel>();
    record->id = id;
    record->templateId = templateId;
    record->quantity = quantity;
    record->inventory = inventoryId;
    dynamicModel->SetItem(id, record);
    items->Register(id, std::make_shared<Item>(staticModel->GetItem(templateId), record));
    inventories->Find(inventoryId)->Data->SetSlot(slot, id);
    meta.PutItem(*record);
    // The server received the inventory before this slot was filled, so it is sent again;
    // otherwise its replies would show the slot as free.
    meta.PutInventory(*dynamicModel->GetInventory(inventoryId));
  }

  // Reads the same record that the reply check reads, and shows a free slot as "-", which none of
  // the ids used here can be mistaken for.
  std::string At(const std::string& inventoryId, int32_t position) const {
    const Slot& slot = dynamicModel->GetInventory(inventoryId)->GetSlotByPosition(position);
    return slot.IsNullSlot() ? "-" : slot.itemId;
  }

  // The parameters of the last request of the command.
  Json Sent(const std::string& command) const {
    // Searches from the newest request back, so after two swaps it gives the second. An empty Json
    // comes back when the command was not sent.
    const std::vector<testing::ServerRequest> requests = server.Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
      if (it->command == command) return it->parameters;
    return Json();
  }

  // count is the total since the start of the test, so a second call of the same command waits for
  // 2. A request counts once the server has it, which may be before the client has handled the
  // reply; hence the added wait for the call engine to be idle.
  bool Answered(const std::string& command, size_t count = 1) {
    return StepUntil([&] { return server.RequestCount(command) >= count && CallEngine().IsLazy(); });
  }

  std::shared_ptr<GameStaticModel<>> staticModel = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicModel = std::make_shared<GameDynamicModel>();
  std::shared_ptr<DataWarehouse<Item>> items = std::make_shared<DataWarehouse<Item>>();
  std::shared_ptr<DataWarehouse<Inventory>> inventories = std::make_shared<DataWarehouse<Inventory>>();
  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();
  UserController* user = nullptr;
  testing::MetaGameServer meta{server};
  std::shared_ptr<ItemSystem> system;
  SyncErrors sync;
  // An alias for the list inside sync. It is declared after sync, so it binds to a member that
  // already exists.
  std::vector<int32_t>& syncErrors = sync.codes;
};

// Covers both forms of a swap: onto the free slot 3, then between two taken slots. The slots are
// read before the reply to see the local change, and again afterwards to see that the reply's data
// left them alone.
TEST_F(ItemSystemTest, SwapExchangesTheSlotsAndTheReplyAgrees) {
  ASSERT_EQ(system->MoveOrSwap("bag-1", 0, "bag-1", 3), ErrorCodes::ItemsNone);
  EXPECT_EQ(At("bag-1", 0), "-");
  EXPECT_EQ(At("bag-1", 3), "s1");
  ASSERT_TRUE(Answered("InventoryService/Swap"));
  const Json sent = Sent("InventoryService/Swap");
  EXPECT_EQ(sent["dynamicInventoryId"], "bag-1");
  // Slot numbers and the time travel as text, so they are compared with strings.
  EXPECT_EQ(sent["sourceSlotId"], "0");
  EXPECT_EQ(sent["targetSlotId"], "3");
  EXPECT_EQ(sent["time"], std::to_string(NOW));
  EXPECT_EQ(At("bag-1", 3), "s1");
  EXPECT_TRUE(syncErrors.empty());

  // Onto an occupied slot: a plain exchange.
  ASSERT_EQ(system->Swap("bag-1", 1, 3), ErrorCodes::ItemsNone);
  EXPECT_EQ(At("bag-1", 1), "s1");
  EXPECT_EQ(At("bag-1", 3), "o1");
  ASSERT_TRUE(Answered("InventoryService/Swap", 2));
  EXPECT_TRUE(syncErrors.empty());
}

TEST_F(ItemSystemTest, MoveIsAPlainExchangeBetweenInventories) {
  // A second sword in the target slot sets up the case where stacking would be possible: with
  // stacking, one quantity would become 2.
  AddItem("hands-1", 0, "s2", "sword", 1);
  ASSERT_EQ(system->MoveOrSwap("bag-1", 0, "hands-1", 0), ErrorCodes::ItemsNone);
  // The two swords exchange slots; neither quantity grows.
  EXPECT_EQ(At("bag-1", 0), "s2");
  EXPECT_EQ(At("hands-1", 0), "s1");
  EXPECT_EQ(items->Find("s1")->Quantity(), 1);
  EXPECT_EQ(items->Find("s2")->Quantity(), 1);
  ASSERT_TRUE(Answered("InventoryService/Move"));
  const Json sent = Sent("InventoryService/Move");
  EXPECT_EQ(sent["dynamicInventoryId"], "bag-1");
  EXPECT_EQ(sent["sourceSlotId"], "0");
  EXPECT_EQ(sent["targetInventoryId"], "hands-1");
  EXPECT_EQ(sent["targetSlotId"], "0");
  EXPECT_TRUE(syncErrors.empty());
  EXPECT_EQ(At("hands-1", 0), "s1");
}

// The rows share one set of models without a reset, which works because a refusal must leave
// everything as it was. A row that did change something would show up in the slot and quantity
// checks after the loop.
TEST_F(ItemSystemTest, RefusedInputsChangeNothingAndSendNothing) {
  struct Row {
    const char* what;
    std::function<int32_t(ItemSystem&)> run;
    int32_t code;
  };
  // The limits come from the starting data: the bag has positions 0 to 3, so 9 is out of range;
  // slot 3 is free, so it cannot be a source; and slot 1 holds 5 ore, so 6 is too many.
  const std::vector<Row> rows = {
      {"unknown inventory", [](ItemSystem& s) { return s.Swap("nope", 0, 1); }, ErrorCodes::InventoryInvalidInstanceId},
      {"unknown target inventory", [](ItemSystem& s) { return s.Move("bag-1", 0, "nope", 1); },
       ErrorCodes::InventoryInvalidInstanceId},
      {"free source slot", [](ItemSystem& s) { return s.Swap("bag-1", 3, 0); }, ErrorCodes::InventoryInvalidSlot},
      {"slot out of range", [](ItemSystem& s) { return s.Swap("bag-1", 0, 9); }, ErrorCodes::InventoryInvalidSlot},
      {"remove more than held", [](ItemSystem& s) { return s.Remove("bag-1", 1, 6); }, ErrorCodes::ItemsNoQuantity},
      {"remove nothing", [](ItemSystem& s) { return s.Remove("bag-1", 1, 0); }, ErrorCodes::ItemsNoQuantity},
      {"remove a negative quantity", [](ItemSystem& s) { return s.Remove("bag-1", 1, -2); },
       ErrorCodes::ItemsNoQuantity},
      {"improve an unknown item", [](ItemSystem& s) { return s.ImproveItem("nope", nullptr, nullptr); },
       ErrorCodes::ItemsInvalidInstanceId},
  };
  for (const Row& row : rows) EXPECT_EQ(row.run(*system), row.code) << row.what;
  EXPECT_EQ((std::vector<std::string>{At("bag-1", 0), At("bag-1", 1), At("bag-1", 2), At("bag-1", 3)}),
            (std::vector<std::string>{"s1", "o1", "w1", "-"}));
  EXPECT_EQ(items->Find("o1")->Quantity(), 5);
  // Gives the client a few steps first, so that a request sent by mistake would have a chance to
  // reach the server before the list is checked.
  Step(3);
  EXPECT_TRUE(server.Requests().empty());
}

// Takes 2 of 5 ore and then the remaining 3, which covers both branches of Remove. The second
// removal makes the item disappear from the warehouse and the dynamic model as well as from its
// slot, before the reply arrives.
TEST_F(ItemSystemTest, RemovingPartOrAllOfAQuantity) {
  ASSERT_EQ(system->Remove("bag-1", 1, 2), ErrorCodes::ItemsNone);
  EXPECT_EQ(items->Find("o1")->Quantity(), 3);
  ASSERT_TRUE(Answered("InventoryService/Remove"));
  const Json sent = Sent("InventoryService/Remove");
  EXPECT_EQ(sent["dynamicInventoryId"], "bag-1");
  EXPECT_EQ(sent["dynamicItemId"], "o1");
  EXPECT_EQ(sent["quantity"], "2");
  EXPECT_TRUE(syncErrors.empty());

  ASSERT_EQ(system->Remove("bag-1", 1, 3), ErrorCodes::ItemsNone);
  EXPECT_EQ(items->Find("o1"), nullptr);
  EXPECT_EQ(dynamicModel->GetItem("o1"), nullptr);
  EXPECT_EQ(At("bag-1", 1), "-");
  ASSERT_TRUE(Answered("InventoryService/Remove", 2));
  EXPECT_TRUE(syncErrors.empty());
}

TEST_F(ItemSystemTest, AReplyThatDisagreesOrARefusalPostsASyncError) {
  // The server counts 9 ore where the client counts 5.
  ItemDynamicModel theirs = *dynamicModel->GetItem("o1");
  theirs.quantity = 9;
  meta.PutItem(theirs);
  // The client expects 5 - 2 = 3, while the server works out 9 - 2 = 7. The reply puts 7 in the
  // local record, the check compares it with 3, and the sync error follows although the server
  // accepted the call.
  ASSERT_EQ(system->Remove("bag-1", 1, 2), ErrorCodes::ItemsNone);
  ASSERT_TRUE(Answered("InventoryService/Remove"));
  EXPECT_EQ(items->Find("o1")->Quantity(), 7);  // the reply's count
  ASSERT_EQ(syncErrors.size(), 1u);

  // Slots 0 and 2 are both taken and the swap is valid locally, so InventoryInvalidSlot can come
  // only from the server's refusal.
  server.AddFault("InventoryService/Swap", testing::Fault::Refuse(ErrorCodes::InventoryInvalidSlot));
  ASSERT_EQ(system->Swap("bag-1", 0, 2), ErrorCodes::ItemsNone);
  ASSERT_TRUE(Answered("InventoryService/Swap"));
  ASSERT_EQ(syncErrors.size(), 2u);
  EXPECT_EQ(syncErrors.back(), ErrorCodes::InventoryInvalidSlot);
}

// The sword's recipe takes the ore from 5 to 3 and the wood from 1 to 0, and its level goes from 0
// to 1. These checks stand before the wait because ImproveItem makes the changes without waiting
// for the server.
TEST_F(ItemSystemTest, ImproveConsumesMaterialsAndLevelsUp) {
  std::optional<bool> answer;
  ASSERT_EQ(system->ImproveItem("s1", inventories->Find("bag-1"), [&](bool ok) { answer = ok; }), ErrorCodes::ItemsNone);
  EXPECT_EQ(items->Find("o1")->Quantity(), 3);
  EXPECT_EQ(items->Find("w1")->Quantity(), 0);
  EXPECT_EQ(At("bag-1", 2), "w1");  // a material at 0 stays where it is
  EXPECT_EQ(items->Find("s1")->Data->level, 1);
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(*answer);
  const Json sent = Sent("ItemService/ImproveItem");
  // This call's keys are "Id" and "Time", with capitals, whereas the inventory calls send "time".
  EXPECT_EQ(sent["Id"], "s1");
  EXPECT_EQ(sent["Time"], std::to_string(NOW));

  // Too few materials now; materials that are not craftable refuse.
  EXPECT_EQ(system->ImproveItem("s1", inventories->Find("bag-1"), nullptr), ErrorCodes::ItemsCraftingInsufficientItems);
  // The ore's own template lists "None" as its material, so it is refused before any quantity is
  // compared.
  EXPECT_EQ(system->ImproveItem("o1", inventories->Find("bag-1"), nullptr), ErrorCodes::ItemsInvalidOperation);

  // A refusal answers false, then posts the sync error.
  items->Find("w1")->SetQuantity(1);
  // With the wood back at 1 and 3 ore left, the local checks pass and the refusal has to come from
  // the server.
  server.AddFault("ItemService/ImproveItem", testing::Fault::Refuse(ErrorCodes::ItemsInvalidOperation));
  answer.reset();
  // The callback itself checks that no sync error has been posted yet, which pins the order of the
  // two steps; checking after the wait could not show it.
  ASSERT_EQ(system->ImproveItem("s1", inventories->Find("bag-1"), [&](bool ok) {
    answer = ok;
    EXPECT_TRUE(syncErrors.empty());
  }), ErrorCodes::ItemsNone);
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  EXPECT_EQ(syncErrors, std::vector<int32_t>{ErrorCodes::ItemsInvalidOperation});
}

TEST_F(ItemSystemTest, CraftTakesCurrencyAndMaterialsAndStoresTheNewItem) {
  std::optional<bool> answer;
  const size_t before = dynamicModel->GetItemCount();
  // There is enough gold, so the refusal comes from the material check. The item count is compared
  // afterwards to show that no instance was made for the failed attempt.
  ASSERT_EQ(system->CraftItem("sword", inventories->Find("hands-1"), [&](bool ok) { answer = ok; }, 1),
            ErrorCodes::ItemsSourceItemNotFound);  // the hands hold no materials
  EXPECT_EQ(dynamicModel->GetItemCount(), before);

  // The bag holds a sword: crafting the template crafts that one.
  items->Find("s1")->SetQuantity(1);
  // Takes the sword out of the dynamic model, the warehouse and its slot, then updates the
  // server's bag. With no sword left in the bag, CraftItem finds no instance of the template and
  // has to make a new one.
  dynamicModel->RemoveItem("s1");
  items->Unregister("s1");
  inventories->Find("bag-1")->Data->RemoveSlot(0);
  meta.PutInventory(*dynamicModel->GetInventory("bag-1"));
  ASSERT_EQ(system->CraftItem("sword", inventories->Find("bag-1"), [&](bool ok) { answer = ok; }, 1),
            ErrorCodes::ItemsNone);
  // 100 gold less the cost of 30, taken before the reply arrives.
  EXPECT_EQ(profile->resources["gold"].Value(), 70);
  EXPECT_EQ(items->Find("o1")->Quantity(), 3);
  EXPECT_FALSE(inventories->Find("bag-1")->Contains("w1"));  // consumed to exactly 0: out of its slot
  // The used-up wood leaves the bag but stays registered in the warehouse, unlike a stack taken
  // away by Remove.
  EXPECT_NE(items->Find("w1"), nullptr);
  const auto crafted = inventories->Find("bag-1")->GetitemByTemplate("sword");
  ASSERT_NE(crafted, nullptr);
  EXPECT_EQ(crafted->Quantity(), 1);
  EXPECT_NE(dynamicModel->GetItem(crafted->Id()), nullptr);
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(*answer);
  const Json sent = Sent("Item/Craft");
  EXPECT_EQ(sent["item"], "sword");
  EXPECT_EQ(sent["dynamic_id"], crafted->Id());
  EXPECT_EQ(sent["craft_inventory"], "bag-1");
  EXPECT_EQ(sent["quantity"], 1);  // a number, unlike the other calls' texts
  EXPECT_EQ(sent["Time"], std::to_string(NOW));
  EXPECT_TRUE(syncErrors.empty());
}

// Each row spoils one condition of a craft that would otherwise succeed, or picks a template that
// cannot be crafted, and names the code expected. Gold, ore and the item count are compared to
// show that nothing was taken or made.
TEST_F(ItemSystemTest, ARefusedCraftLeavesNoItemAndTakesNothing) {
  struct Row {
    const char* what;
    std::function<void(ItemSystemTest&)> prepare;
    const char* templateId;
    int32_t code;
  };
  // The first row also sets the ore to 0. Getting the currency code and not the material code
  // proves that the currency is checked first.
  const std::vector<Row> rows = {
      {"too little currency, before any material is looked at",
       [](ItemSystemTest& t) {
         t.profile->resources["gold"].SetValue(10);
         t.items->Find("o1")->SetQuantity(0);
       },
       "sword", ErrorCodes::ItemsCraftingNotEnoughResources},
      {"too few materials", [](ItemSystemTest& t) { t.items->Find("o1")->SetQuantity(1); }, "sword",
       ErrorCodes::ItemsCraftingInsufficientItems},
      {"a material that is not there", [](ItemSystemTest& t) { t.inventories->Find("bag-1")->Data->RemoveSlot(2); },
       "sword", ErrorCodes::ItemsSourceItemNotFound},
      {"an uncraftable template", [](ItemSystemTest&) {}, "ore", ErrorCodes::ItemsInvalidOperation},
      {"a negative material amount", [](ItemSystemTest&) {}, "bow", ErrorCodes::ItemsInvalidOperation},
  };
  for (const Row& row : rows) {
    // Puts back what an earlier row's prepare may have changed: the gold, the ore quantity and the
    // wood's slot. A new row that alters anything else needs its own reset here.
    profile->resources["gold"].SetValue(100);
    items->Find("o1")->SetQuantity(5);
    inventories->Find("bag-1")->Data->SetSlot(2, "w1");
    row.prepare(*this);
    // Read after prepare, so the comparison is with the row's own starting point, such as 10 gold
    // in the first row.
    const int32_t gold = profile->resources["gold"].Value();
    const int32_t ore = items->Find("o1")->Quantity();
    const size_t itemCount = dynamicModel->GetItemCount();
    EXPECT_EQ(system->CraftItem(row.templateId, inventories->Find("bag-1"), nullptr, 1), row.code) << row.what;
    EXPECT_EQ(dynamicModel->GetItemCount(), itemCount) << row.what;
    EXPECT_EQ(profile->resources["gold"].Value(), gold) << row.what;
    EXPECT_EQ(items->Find("o1")->Quantity(), ore) << row.what;
  }
  Step(3);
  EXPECT_EQ(server.RequestCount("Item/Craft"), 0u);
}

TEST_F(ItemSystemTest, ARefusedCraftCallPostsTheSyncErrorBeforeAnsweringFalse) {
  server.AddFault("Item/Craft", testing::Fault::Refuse(ErrorCodes::ItemsCraftingNotEnoughResources));
  std::optional<bool> answer;
  // Passes the sword itself, so the overload that takes an item is used and the existing instance
  // is crafted. The callback expects one sync error to be there already, the reverse of the order
  // in ImproveItem.
  ASSERT_EQ(system->CraftItem(items->Find("s1"), inventories->Find("bag-1"),
                              [&](bool ok) {
                                answer = ok;
                                EXPECT_EQ(syncErrors.size(), 1u);
                              },
                              1),
            ErrorCodes::ItemsNone);
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  EXPECT_EQ(syncErrors, std::vector<int32_t>{ErrorCodes::ItemsCraftingNotEnoughResources});
}

TEST_F(ItemSystemTest, ValidationsCompareWithTheLocalModels) {
  const auto bag = inventories->Find("bag-1");
  // The maps hold the full quantities in the bag, 5 ore and 1 wood, not the recipe's 2 and 1. The
  // sword is at level 0, so 1 is the next level and 2 is refused; leaving the wood out of the map
  // is refused too.
  EXPECT_TRUE(system->ValidateImproveItem("s1", 1, {{"o1", 5}, {"w1", 1}}, bag));
  EXPECT_FALSE(system->ValidateImproveItem("s1", 2, {{"o1", 5}, {"w1", 1}}, bag));
  EXPECT_FALSE(system->ValidateImproveItem("s1", 1, {{"o1", 5}}, bag));
  // The gold must equal the present balance of 100, with the cost of 30 not taken off, so 90 fails
  // and the log names the currency.
  EXPECT_TRUE(system->ValidateCraftItem("sword", {{"o1", 5}, {"w1", 1}}, bag, 100, 0));
  EXPECT_FALSE(system->ValidateCraftItem("sword", {{"o1", 5}, {"w1", 1}}, bag, 90, 0));
  EXPECT_TRUE(log.Contains("resource amount not match -->gold"));
  // The bow has a template but no item in the bag, and the template is read from a held item, so
  // the check stops at the missing item.
  EXPECT_FALSE(system->ValidateCraftItem("bow", {}, bag, 100, 0));
  EXPECT_TRUE(log.Contains("null item bow"));
}

TEST_F(ItemSystemTest, NewItemsGetAFreshIdAndQuantityOne) {
  const auto made = system->CreateNewItem("sword");
  EXPECT_EQ(made->TemplateId(), "sword");
  EXPECT_EQ(made->Quantity(), 1);
  // rfind with position 0 can match only at the start of the text, so this tests that the id
  // begins with "ID".
  EXPECT_EQ(made->Id().rfind("ID", 0), 0u);
  // Storing is left to doCraftItem, which enters the item in the dynamic model and the warehouse
  // itself.
  EXPECT_EQ(items->Find(made->Id()), nullptr);  // stored nowhere yet
  EXPECT_EQ(dynamicModel->GetItem(made->Id()), nullptr);
}

}  // namespace
}  // namespace framework
