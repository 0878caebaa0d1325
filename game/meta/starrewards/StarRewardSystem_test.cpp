// The daily star chests on the simulated wall clock.
#include "game/meta/starrewards/StarRewardSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/testing/GameTestFixture.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace game {
namespace {

constexpr int64_t SECOND = platform::WallClock::TICKS_PER_SECOND;
constexpr int64_t MINUTE = 60 * SECOND;
// 2026-03-01T00:00:00Z
const int64_t MIDNIGHT = platform::WallClock::UnixSecondsToTicks(1772323200);

// Stands in for the menu view: it keeps the rewards it is told of and holds their completion
// callbacks, so a test decides when, or whether, a show ends.
class RecordingChestView : public platform::Component, public IStarRewardListener {
 public:
  std::vector<StarReward> rewards;
  std::vector<std::function<void()>> pending;
  void OnStarProgressChanged(int, float p, int, int) override { progress = p; }
  void OnStarLevelChanged(int l, int r) override { level = l, required = r; }
  void OnStarReward(const StarReward& reward, std::function<void()> onComplete) override {
    rewards.push_back(reward);
    pending.push_back(std::move(onComplete));
  }
  // Starts outside the 0 to 1 range of real reports, so an unset value is recognisable.
  float progress = -1;
  int level = 0, required = 0;
};

class StarChestTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Noon, twelve hours from either midnight, so the steps of an ordinary test do not cross into
    // another day.
    engine.SetWallClockTicks(MIDNIGHT + 12 * 60 * MINUTE);
    Make("Shell").AddComponent<GameSystem>();
    Step();
  }
  StarRewardSystem& Chests() {
    platform::SceneObject& o = Make("Chests");
    // Kept inactive while the fields are filled, so the system starts with its rewards in place
    // and with the view already on its object.
    o.SetActive(false);
    view = &o.AddComponent<RecordingChestView>();
    StarRewardSystem& s = o.AddComponent<StarRewardSystem>();
    // A single amount makes any coin reward exactly 150, whatever the random draw.
    s._coinRewards = {150};
    auto magnet = std::make_shared<BoosterAsset>();
    magnet->Type = IGB_Boosters::MAGNET;
    magnet->UnlockLevel = 1;
    s._boosterRewards = {{"magnet", magnet}};
    o.SetActive(true);
    Step();
    return s;
  }
  // Loads a fresh model from the save, so a test sees what was written and not the live record.
  PlayerModel Stored() {
    PlayerModel saved;
    saved.Load();
    return saved;
  }
  const StarRewardData& Data() { return Record().StarRewards; }
  RecordingChestView* view = nullptr;
};

TEST_F(StarChestTest, RequirementsAndOneChestPerCall) {
  StarRewardSystem& s = Chests();
  EXPECT_EQ(s.RequiredStarsForLevel(1), 3);
  EXPECT_EQ(s.RequiredStarsForLevel(7), 9);
  EXPECT_EQ(view->required, 3);
  s.AddStars(2);
  EXPECT_EQ(s.RemainingStars(), 1);
  // 2 + 10 = 12 stars would cover several chests, yet one opens and the surplus is dropped: chest
  // 2 starts at 0 and asks for 4.
  s.AddStars(10);
  EXPECT_EQ(Data().Level, 2);
  EXPECT_EQ(Data().Progress, 0);
  ASSERT_EQ(view->rewards.size(), 1u);
  EXPECT_EQ(view->level, 2);
  EXPECT_EQ(view->required, 4);
}

TEST_F(StarChestTest, TheRewardIsInTheSavedRecordWithTheMoveEvenWhenTheShowNeverEnds) {
  StarRewardSystem& s = Chests();
  const int64_t livesBefore = Record().InfiniteLivesEndTicks;
  s.AddStars(3);  // chest 1: infinite lives
  ASSERT_EQ(view->rewards.size(), 1u);
  EXPECT_EQ(view->rewards[0].Type, StarRewardType::InfiniteLives);
  // Read before the completion callback runs, which shows that saving does not wait for the view.
  const PlayerModel stored = Stored();
  EXPECT_EQ(stored.StarRewards.Level, 2);
  EXPECT_GT(stored.InfiniteLivesEndTicks, livesBefore);
  EXPECT_FALSE(s.CompletedReward());
  view->pending[0]();
  EXPECT_TRUE(s.CompletedReward());

  // Chests 2 to 6: coins (exactly the amount, once) or a booster.
  for (int level = 2; level <= 6; ++level) {
    const int coins = Record().Coins;
    const int magnets = Record().BoostersInventory.at(IGB_Boosters::MAGNET);
    // Fills the chest exactly, so each pass of the loop opens one chest and moves up one level.
    s.AddStars(s.RemainingStars());
    const StarReward& r = view->rewards.back();
    ASSERT_NE(r.Type, StarRewardType::InfiniteLives) << level;
    // Comparing the saved totals with those before the call catches a reward that was missed,
    // granted twice or left out of the save.
    EXPECT_EQ(Stored().Coins, coins + (r.Type == StarRewardType::Coins ? 150 : 0));
    EXPECT_EQ(Stored().BoostersInventory.at(IGB_Boosters::MAGNET), magnets + (r.Type == StarRewardType::Booster ? 1 : 0));
  }
  // The loop ended by opening chest 6, so this one is level 7, a multiple of seven.
  s.AddStars(s.RemainingStars());  // chest 7
  EXPECT_EQ(view->rewards.back().Type, StarRewardType::InfiniteLives);
}

TEST_F(StarChestTest, RewardKindsByLevelAndSeededDraws) {
  StarRewardSystem& s = Chests();
  // GrantReward is called directly here, so the kinds are tested by level without moving the
  // stored chest.
  for (int level : {1, 7, 14, 21}) EXPECT_EQ(s.GrantReward(level).Type, StarRewardType::InfiniteLives) << level;
  auto draws = [&] {
    // Seeding on each call restarts the stream, so both runs see the same draws.
    platform::Random::Seed(42);
    std::vector<int> kinds;
    // Level 7 is left out because it gives lives; the eleven levels that remain each draw coins or
    // a booster.
    for (int level = 2; level <= 13; ++level)
      if (level != 7) kinds.push_back(static_cast<int>(s.GrantReward(level).Type));
    return kinds;
  };
  const std::vector<int> first = draws();
  EXPECT_EQ(draws(), first);  // the same seed, the same rewards
  // 0 is Coins and 1 is Booster: both kinds must turn up among the eleven draws.
  EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1}));

  // No booster unlocked at the player's level: a booster draw gives coins.
  s._boosterRewards[0].asset = [] {
    auto b = std::make_shared<BoosterAsset>();
    // Above the test player's level, so the candidate list stays empty and both outcomes of the
    // first draw end in coins.
    b->UnlockLevel = 50;
    return b;
  }();
  for (int level = 2; level <= 6; ++level) EXPECT_EQ(s.GrantReward(level).Type, StarRewardType::Coins);
  s._coinRewards.clear();
  // With no amounts configured the reward is worth 0 coins.
  EXPECT_EQ(s.GrantReward(2).Coins, 0);
}

TEST_F(StarChestTest, ResetsOnlyOnALaterUtcDay) {
  struct Case {
    int64_t last;  // LastResetTicks
    int64_t now;
    bool reset;
  } cases[] = {
      {MIDNIGHT - MINUTE, MIDNIGHT + MINUTE, true},                    // 23:59 yesterday, 00:01 today
      {MIDNIGHT, MIDNIGHT + 23 * 60 * MINUTE + 58 * MINUTE, false},    // 23:58 the same day
      {MIDNIGHT + 24 * 60 * MINUTE, MIDNIGHT + 60 * MINUTE, false},    // a clock set back a day
      {0, MIDNIGHT, true},                                             // never reset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now - c.last);
    // Set before the system is made, because its start is what compares the clock with the last
    // reset.
    engine.SetWallClockTicks(c.now);
    // Level 5 with 2 stars differs from a fresh chest in both values, so a kept record cannot be
    // mistaken for a reset one.
    Record().StarRewards = {5, 2, c.last};
    StarRewardSystem& s = Chests();
    EXPECT_EQ(Data().Level, c.reset ? 1 : 5);
    EXPECT_EQ(Data().Progress, c.reset ? 0 : 2);
    // Removes this case's system, so the next case starts its own as the single instance.
    engine.DestroyNow(s.Owner());
  }
}

TEST_F(StarChestTest, TheWidgetOpensForTheRewardAndHidesASmallBar) {
  platform::SceneObject& chest = Make("Chest");
  // Inactive until the references are set, so that closing at creation reaches the real images.
  chest.SetActive(false);
  platform::SceneObject& open = Make("Open", &chest);
  platform::SceneObject& closed = Make("Closed", &chest);
  platform::SceneObject& bar = Make("Bar", &chest);
  StarChestWidget& w = chest.AddComponent<StarChestWidget>();
  w._openImage = &open;
  w._closeImage = &closed;
  w._progressImage = &bar;
  chest.SetActive(true);
  EXPECT_FALSE(open.ActiveSelf());
  EXPECT_TRUE(closed.ActiveSelf());
  // The two values lie just below and at the 0.1 threshold.
  w.SetProgress(0.09f);
  EXPECT_FALSE(bar.ActiveSelf());
  w.SetProgress(0.1f);
  EXPECT_TRUE(bar.ActiveSelf());
  int finished = 0;
  w.OpenForReward([&] { ++finished; });
  EXPECT_TRUE(open.ActiveSelf());
  w.OnOpenAnimationFinished();
  // The first event used up the callback, so this one must not run it again.
  w.OnOpenAnimationFinished();
  EXPECT_EQ(finished, 1);
  w.OpenForReward([&] { ++finished; });
  // Closing drops the second callback, so the event that follows leaves the count at 1.
  w.Close();
  w.OnOpenAnimationFinished();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(closed.ActiveSelf());
}

// The menu's chest: a full chest opens through its animator's "Open" state, whose end event
// starts the reward's show; the chest closes when the show is over.
TEST_F(StarChestTest, TheMenusChestOpensThroughItsAnimationAndClosesAfterTheShow) {
  BootMenu();
  StarRewardSystem* chests = StarRewardSystem::Instance();
  ASSERT_NE(chests, nullptr);
  StarChestWidget* widget = engine.Find("Menu/Canvas/StarChest")->GetComponent<StarChestWidget>();
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(widget->_openImage->ActiveSelf());
  chests->AddStars(chests->RequiredStarsForLevel(1));  // chest 1: infinite lives
  EXPECT_TRUE(widget->_openImage->ActiveSelf());
  // The opening is still playing after 0.5 seconds and over by 0.8. Infinite lives have no icon
  // flight, so the chest closes as soon as the end event arrives.
  StepSeconds(0.5f);
  EXPECT_TRUE(widget->_openImage->ActiveSelf()) << "still opening";
  StepSeconds(0.3f);
  EXPECT_FALSE(widget->_openImage->ActiveSelf());
  EXPECT_TRUE(widget->_closeImage->ActiveSelf());
  EXPECT_EQ(Data().Level, 2);
}

}  // namespace
}  // namespace game
