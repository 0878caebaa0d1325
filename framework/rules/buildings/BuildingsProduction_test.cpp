// Production: the formulas, both regimes with their worked tables, collection, removal,
// capacity and boosts.
#include <gtest/gtest.h>

#include <limits>

#include "framework/rules/buildings/BuildingsTestWorld.h"
#include "framework/server/ErrorCodes.h"

namespace framework::morvane::buildings {
namespace {

using namespace testworld;
using E = ErrorCodes;
using C = BuildingsController;

TEST(Production, FormulasGiveExactDoubles) {
  struct Row {
    int64_t last, boostStart;
    int32_t boostDuration;
    int64_t now;
    double expected;
  };
  // Production 10 an hour, factor 2.
  const Row boosted[] = {{0, 0, 3600, 3600, 10},    {0, 7200, 3600, 3600, 0},     {0, 0, 3600, 3601, 10},
                         {4000, 0, 3600, 10000, 0}, {0, 0, 3600, 1800, 5},        {1800, 0, 3600, 2160, 1},
                         {1800, 0, 3600, 10000, 5}, {3600, 0, 3600, 7200, 0}};
  for (const Row& r : boosted)
    EXPECT_EQ(C::CalculateBoostedProduction(10, r.last, r.boostStart, r.boostDuration, 2, r.now), r.expected)
        << r.last << " " << r.boostStart << " " << r.now;
  const Row regular[] = {{0, 0, 0, 3600, 10}, {0, 0, 0, 7200, 20}, {3600, 0, 0, 7200, 10}, {0, 0, 0, 0, 0},
                         {0, 0, 0, 360, 1}};
  for (const Row& r : regular) EXPECT_EQ(C::CalculateRegularProduction(10, r.last, r.now), r.expected) << r.now;
  // A window from 1800 to 3600.
  const Row total[] = {{0, 1800, 1800, 1800, 5},     {0, 1800, 1800, 3600, 15},    {0, 1800, 1800, 5400, 20},
                       {0, 1800, 1800, 7200, 25},    {1800, 1800, 1800, 3600, 10}, {1800, 1800, 1800, 7200, 20},
                       {3600, 1800, 1800, 7200, 10}};
  for (const Row& r : total)
    EXPECT_EQ(C::CalculateProduction(10, r.last, r.boostStart, r.boostDuration, 2, r.now), r.expected)
        << r.last << " " << r.now;
}

// A tavern standing at level 0 since clock 0, ten gold an hour into a storage of 20, no
// boost; a mine two lives an hour into 5, capped with the warehouse's lives.
struct Producing : ::testing::Test {
  World w;
  DataPointer tavern = Instance("t", "TAVERN", 0);
  DataPointer mine = Instance("m", "MINE", 0);
  void SetUp() override {
    w.tavern->boost_duration = 0;
    w.tavern->boost_factor = 1.0;
    w.mine->produce_when_full = false;
    w.engine.SetData({tavern, mine});
  }
  struct Step {
    int64_t clock;
    enum { Produce, Collect, SetWarehouse } call;
    int32_t result;  // the result, or the amount set
    int32_t stored, warehouse;
    int64_t last;
  };
  void Run(const DataPointer& data, bool combined, const std::string& resource, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      SCOPED_TRACE(::testing::Message() << "step " << i << " at " << s.clock);
      w.engine.UpdateTime(s.clock);
      if (s.call == Step::SetWarehouse) {
        w.Bank().Set(resource, s.result);
      } else if (s.call == Step::Produce) {
        EXPECT_EQ(combined ? w.engine.ProduceCombinedResources(data->id) : w.engine.ProduceResources(data->id),
                  s.result);
        EXPECT_EQ(w.Code(), E::BuildingsNone);
        EXPECT_EQ(w.engine.lastOperation->resources, (std::vector<std::string>{resource}));
        EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{std::max(0, s.result)}));  // units credited
      } else {
        EXPECT_EQ(w.engine.CollectResources(data->id), s.result);
        EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{s.result}));
      }
      EXPECT_EQ(data->storedResources, s.stored);
      EXPECT_EQ(w.Amount(resource), s.warehouse);
      EXPECT_EQ(data->lastProductionTime, s.last);
    }
  }
};

TEST_F(Producing, OwnStorageKeepsWhatDidNotFitAsTimeOwed) {
  w.Bank().Set("gold", 0);
  Run(tavern, false, "gold",
      {
          {0, Step::Produce, 0, 0, 0, 0},
          {1800, Step::Produce, 5, 5, 0, 1800},
          {1800, Step::Collect, 5, 0, 5, 1800},
          {3600, Step::Produce, 5, 5, 5, 3600},
          {3600, Step::Collect, 5, 0, 10, 3600},
          {18000, Step::Produce, 20, 20, 10, 10800},  // 40 due, 20 owed as 20 x 360 s
          {18000, Step::Collect, 20, 0, 30, 18000},   // it was full: the clock restarts
          {18360, Step::Produce, 1, 1, 30, 18360},
      });
}

TEST_F(Producing, AFractionOfAUnitStaysOwed) {
  w.tavern->resource_production[0] = 2;
  w.tavern->resource_storage[0] = 10;
  Run(tavern, false, "gold", {{2700, Step::Produce, 1, 1, 1000, 1800}, {3600, Step::Produce, 1, 2, 1000, 3600}});
  // Seven an hour: 515 s a unit; 3000 s give 5.83 units, 5 credited, 429 s owed.
  w.tavern->resource_production[0] = 7;
  w.tavern->resource_storage[0] = 100;
  Run(tavern, false, "gold", {{6600, Step::Produce, 5, 7, 1000, 6600 - 429}});
}

TEST_F(Producing, CombinedProductionCountsTheWarehouse) {
  w.Bank().Set("lives", 5);
  Run(mine, true, "lives",
      {
          {0, Step::Produce, 0, 0, 5, 0},
          {0, Step::Collect, 0, 0, 5, 0},     // 5 + 0 reaches 5: restart
          {1800, Step::Produce, 0, 0, 5, 0},  // no room: the clock stays
          {1800, Step::SetWarehouse, 0, 0, 0, 0},
          {1800, Step::Produce, 1, 1, 0, 1800},
          {1800, Step::Collect, 1, 0, 1, 1800},
          {3600, Step::Produce, 1, 1, 1, 3600},
          {3600, Step::Collect, 1, 0, 2, 3600},
          {18000, Step::Produce, 3, 3, 2, 9000},  // 8 due, room 3, 5 owed
          {18000, Step::Collect, 3, 0, 5, 18000},
          // More in the warehouse than the storage: a negative answer, nothing changed.
          {18000, Step::SetWarehouse, 9, 0, 9, 18000},
          {21600, Step::Produce, -4, 0, 9, 18000},
      });
}

TEST_F(Producing, RefusalsInCheckOrder) {
  {
    std::string id = "nope";
    tavern->templateId = "NOPE";
    w.tavern->produce_when_full = false;
    tavern->level = -1;
    w.tavern->resource_production[0] = 0;
    w.tavern->resource_storage = {};
    ExpectRefusalsInOrder(w,
                          [&] {
                            w.engine.ProduceResources(id);
                            return w.engine.lastOperation->success;
                          },
                          {
                              {E::BuildingsInvalidInstanceId, [&] { id = "t"; }},
                              {E::BuildingsInvalidTemplateId, [&] { tavern->templateId = "TAVERN"; }},
                              {E::BuildingsInvalidOperation, [&] { w.tavern->produce_when_full = true; }},
                              {E::BuildingStateInvalid, [&] { tavern->bIsBuilding = 1, tavern->level = 0; }},
                              {E::BuildingStateInvalid, [&] { tavern->bIsBuilding = 0; }},
                              {E::BuildingsNoProduction, [&] { w.tavern->resource_production[0] = 10; }},
                              {E::BuildingsInvalidDefinition, [&] { w.tavern->resource_storage = {20, 20, 20}; }},
                          });
  }
  {
    std::string id = "nope";
    mine->level = -1;
    mine->templateId = "NOPE";
    w.mine->resource_production = {};
    w.mine->produce_when_full = true;
    w.mine->resource_produced = {};
    ExpectRefusalsInOrder(w,
                          [&] {
                            w.engine.ProduceCombinedResources(id);
                            return w.engine.lastOperation->success;
                          },
                          {
                              {E::BuildingsInvalidInstanceId, [&] { id = "m"; }},
                              {E::BuildingStateInvalid, [&] { mine->level = 0; }},
                              {E::BuildingsInvalidTemplateId, [&] { mine->templateId = "MINE"; }},
                              {E::BuildingsNoProduction, [&] { w.mine->resource_production = {2}; }},
                              {E::BuildingsInvalidOperation, [&] { w.mine->produce_when_full = false; }},
                              {E::BuildingsInvalidDefinition, [&] { w.mine->resource_produced = {"lives"}; }},
                          });
  }
  {
    std::string id = "nope";
    tavern->templateId = "NOPE";
    const auto accepted = [&](auto call) {
      return [&, call] {
        call();
        return w.engine.lastOperation->success;
      };
    };
    const auto unknown = [&](std::vector<Refusal> more) {
      id = "nope";
      tavern->templateId = "NOPE";
      std::vector<Refusal> checks = {{E::BuildingsInvalidInstanceId, [&] { id = "t"; }},
                                     {E::BuildingsInvalidTemplateId, [&] { tavern->templateId = "TAVERN"; }}};
      checks.insert(checks.end(), more.begin(), more.end());
      return checks;
    };
    w.tavern->resource_storage = {};
    ExpectRefusalsInOrder(w, accepted([&] { w.engine.CollectResources(id); }),
                          unknown({{E::BuildingsInvalidDefinition, [&] { w.tavern->resource_storage = {20}; }}}));
    int32_t amount = -1;  // a negative removal would add units
    ExpectRefusalsInOrder(w, accepted([&] { w.engine.RemoveResources(id, amount); }),
                          unknown({{E::BuildingsInvalidOperation, [&] { amount = 1; }}}));
    w.tavern->resource_production = {0};
    ExpectRefusalsInOrder(w, accepted([&] { w.engine.UpdateLastProductionTime(id); }),
                          unknown({{E::BuildingsNoProduction, [&] { w.tavern->resource_production = {10}; }}}));
    ExpectRefusalsInOrder(w, accepted([&] { w.engine.UpdateBoostState(id); }), unknown({}));
    tavern->bIsBoosted = 1;
    w.tavern->boost_cost = {-5};  // a negative price would pay the player
    w.Bank().Set("gems", 4);
    ExpectRefusalsInOrder(w, accepted([&] { w.engine.BoostProduction(id); }),
                          unknown({{E::BuildingsInvalidOperation, [&] { tavern->bIsBoosted = 0; }},
                                   {E::BuildingsInvalidDefinition, [&] { w.tavern->boost_cost = {5}; }},
                                   {E::BuildingsNoResources, [&] { w.Bank().Set("gems", 5); }}}));
    EXPECT_EQ(w.engine.CalculateRemainingBoostTime("nope"), 0);
    EXPECT_EQ(w.Code(), E::BuildingsInvalidInstanceId);
  }
}

TEST_F(Producing, NothingIsProducedForTheConstructionTime) {
  w.tavern->resource_production[0] = 60;
  w.tavern->resource_storage[0] = 60;
  w.engine.RemoveData("t");
  ASSERT_TRUE(w.engine.Create("t", "TAVERN"));
  const DataPointer t = w.engine.GetData("t");
  w.engine.UpdateTime(30);
  EXPECT_EQ(w.engine.ProduceResources("t"), 0);
  EXPECT_EQ(w.Code(), E::BuildingStateInvalid);
  ASSERT_TRUE(w.engine.FinishBuildInstantly("t"));
  EXPECT_EQ(w.engine.ProduceResources("t"), 0);
  EXPECT_EQ(w.Code(), E::BuildingsNone);
  w.engine.UpdateTime(1830);
  EXPECT_EQ(w.engine.ProduceResources("t"), 30);
  // A level past the template's last produces with the last level's entries.
  t->level = 9;
  w.tavern->resource_production[2] = 3600;
  w.tavern->resource_storage[2] = 100;
  w.engine.UpdateTime(1840);
  EXPECT_EQ(w.engine.ProduceResources("t"), 10);
}

TEST_F(Producing, AStoreAboveItsStorageCreditsNothingAndLosesNothing) {
  tavern->storedResources = 30;  // a data update lowered the storage below the store
  w.engine.UpdateTime(3600);
  EXPECT_EQ(w.engine.ProduceResources("t"), 0);
  EXPECT_EQ(tavern->storedResources, 30);
  EXPECT_EQ(tavern->lastProductionTime, 0);  // all of the hour stays owed
}

TEST_F(Producing, OwedTimeNeverExceedsTheTimeElapsed) {
  // Seven an hour into a full building: the unstored units would be owed as more seconds
  // than have passed, and each call at the same clock would push the clock back further.
  w.tavern->resource_production[0] = 7;
  tavern->storedResources = 20;
  w.engine.UpdateTime(36000);
  for (int call = 0; call < 3; ++call) {
    EXPECT_EQ(w.engine.ProduceResources("t"), 0);
    EXPECT_EQ(tavern->lastProductionTime, 0);
  }
  tavern->storedResources = 0;
  EXPECT_EQ(w.engine.ProduceResources("t"), 20);
}

TEST_F(Producing, AStoreBelowZeroIsRefusedAndFiguresAtTheLimitStayInRange) {
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  w.tavern->resource_production = {MAX, MAX, MAX};
  w.tavern->resource_storage = {MAX, MAX, MAX};
  w.mine->resource_production = {MAX};
  w.mine->resource_storage = {MAX};
  w.engine.UpdateTime(7200);
  // A store read from data as negative: nothing to produce from, nothing changes.
  for (const DataPointer& d : {tavern, mine}) {
    SCOPED_TRACE(d->id);
    d->storedResources = -2000000000;
    const std::string before = w.Snapshot();
    EXPECT_EQ(d == tavern ? w.engine.ProduceResources("t") : w.engine.ProduceCombinedResources("m"), 0);
    EXPECT_EQ(w.Code(), E::BuildingStateInvalid);
    EXPECT_EQ(w.Snapshot(), before);
    d->storedResources = 0;
  }
  // Two hours at the largest rate fill the largest storage exactly.
  EXPECT_EQ(w.engine.ProduceResources("t"), MAX);
  EXPECT_EQ(tavern->storedResources, MAX);
  EXPECT_EQ(w.engine.ProduceResources("t"), 0);
  // A warehouse below 0 leaves more room than the storage, but no store passes the limit.
  w.Bank().Set("lives", std::numeric_limits<int32_t>::min());
  EXPECT_EQ(w.engine.ProduceCombinedResources("m"), MAX);
  EXPECT_EQ(mine->storedResources, MAX);
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{MAX}));
}

TEST_F(Producing, BoostedUnitsAreCreditedOnceWhateverEmptiesTheStore) {
  // Ten gold (two lives) an hour, doubled in a one-hour window. Each round produces and
  // then removes the store, which restarts no clock: what the rounds credit in all is
  // what was due.
  struct Case {
    const char* what;
    bool combined;
    int64_t boostStart, clock;
    int32_t storage, due;
  };
  const Case cases[] = {
      {"own storage, the window first, room for some", false, 0, 3600, 15, 20},
      {"own storage, owed time past the time elapsed", false, 0, 3600, 5, 20},
      {"own storage, the window last", false, 3600, 7200, 25, 30},
      {"warehouse cap, the window last", true, 3600, 7200, 5, 6},
      {"warehouse cap, owed time past the time elapsed", true, 0, 3600, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataPointer& d = c.combined ? mine : tavern;
    const TemplatePointer& t = c.combined ? w.mine : w.tavern;
    t->boost_duration = 3600;
    t->boost_factor = 2.0;
    t->resource_storage.assign(t->resource_storage.size(), c.storage);
    d->boostStartTime = c.boostStart;
    d->lastProductionTime = 0;
    d->storedResources = 0;
    w.Bank().Set("lives", 0);
    w.engine.UpdateTime(c.clock);
    int32_t credited = 0;
    for (int round = 0; round < 50; ++round) {
      const int32_t produced = c.combined ? w.engine.ProduceCombinedResources(d->id) : w.engine.ProduceResources(d->id);
      if (produced <= 0) break;
      credited += produced;
      w.engine.RemoveResources(d->id, produced);
    }
    EXPECT_EQ(credited, c.due);
    EXPECT_LE(d->lastProductionTime, c.clock);
  }
}

TEST_F(Producing, CollectionMovesWhatTheWarehouseCanHold) {
  tavern->storedResources = 15;
  w.Bank().Set("gold", std::numeric_limits<int32_t>::max() - 10);
  EXPECT_EQ(w.engine.CollectResources("t"), 10);
  EXPECT_EQ(tavern->storedResources, 5);
  EXPECT_EQ(w.Amount("gold"), std::numeric_limits<int32_t>::max());
  // Collection neither produces nor looks at the state, and records an empty store too.
  tavern->bIsBuilding = 1;
  w.Bank().Set("gold", 0);
  w.engine.UpdateTime(3600);
  EXPECT_EQ(w.engine.CollectResources("t"), 5);
  EXPECT_EQ(w.engine.CollectResources("t"), 0);
  EXPECT_EQ(w.Code(), E::BuildingsNone);
  EXPECT_EQ(tavern->lastProductionTime, 0);  // 5 is below 20: the clock stays
}

TEST_F(Producing, RemovalTakesWhatIsAskedOrWhatIsStored) {
  tavern->storedResources = 100;
  EXPECT_EQ(w.engine.RemoveResources("t", 40), 40);
  EXPECT_EQ(tavern->storedResources, 60);
  EXPECT_EQ(w.engine.RemoveResources("t", 100), 60);
  EXPECT_EQ(tavern->storedResources, 0);
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{-60}));
  EXPECT_EQ(w.Amount("gold"), 1000);
  // Restarting the clock drops what was owed and records the hourly rate.
  w.engine.UpdateTime(500);
  ASSERT_TRUE(w.engine.UpdateLastProductionTime("t"));
  EXPECT_EQ(tavern->lastProductionTime, 500);
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{10}));
}

TEST_F(Producing, StoresAddToCapacityOnceBuilt) {
  // A store holding 60 gold at level 0 and 120 at level 1, producing nothing.
  w.tavern->resource_production = {0, 0, 10};
  w.tavern->resource_storage = {60, 120, 200};
  tavern->level = -1;
  tavern->bIsBuilding = 1;
  EXPECT_EQ(w.engine.CalculateMaxCapacity("gold"), 0);
  tavern->level = 0;
  tavern->bIsBuilding = 0;
  EXPECT_EQ(w.engine.CalculateMaxCapacity("gold"), 60);
  tavern->bIsBuilding = 1;  // upgrading: still its current level
  EXPECT_EQ(w.engine.CalculateMaxCapacity("gold"), 60);
  tavern->level = 1;
  tavern->bIsBuilding = 0;
  EXPECT_EQ(w.engine.CalculateMaxCapacity("gold"), 120);
  tavern->level = 2;  // producing: not a store
  EXPECT_EQ(w.engine.CalculateMaxCapacity("gold"), 0);
  // Uncollected units of every state count.
  tavern->storedResources = 7;
  mine->storedResources = 3;
  w.engine.SetData({Instance("u", "TAVERN", -1, 1)});
  w.engine.GetData("u")->storedResources = 4;
  EXPECT_EQ(w.engine.CalculateCurrentAmount("gold"), 11);
  EXPECT_EQ(w.engine.CalculateCurrentAmount("lives"), 3);
}

// ---- Boost ----

TEST_F(Producing, ABoostWindowDoublesTheSecondsInside) {
  w.tavern->boost_duration = 1800;
  w.tavern->boost_factor = 2.0;
  w.tavern->resource_storage[0] = 1000;
  tavern->boostStartTime = 100000;  // never boosted here: its window lies ahead
  w.engine.UpdateTime(3600);
  ASSERT_TRUE(w.engine.BoostProduction("t"));  // credits the hour first: 10
  EXPECT_EQ(tavern->storedResources, 10);
  EXPECT_EQ(w.engine.lastOperation->resources, (std::vector<std::string>{"gems"}));
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{5}));
  EXPECT_EQ(w.Amount("gems"), 95);
  EXPECT_FALSE(w.engine.BoostProduction("t"));
  EXPECT_EQ(w.Code(), E::BuildingsInvalidOperation);
  EXPECT_EQ(w.engine.CalculateRemainingBoostTime("t"), 1800);

  w.engine.UpdateTime(5400);  // the end second: still boosted
  EXPECT_TRUE(w.engine.UpdateBoostState("t"));
  EXPECT_EQ(w.engine.CalculateRemainingBoostTime("t"), 0);
  w.engine.UpdateTime(5401);
  EXPECT_FALSE(w.engine.UpdateBoostState("t"));
  EXPECT_EQ(tavern->bIsBoosted, 0);
  // The window still counts afterwards: 1800 s at double rate, then 1801 s plain.
  w.engine.UpdateTime(7201);
  EXPECT_EQ(w.engine.ProduceResources("t"), 10 + 5);
}

TEST_F(Producing, ANewBoostKeepsTheUncreditedSecondsOfTheLastOne) {
  w.tavern->boost_duration = 3600;
  w.tavern->boost_factor = 2.0;
  w.tavern->resource_storage[0] = 1000;
  tavern->boostStartTime = 100000;
  ASSERT_TRUE(w.engine.BoostProduction("t"));  // window 0 to 3600
  w.engine.UpdateTime(7200);
  EXPECT_FALSE(w.engine.UpdateBoostState("t"));
  // The earlier window's hour is credited at double rate before the window moves.
  ASSERT_TRUE(w.engine.BoostProduction("t"));
  EXPECT_EQ(tavern->storedResources, 30);
  EXPECT_EQ(tavern->boostStartTime, 7200);
}

TEST_F(Producing, StartingAConstructionEndsABoost) {
  ASSERT_TRUE(w.engine.BoostProduction("t"));
  EXPECT_EQ(tavern->bIsBoosted, 1);
  ASSERT_TRUE(w.engine.Build("t", 1));
  EXPECT_EQ(tavern->bIsBoosted, 0);
}

}  // namespace
}  // namespace framework::morvane::buildings
