// Purchases against the stand-in device store and the reference server: what each store
// outcome and server answer gives the caller, the analytics, and whether the store still
// holds the purchase; purchases carried over to the next run; receipts the server refuses
// or has seen; purchases that would otherwise never end.
#include <gtest/gtest.h>

#include "framework/kernel/data/SessionEvents.h"
#include "framework/server/CallUserController.h"
#include "framework/server/purchases/PurchaseTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Time.h"
#include "platform/net/NetworkClock.h"
#include "platform/text/Culture.h"

namespace framework {
namespace {

using testing::Behaviour;
using testing::Fault;
using testing::COINS;
using testing::DeviceStore;
using testing::Json;
using testing::Purchases;

// What one real-money purchase came to.
struct Outcome {
  std::vector<int32_t> results;  // the ended form's call results, in order
  // Results are kept as a list, not as one value, so a callback that runs twice shows up as a
  // second entry.
  bool ended() const { return !results.empty(); }
};

// One row: how the store and server behave, and what must follow. In result, 1 is accepted, 2 is a
// server refusal or a store failure, 0 is no usable reply and -1 is a purchase the store ended as
// cancelled.
struct InAppCase {
  const char* name;
  Behaviour store;
  std::optional<testing::Fault> serverFault;
  int32_t result;
  PURCHASE_RESULT last;
  std::vector<std::string> events;  // after the checkout and the store's start and try
  // True in the rows where the store sold but the server did not accept: the purchase has to stay
  // with the store so that it can be reported again.
  bool stillPending;
  int32_t coins;  // credited on the server
};

class PurchaseRealMoney : public Purchases {};

// The rows share one fixture, one server and one store, so each pass clears the events and faults
// first and empties the unconfirmed purchases last.
TEST_F(PurchaseRealMoney, StoreOutcomeAndServerAnswerGiveTheCallbackTheResultAndTheStoreItsConfirmation) {
  const std::vector<InAppCase> cases = {
      {"sold and accepted", Behaviour::Answer(), std::nullopt, 1, PURCHASE_RESULT::SUCCESS,
       {"design com.snake.coins1 InApps Client Success", "design coins_pack_1 Shop InApp",
        "business coins_pack_1 €1.99", "add coins 1000"},
       false, 1000},
      {"sold after frames and accepted", Behaviour::Late(3), std::nullopt, 1, PURCHASE_RESULT::SUCCESS,
       {"design com.snake.coins1 InApps Client Success", "design coins_pack_1 Shop InApp",
        "business coins_pack_1 €1.99", "add coins 1000"},
       false, 1000},
      {"sold and refused", Behaviour::Answer(), testing::Fault::Refuse(ErrorCodes::InAppNotFound), 2,
       PURCHASE_RESULT::ERROR, {"design com.snake.coins1 InApps Client Success"}, true, 0},
      {"sold and no reply", Behaviour::Answer(), testing::Fault::Junk(), 0, PURCHASE_RESULT::ERROR,
       {"design com.snake.coins1 InApps Client Success"}, true, 0},
      {"cancelled by the user", Behaviour::Refuse("UserCancelled"), std::nullopt, -1, PURCHASE_RESULT::CANCEL,
       {"error PURCHASE_CANCELED", "design com.snake.coins1 InApps Client Canceled"}, false, 0},
      {"payment declined", Behaviour::Refuse("PaymentDeclined"), std::nullopt, -1, PURCHASE_RESULT::CANCEL,
       {"error PURCHASE_CANCELED", "design com.snake.coins1 InApps Client Canceled"}, false, 0},
      {"store failure", Behaviour::Fail("Unknown"), std::nullopt, 2, PURCHASE_RESULT::ERROR,
       {"error Purchase failed", "design com.snake.coins1 InApps Client Failed"}, false, 0},
  };
  StartStore();
  for (const InAppCase& c : cases) {
    SCOPED_TRACE(c.name);
    Analytics().Clear();
    server.ClearFaults();
    // Coins add up over the rows, so the credit is checked as a difference: the second row goes
    // from 1000 to 2000 and still counts as 1000.
    const int32_t before = purchases.Resource("player-1", "coins");
    store->Script(COINS).Then(c.store);
    if (c.serverFault) server.AddFault("Buy/InApp", *c.serverFault);
    Outcome outcome;
    // Sampled inside the callback, because the inactivity check has to be back on by the time the
    // caller is told. It starts false, so a callback that never runs fails the row as well.
    bool checkOnInCallback = false;
    inApp.Purchase(Record("coins_pack_1"), "Shop", OnPurchaseEnds([&](CallInApp& call) {
                     outcome.results.push_back(call.result);
                     checkOnInCallback = !restart.isInactivityCheckDisabled();
                   }));
    // Purchase returns with the outcome still open in every row, even when the store is scripted
    // to answer without delay; the callback comes in a later step.
    EXPECT_EQ(inApp.LastPurchaseResult(), PURCHASE_RESULT::IN_PROCESS);
    EXPECT_TRUE(restart.isInactivityCheckDisabled());
    ASSERT_TRUE(StepUntil([&] { return outcome.ended(); }));
    // The minimized check comes back on a frame after the store's callback, so it can only be
    // tested after further steps. They also give a second callback the time to show itself.
    Step(2);
    EXPECT_EQ(outcome.results, std::vector<int32_t>{c.result});
    EXPECT_EQ(inApp.LastPurchaseResult(), c.last);
    EXPECT_TRUE(checkOnInCallback);
    // These three events open every row whatever the outcome, since they are recorded before the
    // store's answer is known; the row adds what comes after.
    std::vector<std::string> expected = {"checkout coins_pack_1", "design com.snake.coins1 InApps Client Start",
                                         "design com.snake.coins1 InApps Client Try tries=1"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(!store->PendingPurchases().empty(), c.stillPending);
    EXPECT_EQ(purchases.Resource("player-1", "coins") - before, c.coins);
    EXPECT_FALSE(restart.isMinimizedCheckDisabled);
    // A purchase left with the store belongs to the next run; this one starts clean.
    for (const auto& p : store->PendingPurchases()) store->ConfirmPendingPurchase(p);
    // The native system lists unconfirmed products on its own, beside the store's pending
    // purchases, so both lists are emptied before the next row buys the same product.
    for (const auto& sku : native.UnconfirmedPurchases()) native.ConfirmPurchase(sku);
  }
}

TEST_F(PurchaseRealMoney, TheReportSendsTheProductsPriceTheDevicesWayAndTheReceipt) {
  StartStore();
  // FormatQuantity reads the current culture at the moment it formats, so the culture stays set
  // until the purchase has ended. It is shared by the process and is set back before the checks.
  platform::Culture::SetCurrent("de-DE");
  bool done = false;
  inApp.Purchase(Record("coins_pack_1"), "Shop", OnPurchase([&](PURCHASE_RESULT) { done = true; }));
  ASSERT_TRUE(StepUntil([&] { return done; }));
  platform::Culture::SetCurrent("");
  ASSERT_EQ(server.RequestCount("Buy/InApp"), 1u);
  const Json p = server.Requests().back().parameters;
  EXPECT_EQ(p["inApp"], "coins_pack_1");
  EXPECT_EQ(p["purchaseContext"], "Shop");
  EXPECT_EQ(p["quantity"], "1,99");
  EXPECT_TRUE(p["quantityFloat"].is_number());
  // The price is sent as a float, and 1.99 as a float differs from the double 1.99 by about 1e-8,
  // so an exact comparison would fail.
  EXPECT_NEAR(p["quantityFloat"].get<double>(), 1.99, 1e-5);
  EXPECT_EQ(p["quantityStrign"], "€1.99");
  EXPECT_EQ(p["currencyCode"], "EUR");
  EXPECT_EQ(p["packName"], "coins_pack_1");
  EXPECT_EQ(p["session"], session);
  std::vector<std::string> keys;
  for (const auto& [key, value] : p.items()) keys.push_back(key);
  // Keys are compared by their place in the object's own iteration order. A missing packName fails
  // the check too, because its place would then be the number of keys, which no key can exceed.
  auto receipt = std::find(keys.begin(), keys.end(), "receipt");
  ASSERT_NE(receipt, keys.end());
  EXPECT_GT(receipt - keys.begin(), std::find(keys.begin(), keys.end(), "packName") - keys.begin());
  EXPECT_EQ(inApp.LastPurchaseResult(), PURCHASE_RESULT::SUCCESS) << LogText();
}

TEST_F(PurchaseRealMoney, WithoutTheProductTableOrWhileTheStoreIsBusyThePurchaseEndsAtOnce) {
  // Before the store started: ended at once, nothing sent.
  std::vector<PURCHASE_RESULT> results;
  // The callback runs inside Purchase itself: the result is checked on the next line without a
  // single step.
  inApp.Purchase(Record("coins_pack_1"), "Shop", OnPurchase([&](PURCHASE_RESULT r) { results.push_back(r); }));
  EXPECT_EQ(results, std::vector<PURCHASE_RESULT>{PURCHASE_RESULT::ERROR});
  StartStore();
  // A store purchase of another caller (a sale) runs: this one fails at once.
  store->Script(COINS).Then(Behaviour::Never());
  // Going straight to the native system keeps the store busy while InAppSystem has no purchase of
  // its own. That is why the next purchase ends with result 2 instead of being dropped without a
  // callback.
  native.Purchase(COINS, nullptr);
  std::vector<int32_t> calls;
  inApp.Purchase(Record("coins_pack_2"), "Shop", OnPurchaseEnds([&](CallInApp& c) { calls.push_back(c.result); }));
  EXPECT_EQ(calls, std::vector<int32_t>{2});
  EXPECT_EQ(inApp.LastPurchaseResult(), PURCHASE_RESULT::ERROR);
  EXPECT_FALSE(restart.isInactivityCheckDisabled());
  // Neither attempt got a receipt from the store, so there was nothing to report to the server.
  EXPECT_EQ(server.RequestCount("Buy/InApp"), 0u);
}

TEST_F(PurchaseRealMoney, AStoreThatNeverAnswersEndsThePurchaseAsAnErrorAfterTheWaitLimit) {
  StartStore();
  store->Script(COINS).Then(Behaviour::Never());
  std::vector<PURCHASE_RESULT> results;
  inApp.Purchase(Record("coins_pack_1"), "Shop", OnPurchase([&](PURCHASE_RESULT r) { results.push_back(r); }));
  StepSeconds(3600);  // game time alone never gives up
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(restart.isInactivityCheckDisabled());
  // The wait limit is measured on the network clock, not in game time, so only this jump can end
  // the wait; the steps after it let the system notice.
  platform::net::NetworkClock::AdvanceForTests(NativeInAppSystem::PURCHASE_WAIT_LIMIT_SECONDS);
  Step(2);
  EXPECT_EQ(results, std::vector<PURCHASE_RESULT>{PURCHASE_RESULT::ERROR});
  EXPECT_FALSE(restart.isInactivityCheckDisabled());
  EXPECT_EQ(server.RequestCount("Buy/InApp"), 0u);

  // The next purchase is not dropped.
  inApp.Purchase(Record("coins_pack_2"), "Shop", OnPurchase([&](PURCHASE_RESULT r) { results.push_back(r); }));
  ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(results.back(), PURCHASE_RESULT::SUCCESS);
}

TEST_F(PurchaseRealMoney, ASecondPurchaseWhileOneRunsIsDroppedAndTheFirstStillEnds) {
  StartStore();
  // The delay keeps the first purchase running when the second is asked for in the same frame.
  store->Script(COINS).Then(Behaviour::Late(2));
  std::vector<std::string> calls;
  inApp.Purchase(Record("coins_pack_1"), "Shop", OnPurchase([&](PURCHASE_RESULT) { calls.push_back("first"); }));
  inApp.Purchase(Record("coins_pack_2"), "Shop", OnPurchase([&](PURCHASE_RESULT) { calls.push_back("second"); }));
  ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
  // A second purchase that had been queued instead of dropped would start in these frames. Dropped
  // means its caller hears nothing at all, not even an error.
  Step(5);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_EQ(store->PurchaseRequests(), 1);
}

// Never stuck: a report nobody answers still ends, as a failure, with the check on again.
TEST_F(PurchaseRealMoney, AReportBlockedOnAnInvalidSessionOrDroppedByTheEngineEndsAsAnError) {
  StartStore();
  // The pass that stops the call engine comes last, so the blocked pass still has a running one.
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped" : "blocked");
    if (drop) server.AddFault("Buy/InApp", testing::Fault::Delay(2));
    else server.AddFault("Buy/InApp", testing::Fault::Refuse(ErrorCodes::ResultSessionAnotherDevice));
    std::vector<int32_t> results;
    inApp.Purchase(Record("coins_pack_1"), "Shop", OnPurchaseEnds([&](CallInApp& c) { results.push_back(c.result); }));
    if (drop) {
      // The engine is stopped only after the request has reached the server, while the delayed
      // reply is still outstanding, so a call already under way is dropped.
      ASSERT_TRUE(StepUntil([&] { return server.RequestCount("Buy/InApp") > 0; }));
      CallEngine().Stop();
    }
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results.size(), 1u);
    // Only success is ruled out, so the two ways of failing need not end with the same number.
    EXPECT_NE(results.front(), 1);
    EXPECT_EQ(inApp.LastPurchaseResult(), PURCHASE_RESULT::ERROR);
    EXPECT_FALSE(restart.isInactivityCheckDisabled());
    EXPECT_EQ(store->PendingPurchases().size(), 1u) << "paid, so kept for the next run";
    for (const auto& p : store->PendingPurchases()) store->ConfirmPendingPurchase(p);
    for (const auto& sku : native.UnconfirmedPurchases()) native.ConfirmPurchase(sku);
    // Without this, the next pass would find the earlier request in the count, its wait would end
    // at once, and the engine would be stopped before the new report had gone out.
    server.ClearRequests();
  }
}

TEST_F(PurchaseRealMoney, AForgedReceiptIsRefusedAndAReceiptSeenBeforeIsAcceptedWithoutASecondCredit) {
  StartStore();
  bool done = false;
  inApp.Purchase(Record("coins_pack_1"), "Shop", OnPurchase([&](PURCHASE_RESULT) { done = true; }));
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_EQ(purchases.Resource("player-1", "coins"), 1000);
  const Json sent = server.Requests().back().parameters;

  // Sends a bare report past InAppSystem and the store, so the product and the receipt can be
  // chosen freely. Both callbacks only mark the end; the result and error code tell which way it
  // went.
  auto report = [&](const std::string& inAppId, const std::string& receipt) {
    auto call = Calls().Create<CallInApp>();
    call->inApp(inAppId);
    call->Receipt(receipt);
    bool ended = false;
    call->Call([&](CallBase&) { ended = true; }, [&](CallBase&) { ended = true; });
    EXPECT_TRUE(StepUntil([&] { return ended; }));
    return std::make_pair(call->result, call->errorCode);
  };
  // The same receipt again, as after a crash before the store's confirmation.
  EXPECT_EQ(report("coins_pack_1", sent["receipt"]), std::make_pair(1, int32_t{ErrorCodes::None}));
  EXPECT_EQ(purchases.Resource("player-1", "coins"), 1000);
  // The receipt is itself JSON text. Only its transaction id is changed and the other fields are
  // kept, so it no longer matches what the store issued.
  Json forged = Json::parse(sent["receipt"].get<std::string>());
  forged["TransactionID"] = "another";
  EXPECT_EQ(report("coins_pack_1", forged.dump()), std::make_pair(2, int32_t{ErrorCodes::BadParameters}));
  EXPECT_EQ(report("coins_pack_3", sent["receipt"]), std::make_pair(2, int32_t{ErrorCodes::BadParameters}))
      << "a receipt of another product";
  EXPECT_EQ(report("coins_pack_1", "not a receipt"), std::make_pair(2, int32_t{ErrorCodes::BadParameters}));
  EXPECT_EQ(purchases.Resource("player-1", "coins"), 1000);
  // Five reports reached the server, the purchase's own and the four made here, yet they come to
  // one accepted transaction.
  EXPECT_EQ(purchases.AcceptedTransactions(), 1u);
}

class PurchaseDeviceStore : public Purchases {};

TEST_F(PurchaseDeviceStore, TriesInOneFrameCancelsBeforeInitializationAndAKeptTable) {
  // Asking before initialization is allowed: it answers false and leaves a line in the log.
  EXPECT_FALSE(native.HasPurchased(COINS));
  EXPECT_NE(LogText().find("Controller or products not initialized"), std::string::npos);
  StartStore();
  // Three tries of a product the store does not list, all in this frame.
  inAppSettings->_maxPurchaseTries = 3;
  Analytics().Clear();
  std::vector<PURCHASE_RESULT> results;
  // The frame number is taken before the call to show that all three tries and the final callback
  // happen inside Purchase, with no wait between tries.
  const uint64_t frame = platform::Time::FrameCount();
  native.Purchase("com.snake.unknown", [&](PURCHASE_RESULT r) { results.push_back(r); });
  EXPECT_EQ(platform::Time::FrameCount(), frame);
  EXPECT_EQ(results, std::vector<PURCHASE_RESULT>{PURCHASE_RESULT::ERROR});
  EXPECT_EQ(Events(), (std::vector<std::string>{"design com.snake.unknown InApps Client Start",
                                                "design com.snake.unknown InApps Client Try tries=1",
                                                "design com.snake.unknown InApps Client Try tries=2",
                                                "design com.snake.unknown InApps Client Try tries=3",
                                                "design com.snake.unknown InApps Client Failed"}));
  // The minimized check stays off in the callback's frame and is on one frame later.
  EXPECT_TRUE(restart.isMinimizedCheckDisabled);
  Step();
  EXPECT_FALSE(restart.isMinimizedCheckDisabled);
  // A purchase that is never answered, then answered later; a second one meanwhile is ignored.
  store->Script(COINS).Then(Behaviour::Never());
  results.clear();
  native.Purchase(COINS, [&](PURCHASE_RESULT r) { results.push_back(r); });
  // This callback records a value that nothing else here produces, so it would stand out in the
  // results if the ignored purchase were ever answered.
  native.Purchase(COINS, [&](PURCHASE_RESULT) { results.push_back(PURCHASE_RESULT::PURCHASING_UNAVAILABLE); });
  Step(5);
  EXPECT_TRUE(results.empty());
  // The store's approval arrives long after the request, and the waiting purchase still takes it
  // and ends as a success.
  EXPECT_TRUE(store->Approve(COINS));
  Step(2);
  EXPECT_EQ(results, std::vector<PURCHASE_RESULT>{PURCHASE_RESULT::SUCCESS});
  EXPECT_TRUE(native.HasPurchased(COINS)) << "unconfirmed, so the receipt stays";
  // Confirming is what ends the ownership of a consumable such as this: HasPurchased is true
  // before it and false after it.
  EXPECT_TRUE(native.ConfirmPurchase(COINS));
  EXPECT_FALSE(native.HasPurchased(COINS));
  // The store reporting its products again keeps the table's entries.
  const NativeInApp* before = &native.nativeInApps().at(COINS);
  native.OnInitialized(*store);
  EXPECT_EQ(&native.nativeInApps().at(COINS), before);
  EXPECT_EQ(native.nativeInApps().size(), 8u);
}

TEST_F(PurchaseDeviceStore, AFailedInitializationIsReportedAndAThreadedOneArrivesOnTheMainThread) {
  // The scripted failure serves one initialization, so the second StartStore below can succeed.
  // StartStore also checks that the callback of Initialize runs, even though the products could
  // not be loaded.
  store->initialization.Then(Behaviour::Fail("NoProductsAvailable"));
  StartStore();
  EXPECT_FALSE(native.areNativeInAppsLoaded());
  EXPECT_EQ(Events(), std::vector<std::string>{"error INAPP_SYSTEM_INIT_FAILED"});
  store->initializeFromThread = true;
  StartStore();
  // The store answers from its own thread, which may be later than the steps inside StartStore.
  // Joining makes sure the answer has been handed over, and the steps let the main thread take it
  // in.
  store->JoinThread();
  Step(2);
  EXPECT_TRUE(native.areNativeInAppsLoaded());
}

class PurchaseSoftCurrency : public Purchases {};

TEST_F(PurchaseSoftCurrency, ServerAnswerGivesTheCallbackTheResultAndTheAnalytics) {
  struct Case {
    const char* name;
    int32_t coins;
    std::optional<testing::Fault> fault;
    int32_t result;
    // Compared only when a reply was read; the -1 of the row without a reply just fills the field.
    int32_t errorCode;
    PURCHASE_RESULT last;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"accepted", 600, std::nullopt, 1, ErrorCodes::None, PURCHASE_RESULT::SUCCESS,
       {"design lives_refill Shop InGame", "sub coins 500", "add lives 3"}},
      {"too few coins", 100, std::nullopt, 2, ErrorCodes::InGameInsufficientResources, PURCHASE_RESULT::ERROR, {}},
      {"no reply", 600, testing::Fault::Junk(), 0, -1, PURCHASE_RESULT::ERROR, {}},
  };
  auto record = staticData->GetInGame("lives_refill");
  ASSERT_TRUE(record);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Analytics().Clear();
    // The balance is set anew for each row. The refill costs 500 coins, so 600 is enough and 100
    // is refused.
    purchases.SetResource("player-1", "coins", c.coins);
    if (c.fault) server.AddFault("Buy/InGame", *c.fault);
    std::vector<std::pair<int32_t, int32_t>> calls;
    inGame->Purchase(record, "Shop", OnInGamePurchaseEnds([&](CallInGame& call) {
                       calls.emplace_back(call.result, call.errorCode);
                     }));
    // Asked for while the first is running, so it must be dropped; a pair of -9 would give away
    // that its callback ran.
    inGame->Purchase(record, "Shop", OnPurchase([&](PURCHASE_RESULT) { calls.emplace_back(-9, -9); }));
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    Step(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, c.result);
    if (c.result != 0) {
      EXPECT_EQ(calls[0].second, c.errorCode);
    }
    EXPECT_EQ(inGame->LastPurchaseResult(), c.last);
    // A purchase that fails here leaves no shop or resource event, so the analytics never count
    // coins that were not spent.
    EXPECT_EQ(Events(), c.events);
  }
}

// Two engine runs on one data folder.
class PurchaseRun : public Purchases {
 public:
  explicit PurchaseRun(const std::filesystem::path& folder) : Purchases(folder) {}
  // GoogleTest leaves TestBody pure virtual, so an empty one is needed to create the fixture by
  // hand inside a plain TEST. The using lines make the named members reachable from there.
  void TestBody() override {}
  using Purchases::Bus;
  using Purchases::CallEngine;
  using Purchases::Settings;
  using Purchases::server;
  using Purchases::Step;
  using Purchases::StepUntil;
};

TEST(PurchaseAcrossRuns, APurchaseWhoseReportFailedIsReportedAtTheNextStartConfirmedAndPostedOnce) {
  platform::testing::TempFolder folder;
  {
    // The inner block destroys the first run before the second is built, so nothing but the data
    // folder carries the purchase over.
    PurchaseRun first(folder.Path());
    // GoogleTest does not drive these objects, so SetUp has to be called by hand before anything
    // else.
    first.SetUp();
    first.StartStore();
    // With the server stopped, the store still sells but the report cannot be delivered, which
    // leaves a paid purchase unconfirmed.
    first.server.Stop();
    bool done = false;
    first.inApp.Purchase(first.Record("coins_pack_2"), "Shop", OnPurchase([&](PURCHASE_RESULT) { done = true; }));
    ASSERT_TRUE(first.StepUntil([&] { return done; }, 30));
    EXPECT_EQ(first.inApp.LastPurchaseResult(), PURCHASE_RESULT::ERROR);
    EXPECT_EQ(first.store->PendingPurchases().size(), 1u);
  }
  PurchaseRun second(folder.Path());
  second.SetUp();
  int posted = 0;
  struct Listener {
    int* posted;
    void On(const EventRestoredInAppPurchase& e) {
      ++*posted;
      EXPECT_EQ(e.inApp->id, "coins_pack_2");
      EXPECT_EQ(e.call->result, 1);
    }
  } listener{&posted};
  // Connected before the store starts, because the start itself hands the purchase back and may
  // lead to the event.
  const platform::Connection connection =
      second.Bus().ConnectToGlobalBus<EventRestoredInAppPurchase>(&listener, &Listener::On);
  second.StartStore();
  ASSERT_TRUE(second.StepUntil([&] { return posted > 0; }));
  // Ten more frames would bring out a second report or a second event for the same purchase.
  second.Step(10);
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(second.store->PendingPurchases().empty());
  EXPECT_EQ(second.purchases.Resource("player-1", "coins"), 3000);
}

// As the core scene starts things: the store hands purchases back before the login.
TEST(PurchaseAcrossRuns, AGrantedButUnconfirmedPurchaseWaitsForTheLoginIsReportedUntilAcceptedAndCreditedOnce) {
  platform::testing::TempFolder folder;
  {
    PurchaseRun first(folder.Path());
    first.SetUp();
    first.StartStore();
    // The server grants, but the game dies before its answer: the store keeps the purchase.
    first.Settings()._requestTimeLimit = 0.25f;
    first.server.AddFault("Buy/InApp", Fault::Delay(1.0));
    bool done = false;
    first.inApp.Purchase(first.Record("coins_pack_2"), "Shop", OnPurchase([&](PURCHASE_RESULT) { done = true; }));
    // Both conditions are needed. The client gives up after 0.25 seconds and ends with an error,
    // while the server's delayed handling may grant the coins at another moment; leaving earlier
    // could end the run before the grant.
    ASSERT_TRUE(first.StepUntil([&] { return done && first.purchases.Resource("player-1", "coins") == 3000; }));
    EXPECT_EQ(first.inApp.LastPurchaseResult(), PURCHASE_RESULT::ERROR);
    EXPECT_EQ(first.server.RequestCount("Buy/InApp"), 1u) << "a purchase that may have arrived is not sent again";
    EXPECT_EQ(first.store->PendingPurchases().size(), 1u);
  }
  PurchaseRun second(folder.Path());
  second.SetUp();
  second.Settings().SetSession("");  // not logged in yet
  int posted = 0;
  struct Listener {
    int* posted;
    void On(const EventRestoredInAppPurchase&) { ++*posted; }
  } listener{&posted};
  const platform::Connection connection =
      second.Bus().ConnectToGlobalBus<EventRestoredInAppPurchase>(&listener, &Listener::On);
  second.StartStore();
  // The store has already handed the purchase back by now, so a report that did not wait for a
  // session would go out in these frames.
  second.Step(30);
  EXPECT_EQ(second.server.RequestCount("Buy/InApp"), 0u) << "reported only with a session";

  // A refused report leaves it with the store until the next login.
  second.server.AddFault("Buy/InApp", Fault::Refuse(ErrorCodes::UnexpectedException));
  second.Settings().SetSession(second.session);
  second.Bus().Notify(LoginOkEvent{});
  // The server counts the request on arrival, before the client has dealt with the refusal, so the
  // wait also looks at the call engine.
  ASSERT_TRUE(second.StepUntil([&] { return second.server.RequestCount("Buy/InApp") == 1 && second.CallEngine().IsLazy(); }));
  second.Step(10);
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(second.store->PendingPurchases().size(), 1u);

  // The user-loaded event sets off a report as the login event does. The refusal was used up by
  // the first one, so this report is accepted and confirmed.
  second.Bus().Notify(EventUserLoaded{});
  ASSERT_TRUE(second.StepUntil([&] { return posted > 0; }));
  // Another login after the acceptance must find nothing left to report.
  second.Bus().Notify(LoginOkEvent{});
  second.Step(10);
  EXPECT_EQ(posted, 1);
  // One refused report and one accepted one; the last login added none.
  EXPECT_EQ(second.server.RequestCount("Buy/InApp"), 2u);
  EXPECT_TRUE(second.store->PendingPurchases().empty());
  // The pack is worth 3000 coins, so a second credit in this run would show as 6000.
  EXPECT_EQ(second.purchases.Resource("player-1", "coins"), 3000) << "credited once";
}

}  // namespace
}  // namespace framework
