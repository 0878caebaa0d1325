// Season periods on fixed server dates, the pre-season hour, and the reward choice by
// Elo, position and percentile over a scripted leaderboard.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/util/DateTimeExtensions.h"
#include "framework/meta/seasons/DISeasonsInstaller.h"
#include "framework/meta/seasons/SeasonSystem.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/ranking/IRankingController.h"
#include "platform/di/Container.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

// Unix seconds for a date, on the hour, so that the expected values below read as calendar dates.
int64_t At(int year, int month, int day, int hour = 0) {
  return DateTimeExtensions::ToTimestamp(DateTime::Make(year, month, day, hour));
}

// Leaderboards held as given; the season system only reads them.
class Rankings : public IRankingController {
 public:
  std::map<std::string, RankingModel> byId;
  // The pointer leads into the map entry. It stays valid when other boards are added, because
  // std::map does not move its nodes.
  const IRankingModel* GetRanking(const std::string& rankingId) const override {
    auto it = byId.find(rankingId);
    return it == byId.end() ? nullptr : &it->second;
  }
  bool IsRankingExpired(const std::string&) const override { return false; }
  void RefreshRanking(const std::string&, OnRefreshRanking, OnRefreshRanking) override {}
  void ReadRankingData(const platform::serial::Json&, platform::serial::ReadContext&) override {}
};

// Wires the real season system and registries to a settable clock and scripted rankings. Each test
// gets a fresh fixture, so seasons, rewards and boards do not carry over.
class SeasonsTest : public platform::testing::EngineTest {
 protected:
  SeasonsTest() {
    // Clock and rankings are bound before the system is resolved, because SeasonSystem keeps
    // whatever its TryResolve calls return. Bound too late, they could leave it with time 0 and no
    // rankings.
    container.Bind<ServerTimeController>().FromInstance(clock);
    container.Bind<IRankingController>().FromInstance(rankings);
    DISeasonsInstaller().InstallBindings(container);
    system = container.Resolve<SeasonSystem>();
    // The tests fill the concrete warehouses while the system searches through the interface, so
    // both must lead to the same object.
    seasons = container.Resolve<SeasonsWarehouse>();
    rewards = container.Resolve<SeasonRewardsWarehouse>();
  }

  void AddSeason(const std::string& id, const std::string& start, int32_t preSeason = 0,
                 std::vector<std::string> rankingNames = {"elo"}) {
    auto model = std::make_shared<SeasonStaticModel>();
    model->id = id;
    model->start = start;
    // Season "s" gets the prefix "s_", which decides the rewards it picks up when references are
    // resolved.
    model->prizes_prefix = id + "_";
    model->pre_season_duration = preSeason;
    model->ranking_names = std::move(rankingNames);
    auto season = container.Resolve<SeasonFactory>()->Create();
    // The template is filled in completely before this call, since the period is parsed from its
    // start text here.
    season->AssociateWith(model);
    // Key and template id are the same text, which GetFirstNotFinishedSeason needs for its lookup
    // by Id().
    seasons->Register(id, season);
  }
  // Leaving a rule's arguments at 0 switches that rule off, so each test reward normally carries
  // one rule.
  void AddReward(const std::string& id, int32_t percent, int32_t position, int32_t minElo = 0, int32_t maxElo = 0) {
    auto model = std::make_shared<SeasonRewardStaticModel>();
    model->id = id;
    model->percent = percent;
    model->position = position;
    model->min_elo = minElo;
    model->max_elo = maxElo;
    auto reward = container.Resolve<SeasonRewardFactory>()->Create();
    reward->AssociateWith(model);
    rewards->Register(id, reward);
  }
  // n players "p0" ... with falling scores.
  void Leaderboard(const std::string& id, int n) {
    // Creates the board on first use. A second call with the same id would add its rows below the
    // existing ones.
    RankingModel& ranking = rankings->byId[id];
    for (int i = 0; i < n; ++i) {
      RankingItemModel& row = ranking.ranking.emplace_back();
      row.id_user = "p" + std::to_string(i);
      // Steps of 10 points make scores easy to derive: p5 has 1950 and p49 has 1510.
      row.score = 2000.0 - 10 * i;
    }
  }
  std::string Chosen(const std::string& user, const std::string& ranking, const std::string& season) {
    const auto reward = system->SelectReward(user, ranking, season);
    return reward ? reward->Id() : "none";
  }

  platform::di::Container container;
  std::shared_ptr<ServerTimeController> clock = std::make_shared<ServerTimeController>();
  std::shared_ptr<Rankings> rankings = std::make_shared<Rankings>();
  std::shared_ptr<SeasonSystem> system;
  std::shared_ptr<SeasonsWarehouse> seasons;
  std::shared_ptr<SeasonRewardsWarehouse> rewards;
};

TEST_F(SeasonsTest, PeriodsFollowTheServerClocksDate) {
  struct Case {
    const char* name;
    int64_t now;
    const char* period;
    int64_t start, end;
  };
  // The first case traced: 12:00 on 10 February is 9.5 days or 820800 seconds after the 1st, the
  // duration is 28 days or 2419200, and 1598400 seconds remain.
  const Case cases[] = {
      {"month of 2024-02-10 ends on its last day", At(2024, 2, 10, 12), "MONTHLY", At(2024, 2, 1), At(2024, 2, 29)},
      {"December rolls the year", At(2024, 12, 15), "monthly", At(2024, 12, 1), At(2024, 12, 31)},
      {"a Sunday's week from the Monday before", At(2024, 2, 11, 23), "WEEKLY", At(2024, 2, 5), At(2024, 2, 12)},
      {"a Monday's week from itself", At(2024, 2, 12, 1), "weekly", At(2024, 2, 12), At(2024, 2, 19)},
      {"a day", At(2024, 2, 10, 12), "DAILY", At(2024, 2, 10), At(2024, 2, 11)},
      {"a name in mixed case reads as a day", At(2024, 2, 10, 12), "Monthly", At(2024, 2, 10), At(2024, 2, 11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the id "s", so the previous case's season has to go first.
    seasons->Clear();
    AddSeason("s", c.period);
    clock->SetReferenceTime(c.now);
    EXPECT_EQ(system->CalculateSecondsElapsed("s", true), c.now - c.start);
    EXPECT_EQ(system->CalculateDuration("s", true), c.end - c.start);
    EXPECT_EQ(system->CalculateSecondsRemaining("s"), c.end - c.now);
  }
  // The last day of a month is past the monthly end; a day and a week never are.
  seasons->Clear();
  AddSeason("m", "MONTHLY");
  AddSeason("d", "DAILY");
  // The month ended at 00:00 on this day, six hours earlier, while the day runs until the next
  // midnight.
  clock->SetReferenceTime(At(2024, 2, 29, 6));
  EXPECT_TRUE(system->HasFinished("m"));
  EXPECT_FALSE(system->HasFinished("d"));
  // "m" was registered first but has finished, so the search moves on to "d".
  EXPECT_EQ(system->GetFirstNotFinishedSeason()->Id(), "d");
  // An unknown season counts as not finished, and its duration is 0.
  EXPECT_FALSE(system->HasFinished("missing"));
  EXPECT_EQ(system->CalculateDuration("missing", true), 0);
}

TEST_F(SeasonsTest, APreSeasonHourOpensEachPeriod) {
  AddSeason("s", "DAILY", 3600);
  // Half an hour into the one-hour pre-season.
  clock->SetReferenceTime(At(2024, 2, 10) + 1800);
  EXPECT_TRUE(system->IsPreSeason("s"));
  // Elapsed time without the pre-season is 1800 - 3600 = -1800, and a negative value means not
  // started.
  EXPECT_FALSE(system->HasStarted("s"));
  EXPECT_EQ(system->CalculatePreSeasonDuration("s"), 3600);
  EXPECT_EQ(system->CalculatePreSeasonSecondsRemaining("s"), 1800);
  EXPECT_EQ(system->CalculateDuration("s", false), 86400 - 3600);
  // The duration of 82800 less the elapsed -1800 gives 84600, the full time left until midnight.
  EXPECT_EQ(system->CalculateSecondsRemaining("s"), 86400 - 1800);  // counted from the pre-season's end
  clock->SetReferenceTime(At(2024, 2, 10) + 7200);
  EXPECT_FALSE(system->IsPreSeason("s"));
  EXPECT_TRUE(system->HasStarted("s"));
  // 3600 - 7200 would be negative, so the result is held at 0.
  EXPECT_EQ(system->CalculatePreSeasonSecondsRemaining("s"), 0);
  EXPECT_EQ(system->CalculateSecondsElapsed("s", false), 3600);
}

TEST_F(SeasonsTest, RewardsAreChosenByEloPositionOrPercentileInTheirOrder) {
  AddSeason("s", "WEEKLY", 0, {"elo", "", "solo"});
  // Attached first but with no rule set, so it must be passed over and not chosen by default.
  AddReward("s_empty", 0, 0);
  AddReward("s_top10", 10, 0);
  AddReward("s_pos3", 0, 3);
  AddReward("s_elo", 0, 0, 1000, 1995);
  AddReward("other_pos1", 0, 1);  // another season's prefix
  // Has to follow the AddReward calls, because this step attaches the rewards registered so far.
  seasons->ResolveAllReferences();
  // Four of the five ids contain "s_"; "other_pos1" does not.
  EXPECT_EQ(seasons->Find("s")->RewardCount(), 4);
  Leaderboard("elo", 50);
  Leaderboard("solo", 1);

  // p0 also meets s_pos3, but s_top10 comes earlier in the list and wins.
  EXPECT_EQ(Chosen("p0", "elo", "s"), "s_top10");  // 0 %
  EXPECT_EQ(Chosen("p1", "elo", "s"), "s_top10");  // 1/49 ≈ 2 %
  EXPECT_EQ(Chosen("p4", "elo", "s"), "s_top10");  // 4/49 ≈ 8.2 %
  // Index 5 also fails s_pos3, which stops at index 2, so the band from 1000 up to 1995 is what
  // takes p5.
  EXPECT_EQ(Chosen("p5", "elo", "s"), "s_elo");    // 5/49 ≈ 10.2 %, sixth place: by its 1950 points
  EXPECT_EQ(Chosen("p49", "elo", "s"), "s_elo");   // 1510 points
  // A user without a row fails all three kinds of rule.
  EXPECT_EQ(Chosen("stranger", "elo", "s"), "none");
  // One player: no percentile, but the position holds.
  EXPECT_EQ(Chosen("p0", "solo", "s"), "s_pos3");
  // An unknown ranking and an unknown season both end in null before any reward is tried.
  EXPECT_EQ(Chosen("p0", "nowhere", "s"), "none");
  EXPECT_EQ(Chosen("p0", "elo", "missing"), "none");

  const auto chosen = system->SelectRewards("p0", "s");
  // Fixes the order as well: "elo" comes first and "solo" second, with no gap for the empty name.
  ASSERT_EQ(chosen.size(), 2u);  // the unnamed ranking is skipped
  EXPECT_EQ(chosen[0]->Id(), "s_top10");
  EXPECT_EQ(chosen[1]->Id(), "s_pos3");
  EXPECT_TRUE(system->SelectRewards("p0", "missing").empty());
}

TEST_F(SeasonsTest, SeasonTextsAndRewardListsReadSafely) {
  // Built without the container, as parsing and list access need only the template.
  auto season = std::make_shared<Season>();
  auto model = std::make_shared<SeasonStaticModel>();
  model->mode = "asynchronous";
  model->start = "monthly";
  model->ignore_week_days = {0, 6};
  season->AssociateWith(model);
  EXPECT_EQ(season->Mode(), ESeasonMode::Asynchronous);
  EXPECT_EQ(season->Period(), ESeasonPeriod::MONTHLY);
  EXPECT_TRUE(season->IsWeekDayIgnored(6));
  EXPECT_FALSE(season->IsWeekDayIgnored(3));
  EXPECT_EQ(season->GetRankingName(0), "");
  // A null reward must not be stored, as the selection loop dereferences each entry.
  season->AddReward(nullptr);
  EXPECT_EQ(season->RewardCount(), 0);
  SeasonReward reward;
  auto rewardModel = std::make_shared<SeasonRewardStaticModel>();
  rewardModel->resources = {"gold"};
  // One amount more than there are names: index 1 has no name and reads "none", yet its amount 7
  // is still returned.
  rewardModel->amounts = {5, 7};
  reward.AssociateWith(rewardModel);
  EXPECT_EQ(reward.GetResourceName(0), "gold");
  EXPECT_EQ(reward.GetResourceName(1), "none");
  EXPECT_EQ(reward.GetResourceAmount(1), 7);
  EXPECT_EQ(reward.GetItemName(0), "");
  EXPECT_EQ(reward.GetItemAmount(-1), 0);
}

}  // namespace
}  // namespace framework
