// Sales against the stand-in device store and the reference server: what each store
// outcome and server answer gives the caller, the error fields and the analytics; the
// registry built from the dynamic model with its "Assigned" events; refreshes that say
// no sale is left; incremental sales emptied.
#include <gtest/gtest.h>

#include "framework/server/purchases/PurchaseTestFixture.h"
#include "framework/server/sales/DISalesInstaller.h"
#include "framework/server/sales/ExampleSalesMenu.h"
#include "framework/kernel/collections/PoolSupport.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiComponents.h"
#include "framework/server/sales/SalesSystem.h"
#include "framework/server/sales/TaskInitNativeInApps.h"
#include "platform/system/Preferences.h"

namespace framework {
namespace {

using testing::Behaviour;
using testing::COINS;
using testing::Json;

// Record of one sale of the product coins_pack_1. Tests wrap it under the key "spring" to form the
// server's list of sales.
const char* SALE = R"({"id":"spring","in_app":"coins_pack_1","start_time":1,"end_time":2000000000})";

// Adds the sales bindings to the purchase fixture and keeps the sales service and its registry at
// hand.
class PurchaseSales : public testing::Purchases {
 public:
  PurchaseSales() {
    // Set in the constructor so that it is in place before the base SetUp runs.
    moreInstallers = [](platform::di::Container& c) { DISalesInstaller().InstallBindings(c); };
    // Each test gets its own preferences in memory, so a CURRENT_SALE stored by one test can't
    // hold back the "Assigned" event in another.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
  }
  void SetUp() override {
    testing::Purchases::SetUp();
    sales = Container().Resolve<SalesSystem>();
    registry = Container().Resolve<SalesWarehouse>();
    Container().Resolve<ISalesSystem>()->Initialize();
  }
  // The server's sales for the player, and a refresh that brings them.
  void ServeSales(const Json& records) {
    purchases.SetSales("player-1", records);
    bool done = false;
    // Both callbacks end the wait, so this helper doesn't tell a failed refresh from a good one;
    // tests check the registry or the events afterwards. A failed assertion here leaves only the
    // helper, not the test that called it.
    sales->Refresh([&] { done = true; }, [&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
  }
  std::shared_ptr<SalesSystem> sales;
  std::shared_ptr<SalesWarehouse> registry;
};

// Runs each combination of store outcome and server answer through the same fixture, one after
// another. Because the cases share the store, the server and the player, each one has to clean up
// before the next begins.
TEST_F(PurchaseSales, StoreOutcomeAndServerAnswerGiveOneCallbackTheErrorFieldsAndTheAnalytics) {
  struct Case {
    const char* name;
    Behaviour store;
    std::optional<testing::Fault> fault;
    bool success;
    SalesSystem::EError error;
    int32_t serverCode;
    std::vector<std::string> events;
    // True where the device sold the product but the server didn't accept the report: the purchase
    // must then stay pending in the store. A cancelled or failed sale leaves nothing pending, and
    // an accepted one has been confirmed.
    bool stillPending;
  };
  const std::vector<Case> cases = {
      {"sold and accepted", Behaviour::Answer(), std::nullopt, true, SalesSystem::EError::NONE, 0,
       {"business coins_pack_1 €1.99", "design spring Sales  Purchased", "add coins 1000"},
       false},
      {"cancelled", Behaviour::Refuse("UserCancelled"), std::nullopt, false, SalesSystem::EError::NATIVE_CANCELED, 0,
       {"design spring Sales Canceled"}, false},
      {"store failure", Behaviour::Fail("Unknown"), std::nullopt, false, SalesSystem::EError::NATIVE_ERROR, 0,
       {"error SALE_ERROR_NATIVE_ERROR"}, false},
      {"refused", Behaviour::Answer(), testing::Fault::Refuse(ErrorCodes::SaleNotFound), false,
       SalesSystem::EError::SERVER_ERROR, ErrorCodes::SaleNotFound, {"error SALE_ERROR_SERVER_ERROR"}, true},
      {"blocked on an invalid session", Behaviour::Answer(),
       testing::Fault::Refuse(ErrorCodes::ResultSessionAnotherDevice), false, SalesSystem::EError::SERVER_ERROR,
       ErrorCodes::ResultSessionAnotherDevice, {"error SALE_ERROR_SERVER_ERROR"}, true},
  };
  StartStore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sale is served afresh for each case, since the accepted purchase in the first case ends
    // it on the server.
    ServeSales(Json::parse(std::string(R"({"spring":)") + SALE + "}"));
    ASSERT_TRUE(registry->Find("spring"));
    // Cleared after the refresh, which can send an "Assigned" event that isn't among the expected
    // ones.
    Analytics().Clear();
    store->Script(COINS).Then(c.store);
    if (c.fault) server.AddFault("Sales/Purchase", *c.fault);
    std::vector<std::string> calls;
    sales->Purchase(
        "spring", [&](CallPurchaseSale& call) { calls.push_back("success " + std::to_string(call.result)); },
        [&] { calls.push_back("failure"); });
    // The store hasn't answered yet at this point, so the check must still be off.
    EXPECT_TRUE(restart.isInactivityCheckDisabled());
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    // Gives a second, unwanted callback time to arrive; the comparison with a list of exactly one
    // entry would then fail.
    Step(2);
    EXPECT_EQ(calls, std::vector<std::string>{c.success ? "success 1" : "failure"});
    EXPECT_EQ(sales->LastOperationError, c.error);
    // Purchase resets the code to 0, so it stays 0 when the device store fails and the server is
    // never asked.
    EXPECT_EQ(sales->LastServerErrorCode, c.serverCode);
    std::vector<std::string> events = Events();
    // The device store's own events are its test's.
    std::erase_if(events, [](const std::string& e) {
      return e.find("InApps Client") != std::string::npos || e == "error PURCHASE_CANCELED" ||
             e == "error Purchase failed";
    });
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(restart.isInactivityCheckDisabled());
    EXPECT_EQ(!store->PendingPurchases().empty(), c.stillPending);
    if (c.success) {
      EXPECT_FALSE(registry->Find("spring")) << "the server ended the sale";
      EXPECT_EQ(dynamicData->Sales().size(), 0u);
    }
    // Refused and blocked cases leave a purchase pending. It is settled in both the store and the
    // system in front of it, so the next case starts with nothing open.
    for (const auto& p : store->PendingPurchases()) store->ConfirmPendingPurchase(p);
    for (const auto& sku : native.UnconfirmedPurchases()) native.ConfirmPurchase(sku);
  }
  // Only the first of the five cases was accepted, so the coins of exactly one pack have been
  // granted.
  EXPECT_EQ(purchases.Resource("player-1", "coins"), 1000);
}

// Leaves out StartStore on purpose, because starting the store is the task's own work.
TEST_F(PurchaseSales, TheStartUpTaskStartsTheStoreThenEveryService) {
  auto& task = Make("Task").AddComponent<TaskInitNativeInApps>();
  Container().Inject(task);
  task.TryStart();
  // Checked without a step in between: the task completes within TryStart, while the loaded
  // products are only expected after two more steps.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.dontRunAgain);
  EXPECT_EQ(inApp.LastPurchaseResult(), PURCHASE_RESULT::SUCCESS);
  EXPECT_EQ(inGame->LastPurchaseResult(), PURCHASE_RESULT::SUCCESS);
  Step(2);
  EXPECT_TRUE(native.areNativeInAppsLoaded());
}

// Both failures must arrive before Purchase returns, so the counter is read without stepping the
// engine.
TEST_F(PurchaseSales, AnUnknownSaleOrABusyStoreFailsAtOnce) {
  StartStore();
  ServeSales(Json::parse(std::string(R"({"spring":)") + SALE + "}"));
  int failures = 0;
  // A null callback is allowed, since the system tests each one before calling it.
  sales->Purchase("autumn", nullptr, [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  // A store that never answers keeps the other product's purchase in process, which is the state
  // PurchaseInAppInDevice refuses to start in.
  store->Script("com.snake.coins2").Then(Behaviour::Never());
  native.Purchase("com.snake.coins2", nullptr);
  sales->Purchase("spring", nullptr, [&] { ++failures; });
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(sales->LastOperationError, SalesSystem::EError::NATIVE_ERROR);
  // The refusal comes before the inactivity check is turned off, so there is nothing to restore.
  EXPECT_FALSE(restart.isInactivityCheckDisabled());
}

TEST_F(PurchaseSales, EachNewSaleIsAnnouncedAndTheLastStaysCurrent) {
  // With "b" stored, sale a differs, is announced and replaces it; sale b then differs from "a",
  // so it is announced too and ends up stored.
  platform::Preferences::Current().SetString(SalesSystem::CURRENT_SALE, "b");
  ServeSales(Json{{"a", Json{{"id", "a"}, {"in_app", "coins_pack_1"}}}, {"b", Json{{"id", "b"}, {"in_app", "coins_pack_2"}}}});
  EXPECT_EQ(Events(), (std::vector<std::string>{"design a Sales Assigned", "design b Sales Assigned"}));
  EXPECT_EQ(platform::Preferences::Current().GetString(SalesSystem::CURRENT_SALE), "b");
  // Shows that the record's product id has been resolved to the product itself.
  EXPECT_EQ(registry->Find("a")->InApp()->id, "coins_pack_1");
  // No sale left: the model and the registry are emptied, and the refresh still succeeds.
  bool ok = false;
  purchases.SetSales("player-1", Json::object());
  // There is no failure callback: a failed refresh would leave ok false and the wait below would
  // fail the test.
  sales->Refresh([&] { ok = true; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return ok; }));
  EXPECT_TRUE(dynamicData->Sales().empty());
  EXPECT_FALSE(registry->All().begin() != registry->All().end());
}

// Puts one incremental sale in the model and the registry by hand, without telling the server. The
// server's reply therefore says none are left, and the call must empty both before its ok handler
// runs.
TEST_F(PurchaseSales, IncrementalSalesAreEmptiedWhenTheServerHasNoneLeft) {
  auto registryOfIncremental = Container().Resolve<IncrementalSalesWarehouse>();
  auto record = std::make_shared<IncrementalSaleDynamicModel>();
  record->id = "gems";
  dynamicData->SetIncrementalSale("gems", record);
  auto sale = std::make_shared<IncrementalSale>();
  sale->AssociateWith(record);
  registryOfIncremental->Register("gems", sale);
  auto call = Calls().Create<CallRefreshIncrementalSales>();
  bool ok = false;
  call->Call([&](CallBase&) { ok = true; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return ok; }));
  EXPECT_TRUE(call->noIncrementalSales);
  EXPECT_TRUE(dynamicData->IncrementalSales().empty());
  EXPECT_FALSE(registryOfIncremental->Find("gems"));
}

// Two sales fill two buttons. Showing the screen twice must not list them twice, but the end of a
// purchase appends both again, which makes four.
TEST_F(PurchaseSales, TheSampleScreenListsEachSaleOnceAndAgainAfterACompletedSale) {
  StartStore();
  // No product is called "nothing", so sale b has no product record and its purchase fails without
  // reaching the store.
  ServeSales(Json{{"a", Json{{"id", "a"}, {"in_app", "coins_pack_1"}}}, {"b", Json{{"id", "b"}, {"in_app", "nothing"}}}});
  auto& poolObject = Make("Pool");
  auto& pool = poolObject.AddComponent<SaleButtonPool>();
  // Four buttons are enough for the two listings of two sales this test expects.
  for (int i = 0; i < 4; ++i) {
    auto& buttonObject = Make("Button" + std::to_string(i));
    auto& button = buttonObject.AddComponent<SaleButton>();
    button.button = &buttonObject.AddComponent<platform::ui::Button>();
    Container().Inject(button);
    pool.Register(&button);
  }
  auto& screen = Make("Sales");
  screen.AddComponent<platform::ui::CanvasGroup>();
  auto& list = Make("List", &screen);
  auto& menu = screen.AddComponent<ExampleSalesMenu>();
  menu.pool = &pool;
  menu.container = &list.GetTransform();
  Container().Inject(menu);
  menu.Initialize();
  menu.SubscribeToEvents();
  auto ids = [&] {
    std::vector<std::string> out;
    for (const auto& b : menu.Buttons()) out.push_back(b->SaleId);
    return out;
  };
  menu.ShowInstantly();
  menu.ShowInstantly();
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(menu.Buttons().front()->Owner().GetTransform().Parent(), &list.GetTransform());
  // A tap on the sale without a product fails at once; the completion lists every sale again.
  menu.Buttons()[1]->OnClick();
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "a", "b"}));
  EXPECT_FALSE(menu.Buttons()[1]->button->Interactable());
}

// Uses the screen template from the assets instead of one built in code, so it also covers the
// links to the pool and the container stored in it.
TEST_F(PurchaseSales, TheAuthoredSampleScreenFillsItsListFromItsPool) {
  // The asset root and the component types are set up before the template is loaded and
  // instantiated.
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  platform::ui::RegisterUiComponents();
  RegisterSalesComponents();
  StartStore();
  ServeSales(Json{{"a", Json{{"id", "a"}, {"in_app", "coins_pack_1"}}}, {"b", Json{{"id", "b"}, {"in_app", "coins_pack_2"}}}});
  auto screenTemplate = platform::Resources::LoadTemplate("UI/Framework/ExampleSalesMenu");
  ASSERT_TRUE(screenTemplate);
  platform::SceneObject* screen = detail::InstantiateInjected(*screenTemplate, nullptr, &Container());
  ASSERT_TRUE(screen);
  auto* menu = screen->GetComponent<ExampleSalesMenu>();
  ASSERT_TRUE(menu && menu->pool && menu->container);
  menu->Initialize();
  menu->SubscribeToEvents();
  menu->ShowInstantly();
  ASSERT_EQ(menu->Buttons().size(), 2u);
  EXPECT_EQ(menu->Buttons()[0]->label->GetText(), "a");
  EXPECT_EQ(menu->Buttons()[1]->Owner().GetTransform().Parent(), menu->container.Get());
}

}  // namespace
}  // namespace framework
