// The purchase dispatcher against the reference server and the scripted device store:
// each store outcome and server answer reaches every shown screen as one operation, a
// paid pack is credited exactly once however many screens grant it (none included), and
// a game that dies at any moment of a purchase credits it once at its next start.
#include "game/meta/purchases/PurchasesSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/meta/purchases/PurchasesRewardsService.h"
#include "game/meta/purchases/PurchasesTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/system/Preferences.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

using framework::testing::Behaviour;
using framework::testing::Fault;
using testing::GameRun;
using testing::Screen;

using testing::PACK;
// These figures must agree with what the test catalogue holds for PACK and with what a new player
// record starts with.
constexpr int PACK_COINS = 1500;
constexpr int NEW_PLAYER_COINS = 2000;
constexpr int NEW_PLAYER_BOOSTERS = 3;
constexpr int PACK_SEQUENCES = 5;  // coins, magnet, compass, infinite lives, no ads
// One icon per unit, at most five per reward: 1500 coins show as 5, then 2 magnets, 3 compasses,
// 24 hours as 5 and no ads as 1, which makes 16.
constexpr int PACK_ICONS = 5 + 2 + 3 + 5 + 1;

class PurchasesDispatch : public GameRun {
 protected:
  // Memory preferences are made anew for each test, so each starts from a new player.
  PurchasesDispatch() : GameRun(std::make_shared<platform::MemoryPreferences>()) {}
  void SetUp() override {
    GameRun::SetUp();
    StartStore();
  }
  // Names the fixture as a run, so these tests read like the last one, which drives two separate
  // GameRun objects.
  GameRun& run = *this;
};

// Compares absolute values, so it holds only for a record that was new before the purchase. A
// second credit would show as 5000 coins instead of 3500.
void ExpectPackCreditedOnce(const PlayerModel& record, int64_t boughtAtTicks) {
  EXPECT_EQ(record.Coins, NEW_PLAYER_COINS + PACK_COINS);
  EXPECT_EQ(record.BoostersInventory.at(IGB_Boosters::MAGNET), NEW_PLAYER_BOOSTERS + 2);
  EXPECT_EQ(record.BoostersInventory.at(IGB_Boosters::COMPASS), NEW_PLAYER_BOOSTERS + 3);
  EXPECT_TRUE(record.HasNoAds);
  const int64_t day = 24 * 3600 * platform::WallClock::TICKS_PER_SECOND;
  // The day counts from the moment of the credit, which is at or after `boughtAtTicks` on the wall
  // clock. The minute of slack covers the time the test itself takes.
  EXPECT_GE(record.InfiniteLivesEndTicks, boughtAtTicks + day);
  EXPECT_LT(record.InfiniteLivesEndTicks, boughtAtTicks + day + 60 * platform::WallClock::TICKS_PER_SECOND);
  EXPECT_EQ(record.GrantedPurchases.size(), 1u);
}

TEST_F(PurchasesDispatch, APackIsCreditedOnceWithTwoGrantingScreensWithOneAndWithNone) {
  struct Case {
    const char* name;
    int grantingScreens;
    int quietScreens;
  };
  for (const Case c : {Case{"two screens grant", 2, 0}, Case{"one screen grants", 1, 1}, Case{"no screen", 0, 0}}) {
    SCOPED_TRACE(c.name);
    // Emptying the storage and loading again gives each case a new player with no granted
    // transactions, which the absolute figures above depend on.
    run.prefs->DeleteAll();
    ASSERT_TRUE(PlayerRecordService::Instance()->Load());
    const int64_t now = platform::WallClock::UtcNowTicks();
    // The dispatcher keeps the screens' addresses, so each screen is allocated on its own and
    // stays put when the vector grows.
    std::vector<std::unique_ptr<Screen>> screens;
    for (int i = 0; i < c.grantingScreens + c.quietScreens; ++i) {
      screens.push_back(std::make_unique<Screen>(i < c.grantingScreens));
      screens.back()->connection = run.dispatcher->AddInAppEventsListener(*screens.back());
    }
    // Registered last, so it hears the outcome after the other screens. It also gives the case
    // without screens someone to wait on.
    Screen waiter(false);  // hears the outcome, grants nothing
    waiter.connection = run.dispatcher->AddInAppEventsListener(waiter);
    run.store->Script(run.Record(PACK)->sku).Then(Behaviour::Answer());
    run.Buy(waiter);
    // Credited and saved as the outcome is told, before any icon lands.
    ExpectPackCreditedOnce(run.PlayerRecord(), now);
    // Storage is checked before Settle, while icons are still in flight, because a game that stops
    // here must already have the pack saved.
    ExpectPackCreditedOnce(run.Saved(), now);
    run.Settle();
    // The same check once everything has landed: neither the landings nor the second screen's
    // grant added anything.
    ExpectPackCreditedOnce(run.Saved(), now);
    for (const auto& screen : screens) {
      ASSERT_EQ(screen->heard.size(), 2u);
      EXPECT_EQ(screen->heard[0], "start no_ads_pack");
      EXPECT_EQ(screen->heard[1], "success 1 no_ads_pack");
      // Each granting screen sees all 16 landings and 5 ends, including the second one, whose
      // grant credited nothing and only followed the first one's icons.
      EXPECT_EQ(screen->landings, screen->grants ? PACK_ICONS : 0);
      EXPECT_EQ(screen->ends, screen->grants ? PACK_SEQUENCES : 0);
    }
    EXPECT_EQ(run.mover->PendingElements(), 0);
    EXPECT_TRUE(run.store->PendingPurchases().empty()) << "confirmed once granted";
  }
}

TEST_F(PurchasesDispatch, EveryStoreOutcomeAndServerAnswerReachesEachScreenAsOneOperation) {
  struct Case {
    const char* name;
    Behaviour store;
    std::optional<Fault> serverFault;
    std::string outcome;  // "" when none comes
  };
  const std::vector<Case> cases = {
      {"sold", Behaviour::Answer(), std::nullopt, "success 1 coins_pack_1"},
      {"sold late", Behaviour::Late(3), std::nullopt, "success 1 coins_pack_1"},
      {"cancelled", Behaviour::Refuse("UserCancelled"), std::nullopt, "cancel -1 coins_pack_1"},
      {"store failure", Behaviour::Fail("Unknown"), std::nullopt, "error 2 coins_pack_1"},
      {"refused by the server", Behaviour::Answer(), Fault::Refuse(framework::ErrorCodes::InAppNotFound),
       "error 2 coins_pack_1"},
      {"no reply", Behaviour::Answer(), Fault::Junk(), "unknown 0 coins_pack_1"},
  };
  // `first` grants on success and `second` does not, so a sale below is credited through a screen
  // and not through the dispatcher's fallback.
  Screen first;
  Screen second(false);
  first.connection = run.dispatcher->AddInAppEventsListener(first);
  second.connection = run.dispatcher->AddInAppEventsListener(second);
  // The inactive connection is a temporary and leaves the registration above in place. The exact
  // lists compared below would show a doubled entry if `first` were held twice.
  EXPECT_FALSE(run.dispatcher->AddInAppEventsListener(first).Active()) << "a second registration is ignored";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    first.heard.clear();
    second.heard.clear();
    // Faults stay on the server until cleared, so one case's refusal would otherwise carry over
    // into the next.
    run.server.ClearFaults();
    const int coins = run.PlayerRecord().Coins;
    run.store->Script(framework::testing::COINS).Then(c.store);
    if (c.serverFault) run.server.AddFault("Buy/InApp", *c.serverFault);
    run.Buy(second, "coins_pack_1");
    run.Settle();
    // Exactly two entries: the start and a single outcome. An extra or missing report fails the
    // comparison.
    const std::vector<std::string> expected = {"start coins_pack_1", c.outcome};
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected);
    // The difference is taken against the case's own starting coins, because the player is not
    // reset between cases.
    EXPECT_EQ(run.PlayerRecord().Coins - coins, c.outcome.starts_with("success") ? 1000 : 0);
    // Cases that the server refused or left unanswered can leave a sold purchase unconfirmed. What
    // remains is confirmed here, at the store and at the device layer, so the next case can buy
    // the same product.
    for (const auto& p : run.store->PendingPurchases()) run.store->ConfirmPendingPurchase(p);
    for (const auto& sku : run.native.UnconfirmedPurchases()) run.native.ConfirmPurchase(sku);
  }

  // An answer that never comes: the screens heard the start, and nothing waits on it.
  first.heard.clear();
  // The store holds this purchase open until Approve is called further down, so the test can look
  // at the time in between.
  run.store->Script(framework::testing::COINS).Then(Behaviour::Never());
  run.dispatcher->PurchaseInApp("coins_pack_1");
  run.Settle();
  EXPECT_EQ(first.heard, std::vector<std::string>{"start coins_pack_1"});
  // A second purchase meanwhile is dropped by the purchase service: its start only.
  run.dispatcher->PurchaseInApp("coins_pack_2");
  run.Settle();
  // The second start is heard because the dispatcher announces it before asking the service. No
  // outcome follows it.
  EXPECT_EQ(first.heard, (std::vector<std::string>{"start coins_pack_1", "start coins_pack_2"}));
  // The late answer still reaches them.
  ASSERT_TRUE(run.store->Approve(framework::testing::COINS));
  // The third entry is the first purchase's success. It carries coins_pack_1 although coins_pack_2
  // was asked for last, since each callback keeps the record it was made with.
  ASSERT_TRUE(run.StepUntil([&] { return first.heard.size() == 3; }));
  EXPECT_EQ(first.heard.back(), "success 1 coins_pack_1");
}

TEST_F(PurchasesDispatch, LoggedOutEveryScreenHearsOneCancelAndAnUnknownIdNothing) {
  Screen screen;
  screen.connection = run.dispatcher->AddInAppEventsListener(screen);
  {
    // The capture is kept to this block, so it covers only the unknown id.
    platform::testing::LogCapture log;
    run.dispatcher->PurchaseInApp("no_such_pack");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Tried to purchase inapp with non existent id no_such_pack"));
  }
  // Not even a start is heard, because the record lookup comes before the first announcement.
  EXPECT_TRUE(screen.heard.empty());

  // Without a user id the core no longer counts as logged in, and that is what IsAvailable asks.
  run.player->id_user.clear();
  EXPECT_FALSE(run.dispatcher->IsAvailable());
  run.dispatcher->PurchaseInApp("coins_pack_1");
  run.Settle();
  // The cancel comes with null for both the call and the record, because the request ends before
  // either exists.
  EXPECT_EQ(screen.heard, std::vector<std::string>{"cancel no call no record"});
  EXPECT_TRUE(run.store->PendingPurchases().empty()) << "the store was not asked";
}

TEST_F(PurchasesDispatch, AScreenThatGoesDuringTheDispatchIsNotToldAndOneAddedHearsTheNextPurchase) {
  Screen staying;
  Screen leaving;
  Screen late;
  staying.connection = run.dispatcher->AddInAppEventsListener(staying);
  leaving.connection = run.dispatcher->AddInAppEventsListener(leaving);
  // Runs inside the success dispatch. `staying` was added before `leaving`, so the removal happens
  // while `leaving` is still waiting for its turn.
  staying.onSuccess = [&] {
    leaving.connection.Dispose();
    // The handler runs again at the second purchase, so the check keeps `late` from being added
    // twice.
    if (!late.connection.Active()) late.connection = run.dispatcher->AddInAppEventsListener(late);
  };
  run.store->Script(framework::testing::COINS).Then(Behaviour::Answer());
  run.Buy(staying, "coins_pack_1");
  run.Settle();
  EXPECT_EQ(leaving.heard, std::vector<std::string>{"start coins_pack_1"});
  EXPECT_TRUE(late.heard.empty()) << "added during the dispatch: it hears the next purchase";
  EXPECT_EQ(run.PlayerRecord().Coins, NEW_PLAYER_COINS + 1000);

  staying.heard.clear();
  run.store->Script(framework::testing::COINS).Then(Behaviour::Answer());
  run.Buy(staying, "coins_pack_1");
  run.Settle();
  // `late` hears the second purchase from its start, so being added in the middle of a dispatch
  // cost it only the rest of that one.
  EXPECT_EQ(late.heard, (std::vector<std::string>{"start coins_pack_1", "success 1 coins_pack_1"}));
  EXPECT_EQ(run.PlayerRecord().Coins, NEW_PLAYER_COINS + 2000) << "a new transaction, a new credit";
}

// The moments of one purchase at which the game may die, and what the next start credits.
TEST(PurchaseAcrossGameRuns, AGameThatDiesAtAnyMomentOfAPurchaseCreditsItOnceAtItsNextStart) {
  // In the order they occur: after the request returns, as success is told but before the screen
  // grants, right after its grant, at the first landing, and after everything has settled.
  enum class Moment { Asked, Sold, Granted, Landing, Done };
  struct Case {
    const char* name;
    Moment moment;
    int credited;  // coins the pack left in the record after the next start
  };
  for (const Case c : {Case{"asked, not yet sold", Moment::Asked, 0},
                       Case{"sold and accepted, not yet granted", Moment::Sold, PACK_COINS},
                       Case{"granted, not yet confirmed with the store", Moment::Granted, PACK_COINS},
                       Case{"icons landing", Moment::Landing, PACK_COINS},
                       Case{"all done", Moment::Done, PACK_COINS}}) {
    SCOPED_TRACE(c.name);
    // Shared by both runs of a case: the store keeps its file of pending purchases in it, which
    // together with the preferences is all that passes from one run to the next.
    platform::testing::TempFolder folder;
    auto prefs = std::make_shared<platform::MemoryPreferences>();
    // What the first run leaves on storage at the moment it dies.
    platform::MemoryPreferences leftPrefs;
    // Empty means that no pending file existed at that moment, which is kept apart from a file
    // with no text.
    std::optional<std::string> leftPending;
    {
      GameRun first(prefs, folder.Path());
      first.SetUp();
      first.StartStore();
      // Dying is a snapshot, not a stop: the preferences and the pending file's text are copied,
      // and the first run then plays on to its end. Whatever it does afterwards is undone before
      // the second run starts.
      auto die = [&] {
        leftPrefs = *prefs;
        leftPending.reset();
        if (!std::filesystem::exists(first.PendingFile())) return;
        std::ifstream in(first.PendingFile());
        std::stringstream text;
        text << in.rdbuf();
        leftPending = text.str();
      };
      Screen screen;
      screen.connection = first.dispatcher->AddInAppEventsListener(screen);
      // `onSuccess` runs before the screen grants and `afterGrant` once it has, so the two
      // snapshots fall on either side of the credit.
      if (c.moment == Moment::Sold) screen.onSuccess = die;
      if (c.moment == Moment::Granted) screen.afterGrant = die;
      // Late, so that "asked" comes before the store sells.
      first.store->Script(first.Record(PACK)->sku).Then(Behaviour::Late(2));
      first.dispatcher->PurchaseInApp(PACK);
      if (c.moment == Moment::Asked) die();
      // In every case the first run gets its outcome, even when the snapshot was taken at the
      // request.
      ASSERT_TRUE(first.StepUntil([&] { return screen.Outcome(); }));
      if (c.moment == Moment::Landing) {
        ASSERT_TRUE(first.StepUntil([&] { return screen.landings > 0; }));
        die();
      }
      first.Settle();
      if (c.moment == Moment::Done) die();
      first.server.Stop();
    }
    *prefs = leftPrefs;
    // The file has to go back to the same moment as the preferences. Otherwise a confirmation made
    // after the snapshot would hide a purchase that the second run should still be handed.
    if (leftPending) {
      std::ofstream(folder.Path() / "store" / "pending.json") << *leftPending;
    } else {
      // The first run may have written the file after the snapshot, so it is removed. If there is
      // none, remove simply returns false.
      std::filesystem::remove(folder.Path() / "store" / "pending.json");
    }

    GameRun second(prefs, folder.Path());
    second.SetUp();
    second.StartStore();
    // An empty list means that what the store handed over again has been confirmed. For "asked" it
    // can be empty from the outset, and Settle gives anything still under way time to show.
    ASSERT_TRUE(second.StepUntil([&] { return second.store->PendingPurchases().empty(); }));
    second.Settle();
    // For "sold" the preferences hold 2000 coins and the restored purchase adds 1500. From
    // "granted" on they already hold 3500 together with the transaction, so a purchase handed over
    // again adds nothing. For "asked" the figure stays at 2000.
    EXPECT_EQ(second.PlayerRecord().Coins, NEW_PLAYER_COINS + c.credited);
    EXPECT_EQ(second.Saved().Coins, NEW_PLAYER_COINS + c.credited);
    EXPECT_EQ(second.PlayerRecord().HasNoAds, c.credited > 0);
    EXPECT_EQ(second.PlayerRecord().GrantedPurchases.size(), c.credited > 0 ? 1u : 0u);
    EXPECT_TRUE(second.store->PendingPurchases().empty());
  }
}

}  // namespace
}  // namespace game
