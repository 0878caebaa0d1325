// The express railway on the simulated wall clock: the season, the ladder, its rewards.
#include "game/meta/expressrailway/ExpressRailwaySystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/PlayerRecordService.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using Reward = ExpressRewardAsset::RewardType;

constexpr int64_t SECOND = platform::WallClock::TICKS_PER_SECOND;
constexpr int64_t MINUTE = 60 * SECOND;
constexpr int64_t HOUR = 60 * MINUTE;
constexpr int64_t DAY = 24 * HOUR;
// 2026-03-01T10:00:00Z
const int64_t TEN = platform::WallClock::UnixSecondsToTicks(1772359200);

// The view: writes down what it hears; shows coins over a few frames.
class RecordingView : public platform::Component, public IExpressRailwayListener {
 public:
  // One line per call, in the order heard, so a test can check the order as well as the values.
  std::vector<std::string> heard;
  std::string time;
  int coinShows = 0;
  void OnExpressProgressChanged(int level, float progress, int current, int req) override {
    heard.push_back("progress " + Line(level, progress, current, req));
  }
  void OnSeasonInfo(const ExpressRailwayElement& e) override { heard.push_back("season " + e.Visual); }
  void OnExpressLevelChanged(int level, const ExpressRailwayLevel& l) override {
    heard.push_back("level " + std::to_string(level) + " " + l.subtitle);
  }
  // Starts the reward's own show with this view as the listener, so a coin reward comes back
  // through ShowCoins.
  void OnExpressReward(const ExpressRewardAsset& reward) override {
    heard.push_back("reward");
    StartRoutine(reward.Controller().Give(&GetTransform(), this));
  }
  void OnExpressTimeLeft(std::string_view t) override { time = t; }
  void OnExpressProgressChangedInmediate(int level, float progress, int current, int req) override {
    heard.push_back("now " + Line(level, progress, current, req));
  }
  void OnShowLocked(int level) override { heard.push_back("locked " + std::to_string(level)); }
  void OnShowUnlocked() override { heard.push_back("unlocked"); }
  // Takes ten frames, so a test can look at the record in mid-flight after 2 steps and past the
  // landing after 20 more.
  platform::Routine ShowCoins(platform::Transform*, int) override {
    ++coinShows;
    for (int i = 0; i < 10; ++i) co_await platform::WaitNextFrame{};
  }

 private:
  // The fraction is cut to a whole percent, so 2 of 3 reads 66%. The count is not held to the
  // requirement: a step reached with 7 of 3 reads 1 100% 7/3.
  static std::string Line(int level, float progress, int current, int req) {
    return std::to_string(level) + " " + std::to_string(static_cast<int>(progress * 100)) + "% " +
           std::to_string(current) + "/" + std::to_string(req);
  }
};

class ExpressRailwayTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetWallClockTicks(TEN);
    Make("Shell").AddComponent<GameSystem>();
    Step();
  }
  // A railway of `steps` steps (each asking 3 items, rewarding `kind`) and four visuals.
  ExpressRailwaySystem& Railway(int steps = 4, Reward kind = Reward::PACK1) {
    auto reward = std::make_shared<ExpressRewardAsset>();
    reward->Type = kind;
    platform::SceneObject& o = Make("Railway");
    // Inactive until the ladder is filled in, as OnStart checks the content and shows the first
    // step; the view must be on the same object by then, or OnStart finds no listener.
    o.SetActive(false);
    view = &o.AddComponent<RecordingView>();
    ExpressRailwaySystem& r = o.AddComponent<ExpressRailwaySystem>();
    for (int i = 0; i < steps; ++i)
      r._levels.push_back({3, {"reward", reward}, "step " + std::to_string(i + 1)});
    for (const char* v : {"A", "B", "C", "D"}) r._elements.push_back({"", v});
    o.SetActive(true);
    // This one frame runs OnStart and the first Tick, so a test finds the time text already set.
    Step();
    return r;
  }
  PlayerRecordService& Records() { return Shell().RecordService(); }
  const ExpressRailwayData& Data() { return Record().ExpressRailway; }
  // Loads the record from storage into a new model, so it shows just what has been saved, while
  // Record() shows the one in memory.
  PlayerModel Stored() {
    PlayerModel saved;
    saved.Load();
    return saved;
  }

  RecordingView* view = nullptr;
};

TEST_F(ExpressRailwayTest, LockedUntilLevel19ThenTheFirstStartSetsTheSeasonEnd) {
  Record().CurrentLevel = 18;
  ExpressRailwaySystem& locked = Railway();
  EXPECT_THAT(view->heard, ElementsAre("locked 19"));
  EXPECT_FALSE(locked.IsActive());
  EXPECT_TRUE(locked.IsFrozen());
  locked.AddObjects(5);
  Step();
  EXPECT_EQ(Data().Progress, 0);
  EXPECT_EQ(Data().NextResetTicks, 0);
  // Destroyed first, so that it gives up its claim as the instance before the next railway is
  // made. A railway made while locked would not start by itself at level 19, as _started is set in
  // OnStart.
  engine.DestroyNow(locked.Owner());

  Record().CurrentLevel = 19;
  Railway();
  EXPECT_THAT(view->heard, ElementsAre("unlocked", "season A", "level 1 step 1", "now 1 0% 0/3"));
  EXPECT_NEAR(Stored().ExpressRailway.NextResetTicks, TEN + 3 * DAY, SECOND);
  EXPECT_FALSE(view->time.empty());
}

TEST_F(ExpressRailwayTest, TimeTexts) {
  // Picks times on either side of the changes of unit: the rest is dropped for days and hours but
  // rounded up for minutes, and a time already past reads like 0.
  struct Case {
    int64_t left;
    const char* text;
  } cases[] = {
      {2 * DAY + 5 * HOUR + 59 * MINUTE, "2d 5h"},
      {HOUR + 30 * SECOND, "1h 0m"},
      {59 * MINUTE + SECOND, "60m"},
      {30 * SECOND, "1m"},
      {0, "0m"},
      {-5 * SECOND, "0m"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpressRailwaySystem::FormatTimeLeft(c.left), c.text) << c.left;
}

TEST_F(ExpressRailwayTest, AStoredSeasonEndPastOneSeasonFromNowIsBroughtBackToIt) {
  struct Case {
    const char* name;
    int64_t storedEnd;  // from now
    int64_t expectEnd;
  } cases[] = {
      {"ten months ahead: the clock was set back", 300 * DAY, 3 * DAY},
      {"a whole season and an hour ahead", 3 * DAY + HOUR, 3 * DAY},
      {"within the season: kept", 2 * DAY, 2 * DAY},
  };
  Record().CurrentLevel = 19;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the railway is made, because only OnStart compares the stored end with a
    // whole season.
    Record().ExpressRailway.NextResetTicks = TEN + c.storedEnd;
    ExpressRailwaySystem& railway = Railway();
    EXPECT_NEAR(Stored().ExpressRailway.NextResetTicks, TEN + c.expectEnd, SECOND);
    engine.DestroyNow(railway.Owner());
  }
}

TEST_F(ExpressRailwayTest, TheSeasonEndResetsOnceAndTheNextSeasonCountsFromThen) {
  Record().CurrentLevel = 19;
  ExpressRailwaySystem& railway = Railway();
  railway.AddObjects(2);
  engine.AdvanceWallClock(3 * 24 * 3600.0);  // the end itself
  Step(2);
  EXPECT_EQ(Record().CurrentExpressRailwayCounter, 1);
  EXPECT_EQ(Data().Progress, 0);
  EXPECT_EQ(view->time, "2d 23h");  // a frame under three days

  // Away for 10 days: one reset, and the new season counts from the first tick.
  engine.AdvanceWallClock(10 * 24 * 3600.0);
  Step();
  const int64_t back = platform::WallClock::UtcNowTicks();
  // One more reset, though ten days hold three whole seasons.
  EXPECT_EQ(Record().CurrentExpressRailwayCounter, 2);
  EXPECT_EQ(Data().Level, 1);
  EXPECT_NEAR(Stored().ExpressRailway.NextResetTicks, back + 3 * DAY, SECOND);
  EXPECT_EQ(railway.GetCurrentElement().Visual, "C");

  // A clock set back: no reset.
  engine.AdvanceWallClock(-5 * 24 * 3600.0);
  // The stored end is now about 8 days off and stays so: the limit of one season is applied in
  // OnStart, not in Tick.
  Step(3);
  EXPECT_EQ(Record().CurrentExpressRailwayCounter, 2);
}

TEST_F(ExpressRailwayTest, TheSeasonVisualWrapsAroundTheCounter) {
  Record().CurrentLevel = 19;
  // 6 % 4 is 2, the third of the four visuals.
  Record().CurrentExpressRailwayCounter = 6;
  EXPECT_EQ(Railway().GetCurrentElement().Visual, "C");
}

TEST_F(ExpressRailwayTest, AReachedStepIsPaidAndMovedInOneSaveAndTheViewHearsItAfterTheShow) {
  Record().CurrentLevel = 19;
  Record().BoostersInventory[IGB_Boosters::COMPASS] = 0;
  Record().BoostersInventory[IGB_Boosters::REWIND] = 4;
  ExpressRailwaySystem& railway = Railway(4, Reward::PACK1);
  railway.AddObjects(2);
  view->heard.clear();
  // 2 and 5 make 7 where 3 are asked; the 4 above are dropped, so the next step starts from 0.
  railway.AddObjects(5);
  // Paid and moved at once, and saved: the stored record has both.
  const PlayerModel stored = Stored();
  EXPECT_EQ(stored.ExpressRailway.Level, 2);
  EXPECT_EQ(stored.ExpressRailway.Progress, 0);
  EXPECT_EQ(stored.BoostersInventory.at(IGB_Boosters::COMPASS), 1);
  EXPECT_EQ(stored.BoostersInventory.at(IGB_Boosters::REWIND), 5);
  // No frame has run since, so the next step is in the record but not yet told to the view.
  EXPECT_THAT(view->heard, ElementsAre("progress 1 100% 7/3", "reward"));
  Step(3);
  EXPECT_THAT(view->heard, ElementsAre("progress 1 100% 7/3", "reward", "level 2 step 2", "now 2 0% 0/3"));
  EXPECT_EQ(railway.RemainingObjects(), 3);

  // More items do not pay the step again.
  railway.AddObjects(1);
  Step(3);
  EXPECT_EQ(Record().BoostersInventory.at(IGB_Boosters::COMPASS), 1);

  // On the last step the ladder is finished: nothing counts, the clock still runs.
  Records().RecordForTests().ExpressRailway.Level = 4;
  railway.AddObjects(3);
  Step();
  EXPECT_EQ(Data().Progress, 1);
  EXPECT_TRUE(railway.IsFrozen());
  // Passes the season's end: the reset in Tick does not ask IsFrozen, so a finished ladder starts
  // again.
  engine.AdvanceWallClock(3 * 24 * 3600.0);
  Step();
  EXPECT_EQ(Data().Level, 1);
}

TEST_F(ExpressRailwayTest, RewardKinds) {
  Record().CurrentLevel = 19;
  // Hourglass at 10:00: 10:15; again at 10:05: from the running end.
  const int64_t ten = platform::WallClock::UtcNowTicks();
  // Grants straight from the controller, without a railway, so the ends can be checked to the
  // tick.
  auto& hourglass = ExpressRewardAsset::ControllerOf(Reward::HOURGLASS_INFINITE);
  hourglass.Grant(Records());
  EXPECT_EQ(Data().HourglassInfiniteEndTicks, ten + 15 * MINUTE);
  EXPECT_TRUE(Record().HourglassInfinite);
  engine.AdvanceWallClock(5 * 60.0);
  hourglass.Grant(Records());
  // 10:15 plus 15 minutes; counted from now it would be 10:20.
  EXPECT_EQ(Data().HourglassInfiniteEndTicks, ten + 30 * MINUTE);

  // Double coins whose end passed but were not cleared yet: counted from now.
  Records().RecordForTests().ExpressRailway.CoinsX2EndTicks = ten;
  Records().RecordForTests().CoinsX2Active = true;
  ExpressRewardAsset::ControllerOf(Reward::COINS_X2).Grant(Records());
  // It is 10:05, so 15 minutes from now is 10:20; counted from the old end it would be 10:15.
  EXPECT_EQ(Data().CoinsX2EndTicks, ten + 20 * MINUTE);

  struct Pack {
    Reward kind;
    IGB_Boosters a, b;
  } packs[] = {{Reward::PACK1, IGB_Boosters::COMPASS, IGB_Boosters::REWIND},
               {Reward::PACK2, IGB_Boosters::SPEED_BOOST, IGB_Boosters::FREEZE_TIME},
               {Reward::PACK3, IGB_Boosters::MAGNET, IGB_Boosters::SPEED_BOOST}};
  for (const Pack& p : packs) {
    // Cleared for each pack, because SPEED_BOOST is in both PACK2 and PACK3 and would otherwise
    // stand at 2.
    Records().RecordForTests().BoostersInventory[p.a] = 0;
    Records().RecordForTests().BoostersInventory[p.b] = 0;
    ExpressRewardAsset::ControllerOf(p.kind).Grant(Records());
    EXPECT_EQ(Record().BoostersInventory[p.a], 1);
    EXPECT_EQ(Record().BoostersInventory[p.b], 1);
  }

  // The buffs end with the railway's tick, and that is saved.
  ExpressRailwaySystem& railway = Railway();
  EXPECT_TRUE(Record().HourglassInfinite);
  // Double coins ended at 10:20 and the hourglass ends at 10:30; an end that is reached counts as
  // over.
  engine.AdvanceWallClock(25 * 60.0);  // 10:30
  Step();
  EXPECT_FALSE(Record().HourglassInfinite);
  // Checks the stored record, as the tick has to save when a buff ends; a cleared end is 0.
  EXPECT_EQ(Stored().ExpressRailway.HourglassInfiniteEndTicks, 0);
  EXPECT_FALSE(Stored().CoinsX2Active);
  (void)railway;
}

TEST_F(ExpressRailwayTest, CoinRewardsAreCreditedOnceEvenWhenTheRecordIsReloadedMidFlight) {
  Record().CurrentLevel = 19;
  for (Reward kind : {Reward::COINS, Reward::COINS_100}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const int before = Record().Coins;
    ExpressRailwaySystem& railway = Railway(4, kind);
    railway.AddObjects(3);
    // COINS pays 100 and COINS_100 pays 250.
    const int coins = kind == Reward::COINS ? 100 : 250;
    // Checked before a frame runs: the credit is saved within AddObjects and does not wait for the
    // flight.
    EXPECT_EQ(Stored().Coins, before + coins);
    Step(2);
    EXPECT_EQ(view->coinShows, 1);
    // The app goes mid-flight: the stored record already holds the coins and the move.
    const PlayerModel stored = Stored();
    EXPECT_EQ(stored.Coins, before + coins);
    EXPECT_EQ(stored.ExpressRailway.Level, 2);
    Step(20);  // the flight lands: nothing more
    EXPECT_EQ(Record().Coins, before + coins);
    EXPECT_EQ(view->heard.back(), "now 2 0% 0/3");
    engine.DestroyNow(railway.Owner());
    // Undoes the move, so that the second kind also starts on step 1 and ends on 2.
    Records().RecordForTests().ExpressRailway.Level = 1;
  }
}

TEST_F(ExpressRailwayTest, BadLaddersLogAndAnswerSafely) {
  Record().CurrentLevel = 19;
  // Past a ladder of 2 steps, so the start must bring it down to 2, which is the last step and
  // therefore frozen.
  Record().ExpressRailway.Level = 9;
  platform::testing::LogCapture log;
  ExpressRailwaySystem& railway = Railway(2);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "saved step 9"));
  EXPECT_EQ(Data().Level, 2);
  EXPECT_TRUE(railway.IsFrozen());
  engine.DestroyNow(railway.Owner());

  platform::SceneObject& o = Make("Empty");
  ExpressRailwaySystem& empty = o.AddComponent<ExpressRailwaySystem>();
  Step(2);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no steps"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no visuals"));
  EXPECT_EQ(empty.GetCurrentElement().Visual, "");
  EXPECT_TRUE(empty.IsFrozen());
  empty.AddObjects(3);
  // A ladder without steps asks for 1 item, and the 3 added above do not count.
  EXPECT_EQ(empty.RemainingObjects(), 1 - Data().Progress);
}

TEST_F(ExpressRailwayTest, AnExpressItemShowsTheSeasonsLookOrGoesWhileTheRailwayIsLocked) {
  auto item = [&] {
    platform::SceneObject& o = Make("Item");
    // Inactive until the looks are in place, because the item picks among them just once, in
    // OnStart.
    o.SetActive(false);
    platform::SceneObject& looks = Make("Looks", &o);
    for (const char* v : {"A", "B", "C"}) Make(v, &looks);
    o.AddComponent<ExpressRailwayCollectableVisual>()._visualsParent = &looks.GetTransform();
    o.SetActive(true);
    platform::Ref<platform::SceneObject> ref(&o);  // before the frame that may destroy it
    Step();
    return ref;
  };
  Record().CurrentLevel = 19;
  Record().CurrentExpressRailwayCounter = 1;
  Railway();
  platform::Ref<platform::SceneObject> shown = item();
  ASSERT_TRUE(shown);
  platform::Transform& looks = *shown->GetTransform().GetChild(0);
  EXPECT_FALSE(looks.GetChild(0)->Owner().ActiveSelf());
  EXPECT_TRUE(looks.GetChild(1)->Owner().ActiveSelf());  // "B", the second season's
  EXPECT_FALSE(looks.GetChild(2)->Owner().ActiveSelf());

  // The railway still stands, but IsActive reads the level afresh, so the next item finds it
  // locked.
  Record().CurrentLevel = 18;
  platform::Ref<platform::SceneObject> gone = item();
  Step();
  EXPECT_FALSE(gone);
}

// The authored item against the shared season content both scenes read: each season shows
// exactly its own look.
TEST_F(ExpressRailwayTest, TheAuthoredItemHasALookForEverySeasonOfTheSharedContent) {
  Record().CurrentLevel = 19;
  platform::SceneObject& o = Make("Railway");
  o.SetActive(false);
  ExpressRailwaySystem& railway = o.AddComponent<ExpressRailwaySystem>();
  // Set while the object is inactive, as OnCreated copies the season into the system's own fields
  // once.
  railway._season = {"Settings/ExpressRailway", platform::Resources::Load<ExpressRailwaySeason>("Settings/ExpressRailway")};
  ASSERT_TRUE(railway._season);
  o.SetActive(true);
  Step();
  // The loop below counts to 4, so a season added to the content fails here until it is covered
  // too.
  ASSERT_EQ(railway.Elements().size(), 4u);
  EXPECT_EQ(railway._levels.size(), railway._season->_levels.size());
  for (int counter = 0; counter < 4; ++counter) {
    SCOPED_TRACE(counter);
    // The railway reads the counter on each call, so one railway serves all four seasons, but each
    // season needs a new item, as an item sets its look only at its start.
    Record().CurrentExpressRailwayCounter = counter;
    platform::SceneObject* item = platform::Instantiate("Collectables/ExpressRailwayItem");
    ASSERT_NE(item, nullptr);
    Step();
    const platform::Transform* looks = item->GetTransform().Find("View/Visuals");
    ASSERT_NE(looks, nullptr);
    // Gathers the active looks, so that none or two at once fails as well as a wrong one.
    std::vector<std::string> shown;
    for (int i = 0; i < looks->ChildCount(); ++i)
      if (looks->GetChild(i)->Owner().ActiveSelf()) shown.push_back(looks->GetChild(i)->Owner().Name());
    EXPECT_THAT(shown, ElementsAre(railway.GetCurrentElement().Visual));
    engine.DestroyNow(*item);
  }
}

}  // namespace
}  // namespace game
