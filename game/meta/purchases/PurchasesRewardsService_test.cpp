// Purchase rewards against a fixed clock: icons launched 0.2 s apart, each share credited
// when its icon lands (1.1 s after launch with the flier's default timings), the remainder
// and the save after the last launch, and nothing lost or credited twice.
#include "game/meta/purchases/PurchasesRewardsService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/bridge/PelloryGameData.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

constexpr float STEP = 0.05f;

class PurchasesRewardsTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    platform::Preferences::SetCurrent(prefs);
    Make("Shell").AddComponent<GameSystem>();
    mover = &Make("Mover").AddComponent<UIElementMover>();
    service = &Make("Rewards").AddComponent<PurchasesRewardsService>();
    Step(1, 0);
    start = Now();
  }
  void TearDown() override { PurchasesRewardsService::TargetLookup = nullptr; }

  double Now() const { return engine.GetTimeState().unscaledTime; }
  // Steps until `seconds` after the purchase.
  void At(double seconds) {
    while (Now() - start < seconds - 1e-6) Step(1, STEP);
  }
  PlayerModel& Record() { return GameSystem::Instance()->RecordService().RecordForTests(); }
  int SavedCoins() const {
    PlayerModel saved;
    saved.Load();
    return saved.Coins;
  }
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
  double start = 0;
  int landings = 0;
  int ends = 0;
};

TEST_F(PurchasesRewardsTest, CoinsLandShareByShareAndTheRemainderComesWithTheSave) {
  Give(Coins(1234));  // five icons of 246, 4 left over
  EXPECT_EQ(mover->PendingElements(), 1);  // the first leaves within the call
  At(0.85);
  EXPECT_EQ(mover->PendingElements(), 5);
  EXPECT_EQ(Record().Coins, 2000);
  EXPECT_EQ(ends, 0);

  At(1.05);  // 0.2 s after the last launch: remainder, end callback, save
  EXPECT_EQ(Record().Coins, 2004);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(landings, 0);
  EXPECT_EQ(SavedCoins(), 2004);

  At(1.15);
  EXPECT_EQ(Record().Coins, 2004 + 246);
  EXPECT_EQ(landings, 1);
  At(1.85);
  EXPECT_EQ(landings, 4);
  At(2.0);
  EXPECT_EQ(Record().Coins, 3234);
  EXPECT_EQ(landings, 5);
  // The last landings came after the save: they reach the store too.
  EXPECT_EQ(SavedCoins(), 3234);

  At(6);
  EXPECT_EQ(Record().Coins, 3234);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(mover->PendingElements(), 0);
}

TEST_F(PurchasesRewardsTest, AmountsSplitIntoAtMostFiveIcons) {
  struct Case {
    int amount, icons, remainder;
  } cases[] = {{5, 5, 0}, {4, 4, 0}, {7, 5, 2}, {1, 1, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    landings = ends = 0;
    start = Now();
    const int before = Record().Coins;
    Give(Coins(c.amount));
    At(0.2 * c.icons + 0.05);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Record().Coins, before + c.remainder);
    At(0.2 * c.icons + 1.2);
    EXPECT_EQ(landings, c.icons);
    EXPECT_EQ(Record().Coins, before + c.amount);
  }
}

TEST_F(PurchasesRewardsTest, APackStartsOneSequencePerRewardAndCreditsEachKind) {
  PelloryInAppStaticModel pack = Coins(100);
  pack.resource2 = "none";  // counted, skipped
  pack.amount2 = 50;
  pack.resource3 = "gems";  // flies, credits nothing
  pack.amount3 = 3;
  pack.boostersName = {"magnet", "compass", "rewind"};
  pack.boostersAmount = {2, 5, 0};
  pack.infiniteLivesHours = 24;
  pack.managers = {"", "remove_ads"};
  const int magnets = Record().BoostersInventory[IGB_Boosters::MAGNET];
  const int compasses = Record().BoostersInventory[IGB_Boosters::COMPASS];
  const int rewinds = Record().BoostersInventory[IGB_Boosters::REWIND];
  const int64_t purchasedAt = platform::WallClock::UtcNowTicks();
  Give(pack);
  // coins, gems, magnet, compass, infinite lives, no ads: one icon each in the first frame.
  EXPECT_EQ(mover->PendingElements(), 6);

  At(1.05);
  EXPECT_FALSE(Record().HasNoAds);  // only when its icon lands
  EXPECT_EQ(ends, 6);
  At(1.15);
  EXPECT_TRUE(Record().HasNoAds);
  At(2.5);
  EXPECT_EQ(landings, 5 + 3 + 2 + 5 + 5 + 1);
  EXPECT_EQ(Record().Coins, 2100);
  EXPECT_EQ(Record().BoostersInventory[IGB_Boosters::MAGNET], magnets + 2);
  EXPECT_EQ(Record().BoostersInventory[IGB_Boosters::COMPASS], compasses + 5);
  EXPECT_EQ(Record().BoostersInventory[IGB_Boosters::REWIND], rewinds);
  // No lives view in this scene: the record carries the 24 hours.
  EXPECT_NEAR(static_cast<double>(Record().InfiniteLivesEndTicks - purchasedAt) / platform::WallClock::TICKS_PER_SECOND,
              24 * 3600.0, 5.0);
  EXPECT_EQ(ends, 6);
}

TEST_F(PurchasesRewardsTest, IconsCutOffByTheirSceneAreCreditedOnce) {
  Give(Coins(1234));
  At(1.05);
  ASSERT_EQ(Record().Coins, 2004);
  engine.Destroy(mover->Owner());
  At(1.5);
  EXPECT_EQ(Record().Coins, 3234);
  EXPECT_EQ(SavedCoins(), 3234);

  // Where nothing can fly, each share is credited at its launch.
  start = Now();
  Give(Coins(10));
  EXPECT_EQ(Record().Coins, 3236);
  At(1.05);
  EXPECT_EQ(Record().Coins, 3244);
  EXPECT_EQ(SavedCoins(), 3244);
}

TEST_F(PurchasesRewardsTest, TargetIsTheRewardsOwnElseTheShopDefault) {
  platform::Transform& coins = Make("CoinsCounter").GetTransform();
  platform::Transform& shop = Make("Shop").GetTransform();
  std::map<std::string, platform::Transform*, std::less<>> targets{{"coins", &coins}};
  PurchasesRewardsService::TargetLookup = [&](std::string_view id) -> platform::Transform* {
    auto found = targets.find(id);
    return found == targets.end() ? nullptr : found->second;
  };
  EXPECT_EQ(PurchasesRewardsService::GetTargetTransform("magnet"), nullptr);
  targets["default_shop"] = &shop;
  EXPECT_EQ(PurchasesRewardsService::GetTargetTransform("coins"), &coins);
  EXPECT_EQ(PurchasesRewardsService::GetTargetTransform("magnet"), &shop);
}

}  // namespace
}  // namespace game
