// The purchases module over the real purchase services, the stand-in store and the
// reference server: every outcome reaches exactly one emitter call, or none without an
// emitter; an unknown id buys nothing.
#include <gtest/gtest.h>

#include "framework/server/purchases/PurchaseTestFixture.h"
#include "framework/services/purchases/PurchaseSystem.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {
namespace {

using testing::Behaviour;
using testing::COINS;

// Each callback becomes one text of kind, outcome and id, so a single vector comparison checks
// which outcome came, for which product, in what order and how many times.
struct Emitted : IPurchasesEventsEmitter {
  void OnPurchaseInAppCancel(const InAppStaticModel& r) override { lines.push_back("inapp cancel " + r.id); }
  void OnPurchaseInAppError(const InAppStaticModel& r) override { lines.push_back("inapp error " + r.id); }
  void OnPurchaseInAppSuccess(const InAppStaticModel& r) override { lines.push_back("inapp success " + r.id); }
  void OnPurchaseInGameCancel(const InGameStaticModel& r) override { lines.push_back("ingame cancel " + r.id); }
  void OnPurchaseInGameError(const InGameStaticModel& r) override { lines.push_back("ingame error " + r.id); }
  void OnPurchaseInGameSuccess(const InGameStaticModel& r) override { lines.push_back("ingame success " + r.id); }
  std::vector<std::string> lines;
};

class PurchasesModuleTest : public testing::Purchases {
 protected:
  PurchasesModuleTest() {
    // The lambda is only stored here. It runs when the container is built, after all constructors,
    // so it reads withEmitter as a derived fixture left it.
    moreInstallers = [this](platform::di::Container& c) {
      if (withEmitter) c.Bind<IPurchasesEventsEmitter>().FromInstance(emitted);
      module.InstallBindings(c);
    };
  }
  IPurchasesSystem& Module() { return *Container().Resolve<IPurchasesSystem>(); }
  // The argument is the total since the last clear, not an increment: a second purchase in the
  // same test waits for 2. The extra steps after the wait give a surplus call time to arrive, so
  // the caller's comparison would catch it. Returns false when the count is not reached in time.
  bool Settle(size_t lines) {
    const bool done = StepUntil([&] { return emitted->lines.size() >= lines; }, 5);
    Step(5);
    return done;
  }

  bool withEmitter = true;
  // Made even when it is not bound, so a test without an emitter can still assert that nothing was
  // recorded.
  std::shared_ptr<Emitted> emitted = std::make_shared<Emitted>();
  PurchasesModuleInstaller& module = Make("Module").AddComponent<PurchasesModuleInstaller>();
};

TEST_F(PurchasesModuleTest, EachInAppOutcomeReachesOneEmitterCallAReportWithoutReplyAnError) {
  // Each row pairs the store's answer with an optional fault of the server's reply. Only a cancel
  // in the store counts as cancelled; a sale that the server refuses or answers with junk ends as
  // an error.
  struct Case {
    const char* name;
    Behaviour store;
    std::optional<testing::Fault> fault;
    const char* emitted;
  } cases[] = {
      {"sold and accepted", Behaviour::Answer(), std::nullopt, "inapp success coins_pack_1"},
      {"sold and refused", Behaviour::Answer(), testing::Fault::Refuse(ErrorCodes::InAppNotFound), "inapp error coins_pack_1"},
      {"sold, no reply (result 0)", Behaviour::Answer(), testing::Fault::Junk(), "inapp error coins_pack_1"},
      {"cancelled", Behaviour::Refuse("UserCancelled"), std::nullopt, "inapp cancel coins_pack_1"},
  };
  StartStore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settle(1) would return at once on the previous row's line if the list were not emptied, and
    // a leftover fault would spoil the next sale.
    emitted->lines.clear();
    server.ClearFaults();
    store->Script(COINS).Then(c.store);
    if (c.fault) server.AddFault("Buy/InApp", *c.fault);
    Module().PurchaseInApp("coins_pack_1");
    ASSERT_TRUE(Settle(1));
    EXPECT_EQ(emitted->lines, std::vector<std::string>{c.emitted});
    // A sale that the server did not accept can stay open in the store. All rows buy the same
    // product, so both lists are confirmed to keep one row's purchase out of the next.
    for (const auto& p : store->PendingPurchases()) store->ConfirmPendingPurchase(p);
    for (const auto& sku : native.UnconfirmedPurchases()) native.ConfirmPurchase(sku);
  }
}

TEST_F(PurchasesModuleTest, InGameOutcomesAndUnknownIds) {
  StartStore();
  // With 600 coins the refill can be paid; with the 100 set below it cannot, which gives one
  // success and one error for the same id.
  purchases.SetResource("player-1", "coins", 600);
  Module().PurchaseInGame("lives_refill");
  ASSERT_TRUE(Settle(1));
  purchases.SetResource("player-1", "coins", 100);
  Module().PurchaseInGame("lives_refill");
  ASSERT_TRUE(Settle(2));
  EXPECT_EQ(emitted->lines, (std::vector<std::string>{"ingame success lives_refill", "ingame error lives_refill"}));

  // Emptied so that the check for no requests below covers only the two unknown ids.
  server.ClearRequests();
  Module().PurchaseInApp("no_such_pack");
  Module().PurchaseInGame("no_such_refill");
  // No emitter call is expected, so there is nothing to wait for; a fixed number of steps gives a
  // wrong request or call the chance to show up.
  Step(10);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Tried to purchase inapp with non existent id no_such_pack"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Tried to purchase inGame with non existent id no_such_refill"));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(emitted->lines.size(), 2u);
}

class PurchasesModuleWithoutEmitterTest : public PurchasesModuleTest {
 protected:
  PurchasesModuleWithoutEmitterTest() { withEmitter = false; }  // the container is built in SetUp
};

TEST_F(PurchasesModuleWithoutEmitterTest, PurchasesStillRun) {
  StartStore();
  // The starting balance is not set by this test, so the pack's 1000 coins are checked as a
  // difference.
  const int32_t before = purchases.Resource("player-1", "coins");
  Module().PurchaseInApp("coins_pack_1");
  ASSERT_TRUE(StepUntil([&] { return purchases.Resource("player-1", "coins") != before; }, 5));
  EXPECT_EQ(purchases.Resource("player-1", "coins") - before, 1000);
  // The balance can change before the in-app service has its final result, so the result is waited
  // for separately.
  ASSERT_TRUE(StepUntil([&] { return inApp.LastPurchaseResult() == PURCHASE_RESULT::SUCCESS; }, 5));
  EXPECT_TRUE(emitted->lines.empty());
}

// A store that cannot sell ends the ended form with -2; no store here answers so, so the
// in-app service is scripted for it.
struct UnavailableInApps : IInAppSystem {
  std::shared_ptr<const InAppStaticModel> InApp() const override { return nullptr; }
  PURCHASE_RESULT LastPurchaseResult() const override { return PURCHASE_RESULT::PURCHASING_UNAVAILABLE; }
  // Does nothing on purpose: a module that used this overload would emit no line and the test
  // would fail.
  void Purchase(std::shared_ptr<const InAppStaticModel>, const std::string&, OnPurchase) override {}
  // Calls back before it returns, which is why the test can check the outcome without stepping an
  // engine.
  void Purchase(std::shared_ptr<const InAppStaticModel>, const std::string& context, OnPurchaseEnds ends) override {
    contexts.push_back(context);
    CallInApp call;
    call.result = -2;
    ends(call);
  }
  void Initialize() override {}
  std::vector<std::string> contexts;
};

TEST(PurchasesModuleUnavailable, AStoreThatCannotSellIsAnErrorToTheHost) {
  platform::di::Container container;
  auto model = std::make_shared<GameStaticModel<>>();
  // The model is filled from the game data asset so that coins_pack_1 is a known id; an unknown
  // one would be turned away before the in-app service is called.
  ASSERT_TRUE(platform::serial::PopulateText(*model, platform::serial::Json::parse(testing::ReadAsset("ServerData/gamedata-server.json"))["gameData"].dump()).ok());
  auto inApps = std::make_shared<UnavailableInApps>();
  auto emitted = std::make_shared<Emitted>();
  container.Bind<IGameStaticModel>().FromInstance(model);
  container.Bind<IInAppSystem>().FromInstance(inApps);
  container.Bind<IPurchasesEventsEmitter>().FromInstance(emitted);
  PurchasesDomainInstaller().InstallBindings(container);
  container.Resolve<IPurchasesSystem>()->PurchaseInApp("coins_pack_1");
  EXPECT_EQ(inApps->contexts, std::vector<std::string>{"Shop"});
  EXPECT_EQ(emitted->lines, std::vector<std::string>{"inapp error coins_pack_1"});
}

}  // namespace
}  // namespace framework
