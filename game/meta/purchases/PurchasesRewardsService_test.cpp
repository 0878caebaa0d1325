// Purchase rewards against a fixed clock: everything credited and saved before the first
// icon leaves, icons launched 0.2 s apart that land 1.1 s after launch (the flier's default
// timings), one end callback per reward 0.2 s after its last launch, and nothing lost or
// credited twice.
#include "game/meta/purchases/PurchasesRewardsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/bridge/PelloryGameData.h"
#include "game/gameplay/hud/RectTransformRegistry.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/system/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// Four steps make one launch interval of 0.2 s. The checks below mostly sit one step past the
// moment they wait for, such as 0.85 for the launch at 0.8, so rounding in the summed frame times
// can't flip them.
constexpr float STEP = 0.05f;

class PurchasesRewardsTest : public platform::testing::EngineTest {
 protected:
  // The memory preferences go in before the shell is made, so what it loads and saves stays in
  // this test's own store. The single step of zero length gives the new components a frame without
  // moving the clock, and only then is the zero of the timeline taken.
  void SetUp() override {
    platform::Preferences::SetCurrent(prefs);
    Make("Shell").AddComponent<GameSystem>();
    mover = &Make("Mover").AddComponent<UIElementMover>();
    service = &Make("Rewards").AddComponent<PurchasesRewardsService>();
    Step(1, 0);
    start = Now();
  }

  double Now() const { return engine.GetTimeState().unscaledTime; }
  // Steps until `seconds` after the purchase.
  void At(double seconds) {
    while (Now() - start < seconds - 1e-6) Step(1, STEP);
  }
  PlayerModel& Record() { return GameSystem::Instance()->RecordService().RecordForTests(); }
  // Loads a second model from the preferences, so it shows what has reached storage, whatever the
  // live record holds in memory.
  int SavedCoins() const {
    PlayerModel saved;
    saved.Load();
    return saved.Coins;
  }
  // Counts on the fixture: `landings` goes up once per icon, `ends` once per reward. A test that
  // gives twice resets both itself.
  void Give(const framework::InAppStaticModel& pack) {
    service->GiveInAppRewards(pack, [this] { ++landings; }, [this] { ++ends; });
  }
  static PelloryInAppStaticModel Coins(int amount) {
    PelloryInAppStaticModel pack;
    pack.resource1 = "coins";
    pack.amount1 = amount;
    return pack;
  }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  UIElementMover* mover = nullptr;
  PurchasesRewardsService* service = nullptr;
  // The zero that At measures from. A test moves it to Now() to time another purchase, since the
  // engine clock runs on.
  double start = 0;
  int landings = 0;
  int ends = 0;
};

TEST_F(PurchasesRewardsTest, CoinsAreSavedBeforeTheFirstIconLeavesAndTheIconsKeepTheirRhythm) {
  Give(Coins(1234));  // five icons
  EXPECT_EQ(Record().Coins, 3234);
  EXPECT_EQ(SavedCoins(), 3234);
  EXPECT_EQ(mover->PendingElements(), 1);  // the first leaves within the call
  At(0.85);
  // Launches fall at 0, 0.2, 0.4, 0.6 and 0.8 s, and the first icon lands only at 1.1 s, so all
  // five are in the air here.
  EXPECT_EQ(mover->PendingElements(), 5);
  EXPECT_EQ(ends, 0);
  At(1.05);  // 0.2 s after the last launch
  EXPECT_EQ(ends, 1);
  // The end callback, due at 1.0 s, comes before the first landing at 1.1 s. It means the launches
  // are over, not that the icons have arrived.
  EXPECT_EQ(landings, 0);
  At(1.15);
  EXPECT_EQ(landings, 1);
  At(2.0);
  // The last icon leaves at 0.8 s and lands at 1.9 s.
  EXPECT_EQ(landings, 5);
  // Long after the last landing the coins are unchanged, which shows that landings credit nothing.
  At(6);
  EXPECT_EQ(Record().Coins, 3234);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(mover->PendingElements(), 0);
}

TEST_F(PurchasesRewardsTest, AmountsShowAsAtMostFiveIcons) {
  // One icon per unit up to five: 4 coins give 4 icons, 7 give 5. An amount of 0 gives no icon,
  // yet its sequence still ends once.
  struct Case {
    int amount, icons;
  } cases[] = {{5, 5}, {4, 4}, {7, 5}, {1, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    landings = ends = 0;
    start = Now();
    const int before = Record().Coins;
    Give(Coins(c.amount));
    EXPECT_EQ(Record().Coins, before + c.amount);
    // With n icons the last leaves at 0.2 * (n - 1) and the end follows 0.2 s later. For 4 icons
    // that is 0.8 s, checked at 0.85 s.
    At(0.2 * c.icons + 0.05);
    EXPECT_EQ(ends, 1);
    // The last landing is due at 0.2 * n + 0.9, so for 5 icons at 1.9 s, checked at 2.2 s.
    At(0.2 * c.icons + 1.2);
    EXPECT_EQ(landings, c.icons);
  }
}

TEST_F(PurchasesRewardsTest, APackCreditsEachKindAtOnceAndShowsOneSequencePerReward) {
  PelloryInAppStaticModel pack = Coins(100);
  pack.resource2 = "none";  // counted, skipped
  pack.amount2 = 50;
  pack.resource3 = "gems";  // flies, credits nothing
  pack.amount3 = 3;
  // Names and amounts pair up by index. The rewind's amount of 0 credits nothing and starts no
  // sequence, and the empty manager name below is passed over too.
  pack.boostersName = {"magnet", "compass", "rewind"};
  pack.boostersAmount = {2, 5, 0};
  pack.infiniteLivesHours = 24;
  pack.managers = {"", "remove_ads"};
  // The record already holds boosters before the purchase, so the counts are read first and the
  // checks are made on the difference.
  const int magnets = Record().BoostersInventory[IGB_Boosters::MAGNET];
  const int compasses = Record().BoostersInventory[IGB_Boosters::COMPASS];
  const int rewinds = Record().BoostersInventory[IGB_Boosters::REWIND];
  const int64_t purchasedAt = platform::WallClock::UtcNowTicks();
  Give(pack);
  // coins, gems, magnet, compass, infinite lives, no ads: one icon each in the first frame.
  EXPECT_EQ(mover->PendingElements(), 6);
  PlayerModel saved;
  saved.Load();
  // The same checks run on the live record and on a copy loaded from storage, in the frame of the
  // purchase, so a credit that was made but not saved would fail here.
  for (const PlayerModel* record : {&Record(), &saved}) {
    EXPECT_TRUE(record->HasNoAds);
    EXPECT_EQ(record->Coins, 2100);
    EXPECT_EQ(record->BoostersInventory.at(IGB_Boosters::MAGNET), magnets + 2);
    EXPECT_EQ(record->BoostersInventory.at(IGB_Boosters::COMPASS), compasses + 5);
    EXPECT_EQ(record->BoostersInventory.at(IGB_Boosters::REWIND), rewinds);
    // No lives view in this scene: the record carries the 24 hours.
    EXPECT_NEAR(static_cast<double>(record->InfiniteLivesEndTicks - purchasedAt) / platform::WallClock::TICKS_PER_SECOND,
                24 * 3600.0, 5.0);
    EXPECT_TRUE(record->GrantedPurchases.empty()) << "a grant outside a purchase has no transaction";
  }
  At(2.5);
  // In order: 100 coins as 5 icons, 3 gems, 2 magnets, 5 compasses, 24 hours as 5, and no ads as
  // 1, which makes 21. The skipped "none" and the zero rewind add neither icons nor ends.
  EXPECT_EQ(landings, 5 + 3 + 2 + 5 + 5 + 1);
  EXPECT_EQ(ends, 6);
}

TEST_F(PurchasesRewardsTest, OneTransactionIsCreditedOnceAndLaterGrantsFollowItsIcons) {
  int laterLandings = 0;
  int laterEnds = 0;
  service->GrantPurchase("t-1", Coins(10), [this] { ++landings; }, [this] { ++ends; });
  At(0.3);
  // At 0.3 s two icons have left and none has landed, so this grant can still attach its callbacks
  // to the running flight. It credits nothing: 2000 + 10 stays 2010.
  service->GrantPurchase("t-1", Coins(10), [&] { ++laterLandings; }, [&] { ++laterEnds; });
  EXPECT_EQ(Record().Coins, 2010);
  At(3);
  EXPECT_EQ(landings, 5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(laterLandings, 5) << "hooked before any icon landed";
  EXPECT_EQ(laterEnds, 1);
  EXPECT_EQ(Record().GrantedPurchases, std::vector<std::string>{"t-1"});

  // Known to the record, as after a restart: nothing more.
  service->GrantPurchase("t-1", Coins(10), nullptr, nullptr);
  EXPECT_EQ(Record().Coins, 2010);
  EXPECT_EQ(mover->PendingElements(), 0);
}

TEST_F(PurchasesRewardsTest, AMissingFlierOrAFlierGoneMidFlightLosesNothing) {
  Give(Coins(1234));
  At(0.5);
  // By 0.5 s three icons have left, at 0, 0.2 and 0.4 s. The other two come due with no flier in
  // the scene, and the sequence must still reach its one end.
  engine.Destroy(mover->Owner());
  At(3);
  EXPECT_EQ(Record().Coins, 3234);
  EXPECT_EQ(SavedCoins(), 3234);
  EXPECT_EQ(ends, 1);

  // Where nothing can fly, each icon's callback runs at its launch.
  start = Now();
  landings = ends = 0;
  Give(Coins(10));
  EXPECT_EQ(Record().Coins, 3244);
  // With no flight time the first landing callback runs inside Give itself. The others follow at
  // the launch rhythm, so all five are in by 0.8 s.
  EXPECT_EQ(landings, 1);
  At(1.05);
  EXPECT_EQ(landings, 5);
  EXPECT_EQ(ends, 1);
}

TEST_F(PurchasesRewardsTest, TargetIsTheRewardsOwnElseTheShopDefault) {
  EXPECT_EQ(PurchasesRewardsService::GetTargetTransform("coins"), nullptr) << "no registry in the scene";
  auto& coins = Make("CoinsCounter").AddComponent<platform::ui::RectTransform>();
  auto& shop = Make("Shop").AddComponent<platform::ui::RectTransform>();
  auto& registry = Make("Targets").AddComponent<RectTransformRegistry>();
  registry._rects.push_back({"coins", platform::Ref<platform::ui::RectTransform>(&coins)});
  // With neither an entry of its own nor "default_shop" in the registry, a reward has no target.
  EXPECT_EQ(PurchasesRewardsService::GetTargetTransform("magnet"), nullptr);
  registry._rects.push_back({"default_shop", platform::Ref<platform::ui::RectTransform>(&shop)});
  // The reward's own entry wins even though the default now exists.
  EXPECT_EQ(PurchasesRewardsService::GetTargetTransform("coins"), &coins);
  EXPECT_EQ(PurchasesRewardsService::GetTargetTransform("magnet"), &shop);
}

}  // namespace
}  // namespace game
