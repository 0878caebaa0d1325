// Constructions: checks in order, records, completion, prices, cancel and destroy.
#include <gtest/gtest.h>

#include "framework/rules/buildings/BuildingsTestWorld.h"
#include "framework/server/ErrorCodes.h"

namespace framework::morvane::buildings {
namespace {

using namespace testworld;
using E = ErrorCodes;

// ---- Refusals in check order ----

// Breaks the checks Create and CreateInstantly share, and answers them in order with what
// makes each pass.
std::vector<Refusal> BreakNewInstanceChecks(World& w, std::string& id, std::string& templateId) {
  // Everything is broken together, so a check that runs too early answers with its own code and
  // fails the comparison. The returned steps hold references to w, id and templateId, which must
  // outlive them.
  id = "01";
  templateId = "NOPE";
  w.engine.SetData({Instance("taken", "MAIN", 0)});
  w.engine.RemoveData("MAIN_BUILDING");
  // Two taverns already use up the limit, and a requirement of 1 for level 0 is above what the
  // main building has.
  w.engine.buildings_type_quantities["TAVERN"] = 2;
  w.tavern->main_building_requeriment = std::vector<int32_t>{1};
  // Two definition errors in a row: once the duration is valid, the empty rewards give the same
  // code again.
  w.tavern->build_duration[0] = -1;
  w.tavern->experience_reward = {};
  return {
      {E::BuildingsInvalidId, [&] { id = "taken"; }},
      {E::BuildingUsedId, [&] { id = "t1"; }},
      {E::BuildingsInvalidTemplateId, [&] { templateId = "TAVERN"; }},
      {E::BuildingsMainBuildingMissing, [&] { w.engine.SetData({w.mainBuilding}); }},
      {E::BuildingsMaxQuantityReached, [&] { w.engine.buildings_type_quantities["TAVERN"] = 0; }},
      {E::BuildingsInvalidMainBuildingLevel, [&] { w.tavern->main_building_requeriment.reset(); }},
      {E::BuildingsInvalidDefinition, [&] { w.tavern->build_duration[0] = 60; }},
      {E::BuildingsInvalidDefinition, [&] { w.tavern->experience_reward = {10, 20, 30}; }},
  };
}

// A timed creation is refused once per step and passes after the last one. Costs are checked
// before the worker, the other way round from Build.
TEST(Construction, CreateChecksInOrder) {
  World w;
  std::string id, templateId;
  std::vector<Refusal> checks = BreakNewInstanceChecks(w, id, templateId);
  w.tavern->build_cost_2[0] = -1;
  w.tavern->build_resource_2[0] = "wood";  // both costs in wood: 100 + 10 against 105
  // Enough for either cost alone, so the refusal shows that the two are added up.
  w.Bank().Set("wood", 105);
  w.tavern->worker_required = "builder";
  checks.insert(checks.end(), {
                                  {E::BuildingsInvalidDefinition, [&] { w.tavern->build_cost_2[0] = 10; }},
                                  {E::BuildingsNoResources, [&] { w.Bank().Set("wood", 110); }},
                                  {E::BuildingsWorkerNotAvailable, [&] { w.Bank().Set("builder", 1); }},
                              });
  ExpectRefusalsInOrder(w, [&] { return w.engine.Create(id, templateId); }, checks);
  // The 110 wood set by the step went into 100 and 10; the refused attempts took nothing.
  EXPECT_EQ(w.Amount("wood"), 0);
  EXPECT_EQ(w.Amount("builder"), 0);
  // Counts the one creation that passed; refused ones leave no trace in the quantity.
  EXPECT_EQ(w.engine.QuantityOf("TAVERN"), 1);
}

TEST(Construction, CreateInstantlyChecksInOrder) {
  World w;
  std::string id, templateId;
  std::vector<Refusal> checks = BreakNewInstanceChecks(w, id, templateId);
  // The -50 outweighs the 6 gems for 60 seconds, so the sum turns negative and a spending call is
  // refused.
  w.Bank().GetDefinition("wood")->premium_conversion_value = std::vector<int32_t>{-50, 2};  // a price below 0
  // One short of the price of 7.
  w.Bank().Set("gems", 6);
  checks.insert(checks.end(), {
                                  {E::BuildingsInvalidDefinition,
                                   [&] {
                                     w.Bank().GetDefinition("wood")->premium_conversion_value =
                                         std::vector<int32_t>{1, 2};
                                   }},
                                  {E::BuildingsNoResources, [&] { w.Bank().Set("gems", 7); }},  // 6 for 60 s + 1 wood
                              });
  ExpectRefusalsInOrder(w, [&] { return w.engine.CreateInstantly(id, templateId); }, checks);
  EXPECT_EQ(w.Amount("gems"), 0);
  // Wood enters the price but is not spent.
  EXPECT_EQ(w.Amount("wood"), 1000);
  EXPECT_EQ(w.engine.GetData("t1")->level, 0);
}

// The state is asked before the template: t starts out building with an unknown template, and the
// state error has to come first.
TEST(Construction, BuildChecksInOrder) {
  World w;
  // The engine holds this same object, so the steps below change its data through the pointer.
  const DataPointer t = Instance("t", "NOPE", 0, 1);
  w.engine.SetData({t});
  std::string id = "nope";
  // Past the last level, which is 2, so the range check has something to refuse once the earlier
  // checks pass.
  int32_t level = 3;
  w.engine.RemoveData("MAIN_BUILDING");
  // Level 3 has no entry of its own, yet the 5 refuses it and a 0 in the same place lets it pass:
  // the last entry stands in for the levels beyond.
  w.tavern->main_building_requeriment = std::vector<int32_t>{0, 5};
  w.tavern->build_duration = {60, 60, 60, -1};  // a negative entry past the last level
  // Holds level 0 alone, so the reward for level 1 is lacking once the level is lowered to 1.
  w.tavern->experience_reward = {10};
  w.tavern->build_cost_2[1] = -1;
  w.tavern->worker_required = "builder";
  // One below the 200 wood of level 1.
  w.Bank().Set("wood", 199);
  ExpectRefusalsInOrder(w, [&] { return w.engine.Build(id, level); },
                        {
                            {E::BuildingsInvalidInstanceId, [&] { id = "t"; }},
                            {E::BuildingStateInvalid, [&] { t->bIsBuilding = 0; }},
                            {E::BuildingsInvalidTemplateId, [&] { t->templateId = "TAVERN"; }},
                            {E::BuildingsMainBuildingMissing, [&] { w.engine.SetData({w.mainBuilding}); }},
                            {E::BuildingsInvalidMainBuildingLevel,
                             [&] { w.tavern->main_building_requeriment = std::vector<int32_t>{0, 0}; }},
                            {E::BuildingsInvalidDefinition, [&] { w.tavern->build_duration = {60, 60, 60}; }},
                            {E::BuildingsMaxLevelReached, [&] { level = 1; }},
                            {E::BuildingsInvalidDefinition, [&] { w.tavern->experience_reward = {10, 20, 30}; }},
                            {E::BuildingsInvalidDefinition, [&] { w.tavern->build_cost_2[1] = 20; }},
                            {E::BuildingsWorkerNotAvailable, [&] { w.Bank().Set("builder", 1); }},
                            {E::BuildingsNoResources, [&] { w.Bank().Set("wood", 200); }},
                        });
  EXPECT_EQ(t->bIsBuilding, 1);
  // The 200 wood and 20 gold of level 1 were paid once, by the accepted call.
  EXPECT_EQ(w.Amount("wood"), 0);
  EXPECT_EQ(w.Amount("gold"), 980);
  EXPECT_EQ(w.Amount("builder"), 0);
}

// The range is checked before the definition here, so the -1 duration of level 1 shows up after
// the step that sets the level to 1.
TEST(Construction, BuildInstantlyChecksInOrder) {
  World w;
  const DataPointer t = Instance("t", "NOPE", 0, 1);
  w.engine.SetData({t});
  std::string id = "nope";
  int32_t level = 3;
  w.engine.RemoveData("MAIN_BUILDING");
  w.tavern->main_building_requeriment = std::vector<int32_t>{0, 5};
  w.tavern->build_duration[1] = -1;
  w.tavern->worker_required = "builder";  // instant: no worker needed
  // One short of the price of 8.
  w.Bank().Set("gems", 7);
  ExpectRefusalsInOrder(w, [&] { return w.engine.BuildInstantly(id, level); },
                        {
                            {E::BuildingsInvalidInstanceId, [&] { id = "t"; }},
                            {E::BuildingStateInvalid, [&] { t->bIsBuilding = 0; }},
                            {E::BuildingsInvalidTemplateId, [&] { t->templateId = "TAVERN"; }},
                            {E::BuildingsMainBuildingMissing, [&] { w.engine.SetData({w.mainBuilding}); }},
                            {E::BuildingsInvalidMainBuildingLevel,
                             [&] { w.tavern->main_building_requeriment = std::vector<int32_t>{0, 0}; }},
                            {E::BuildingsMaxLevelReached, [&] { level = 1; }},
                            {E::BuildingsInvalidDefinition, [&] { w.tavern->build_duration[1] = 60; }},
                            {E::BuildingsNoResources, [&] { w.Bank().Set("gems", 8); }},  // 6 + 2 wood + 0 gold
                        });
  EXPECT_EQ(t->level, 1);
  EXPECT_EQ(t->bIsBuilding, 0);
  EXPECT_EQ(w.Amount("gems"), 0);
  // There was no builder to begin with, and the lent one did not stay.
  EXPECT_EQ(w.Amount("builder"), 0);
}

// Each block starts from a new world, since the accepted last call changes the instance it works
// on.
TEST(Construction, CompletionCancelAndDestroyCheckInOrder) {
  {
    World w;
    // Level -1 and not building: the state check has something to refuse, and level 0 is the next
    // to reach.
    const DataPointer t = Instance("t", "NOPE", -1, 0);
    w.engine.SetData({t});
    std::string id = "nope";
    w.tavern->experience_reward = {};
    // One second before the end of a 60-second construction started at 0.
    w.engine.UpdateTime(59);
    ExpectRefusalsInOrder(w, [&] { return w.engine.FinishBuild(id); },
                          {
                              {E::BuildingsInvalidInstanceId, [&] { id = "t"; }},
                              {E::BuildingsInvalidTemplateId, [&] { t->templateId = "TAVERN"; }},
                              {E::BuildingStateInvalid, [&] { t->bIsBuilding = 1; }},
                              {E::BuildingsInvalidDefinition, [&] { w.tavern->experience_reward = {10, 20, 30}; }},
                              {E::BuildingsInvalidOperation, [&] { w.engine.UpdateTime(60); }},
                          });
    EXPECT_EQ(t->level, 0);
    // Entry 0 of the rewards, for the level just reached.
    EXPECT_EQ(w.engine.lastOperation->xp, 10);
  }
  {
    World w;
    const DataPointer t = Instance("t", "NOPE", -1, 0);
    w.engine.SetData({t});
    std::string id = "nope";
    // FinishBuildInstantly does not wait for the clock, but it still refuses a negative duration.
    w.tavern->build_duration[0] = -1;
    // One short of the 4 needed.
    w.Bank().Set("gems", 3);
    w.engine.UpdateTime(20);  // 40 s left: 4 gems
    ExpectRefusalsInOrder(w, [&] { return w.engine.FinishBuildInstantly(id); },
                          {
                              {E::BuildingsInvalidInstanceId, [&] { id = "t"; }},
                              {E::BuildingsInvalidTemplateId, [&] { t->templateId = "TAVERN"; }},
                              {E::BuildingStateInvalid, [&] { t->bIsBuilding = 1; }},
                              {E::BuildingsInvalidDefinition, [&] { w.tavern->build_duration[0] = 60; }},
                              {E::BuildingsNoResources, [&] { w.Bank().Set("gems", 4); }},
                          });
    EXPECT_EQ(w.Amount("gems"), 0);
  }
  {
    World w;
    const DataPointer t = Instance("t", "NOPE", 0, 0);
    w.engine.SetData({t});
    std::string id = "nope";
    ExpectRefusalsInOrder(w, [&] { return w.engine.CancelBuild(id); },
                          {
                              {E::BuildingsInvalidInstanceId, [&] { id = "t"; }},
                              {E::BuildingsInvalidTemplateId, [&] { t->templateId = "TAVERN"; }},
                              {E::BuildingStateInvalid, [&] { t->bIsBuilding = 1; }},
                          });
    // The same world serves again, so the id goes back to an unknown one.
    id = "nope";
    ExpectRefusalsInOrder(w, [&] { return w.engine.Destroy(id); },
                          {{E::BuildingsInvalidInstanceId, [&] { id = "MAIN_BUILDING"; }}});
    EXPECT_EQ(w.engine.GetData("MAIN_BUILDING"), nullptr);  // the main building goes like any other
  }
}

// These calls return a number or false, so whether one was accepted is read from its record and
// not from its result.
TEST(Construction, QueriesAndPricesRefuseUnknownIdsAndMissingEntries) {
  World w;
  const DataPointer t = Instance("t", "NOPE", -1, 1);
  w.engine.SetData({t});
  std::string id = "nope";
  w.tavern->build_duration = {};
  const auto accepted = [&](auto call) {
    // call is copied because the returned function outlives the parameter it came from; the other
    // captures live in the test body.
    return [&, call] {
      call();
      return w.engine.lastOperation->success;
    };
  };
  const std::vector<Refusal> instanceChecks = {
      {E::BuildingsInvalidInstanceId, [&] { id = "t"; }},
      {E::BuildingsInvalidTemplateId, [&] { t->templateId = "TAVERN"; }},
      {E::BuildingsInvalidDefinition, [&] { w.tavern->build_duration = {60, 60, 60}; }},
  };
  // Breaks the same things again, so that one list of steps serves all four instance queries.
  const auto reset = [&] {
    id = "nope";
    t->templateId = "NOPE";
    w.tavern->build_duration = {};
  };
  // A false answer together with a success record means that the construction still runs.
  ExpectRefusalsInOrder(w, accepted([&] { EXPECT_FALSE(w.engine.CheckBuildCompletion(id)); }), instanceChecks);
  reset();
  ExpectRefusalsInOrder(w, accepted([&] { w.engine.CalculateBuildRemainingTime(id, 0); }), instanceChecks);
  reset();
  ExpectRefusalsInOrder(w, accepted([&] { w.engine.CalculateBuildPremiumCost(id, 0); }), instanceChecks);
  reset();
  ExpectRefusalsInOrder(w, accepted([&] { w.engine.CalculateFinishPremiumCost(id, 0); }), instanceChecks);
  std::string templateId = "NOPE";
  // The previous run ended with the durations filled in, so they are emptied again for the
  // creation price.
  w.tavern->build_duration = {};
  ExpectRefusalsInOrder(w, accepted([&] { w.engine.CalculateCreatePremiumCost(templateId); }),
                        {{E::BuildingsInvalidTemplateId, [&] { templateId = "TAVERN"; }},
                         {E::BuildingsInvalidDefinition, [&] { w.tavern->build_duration = {60, 60, 60}; }}});
  // Refusals answer -1.
  EXPECT_EQ(w.engine.CalculateBuildRemainingTime("nope", 0), -1);
  EXPECT_EQ(w.engine.CalculateBuildPremiumCost("nope", 0), -1);
  EXPECT_EQ(w.engine.CalculateFinishPremiumCost("nope", 0), -1);
  EXPECT_EQ(w.engine.CalculateCreatePremiumCost("nope"), -1);
}

// ---- Records ----

TEST(Construction, OnlyTheOuterOperationRecordsAndRecordsCarryWhatMoved) {
  // Follows lastOperation through nested and repeated calls, to pin which of them writes a record
  // and what it lists.
  World w;
  w.engine.UpdateTime(5);
  // A timed creation lists the level-0 costs and no experience.
  ASSERT_TRUE(w.engine.Create("t", "TAVERN"));
  auto record = w.engine.lastOperation;
  EXPECT_TRUE(record->success);
  EXPECT_EQ(record->errorCode, E::BuildingsNone);
  EXPECT_EQ(record->time, 5);
  EXPECT_EQ(record->buildingDataId, "t");
  EXPECT_EQ(record->buildingTemplateId, "TAVERN");
  EXPECT_FALSE(record->message.has_value());
  EXPECT_EQ(record->resources, (std::vector<std::string>{"wood", "gold"}));
  EXPECT_EQ(record->amounts, (std::vector<int32_t>{100, 10}));
  EXPECT_EQ(record->xp, 0);

  // A record held by a caller stays as it was through later operations.
  w.engine.UpdateTime(66);
  // Started at 5 with 60 seconds, it ends at 65, and 66 is strictly past that.
  EXPECT_TRUE(w.engine.CheckBuildCompletion("t"));  // over: no record at all
  EXPECT_EQ(w.engine.lastOperation, record);
  ASSERT_TRUE(w.engine.FinishBuild("t"));
  EXPECT_EQ(w.engine.lastOperation->xp, 10);
  EXPECT_EQ(record->amounts, (std::vector<int32_t>{100, 10}));
  EXPECT_EQ(record->time, 5);

  // Recording off: no success record; errors are still written.
  const auto before = w.engine.lastOperation;
  EXPECT_TRUE(w.engine.BuildInternal("t", 1, false, false));
  // Compared as pointers: the very same record is still in place.
  EXPECT_EQ(w.engine.lastOperation, before);
  // The construction started just above still runs, hence the state error, which is recorded
  // although the last argument is false.
  EXPECT_FALSE(w.engine.BuildInternal("t", 2, true, false));
  EXPECT_EQ(w.Code(), E::BuildingStateInvalid);

  // Not spending: Build lists nothing, the creation still lists its costs.
  ASSERT_TRUE(w.engine.Create("u", "TAVERN", false));
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{100, 10}));
  // One payment of 100 out of 1000: the free upgrade and the free creation took nothing.
  EXPECT_EQ(w.Amount("wood"), 900);
  // Created at clock 66 and asked at 66, so the full duration is left.
  EXPECT_EQ(w.engine.CalculateBuildRemainingTime("u", 0), 60);
  EXPECT_TRUE(w.engine.lastOperation->success);
}

// A duration of 0 completes inside the starting call, whose record then carries the reward of the
// level reached. A timed start reports 0, since nothing is earned yet.
TEST(Construction, ConstructionsCompletedInTheStartingCallReportTheirExperience) {
  World w;
  w.tavern->build_duration = {0, 0, 60};
  ASSERT_TRUE(w.engine.Create("t", "TAVERN"));
  EXPECT_EQ(w.engine.lastOperation->xp, 10);
  ASSERT_TRUE(w.engine.Build("t", 1));
  EXPECT_EQ(w.engine.lastOperation->xp, 20);
  EXPECT_EQ(w.engine.GetData("t")->level, 1);
  ASSERT_TRUE(w.engine.Build("t", 2));  // timed: nothing yet
  EXPECT_EQ(w.engine.lastOperation->xp, 0);

  // With a duration of 0 the inner build completes by itself, and the instant form must not raise
  // the level a second time; the rewards of 10 and then 20 show single steps.
  ASSERT_TRUE(w.engine.CreateInstantly("i", "TAVERN"));
  EXPECT_EQ(w.engine.lastOperation->xp, 10);
  EXPECT_EQ(w.engine.lastOperation->resources, (std::vector<std::string>{"gems"}));
  ASSERT_TRUE(w.engine.BuildInstantly("i", 1));
  EXPECT_EQ(w.engine.lastOperation->xp, 20);
}

TEST(Construction, InstantPricesAreTheSumOfThreeConversions) {
  World w;
  // The durations differ from level to level, so a price taken from the wrong entry shows.
  w.tavern->build_duration = {10, 20, 60};
  w.tavern->build_resource_2 = {"none", "none", "gold"};
  w.tavern->build_cost_1 = {100, 200, 300};
  // Raises the quantity limit, as this test keeps three taverns.
  w.tavern->max_per_main_building_level = {9};
  // 10 s and 100 wood; 20 s and 200 wood; 60 s, 300 wood and 30 gold (below its table).
  EXPECT_EQ(w.engine.CalculateCreatePremiumCost("TAVERN"), 2);
  EXPECT_EQ(w.engine.lastOperation->buildingDataId, std::nullopt);
  EXPECT_EQ(w.engine.lastOperation->buildingTemplateId, "TAVERN");
  w.engine.SetData({Instance("t", "TAVERN", 0)});
  EXPECT_EQ(w.engine.CalculateBuildPremiumCost("t", 1), 4);
  EXPECT_EQ(w.engine.CalculateBuildPremiumCost("t", 2), 8);
  EXPECT_EQ(w.engine.CalculateBuildPremiumCost("t", 9), 8);   // clamped to the last level
  EXPECT_EQ(w.engine.CalculateBuildPremiumCost("t", -4), 2);  // and to level 0

  // Exactly the price, so the creation must leave 0.
  w.Bank().Set("gems", 2);
  ASSERT_TRUE(w.engine.CreateInstantly("i", "TAVERN"));
  EXPECT_EQ(w.Amount("gems"), 0);
  EXPECT_EQ(w.Amount("wood"), 1000);  // only premium is paid
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{2}));
  // An instant upgrade raises one level from where the instance stands.
  w.Bank().Set("gems", 2);
  // The price follows the given level 0 and is 2, not the 4 of level 1, although the instance goes
  // from 0 to 1.
  ASSERT_TRUE(w.engine.BuildInstantly("i", 0));
  EXPECT_EQ(w.engine.GetData("i")->level, 1);
  EXPECT_EQ(w.Amount("gems"), 0);
  // Not spending: nothing paid; CreateInstantly lists the price, BuildInstantly 0.
  ASSERT_TRUE(w.engine.CreateInstantly("j", "TAVERN", false));
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{2}));
  // No gems are left, so the call would be refused if it still asked for the price.
  ASSERT_TRUE(w.engine.BuildInstantly("j", 1, false));
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{0}));
  EXPECT_EQ(w.Amount("gems"), 0);
}

// ---- Completion ----

TEST(Construction, ATimedConstructionCompletesAtItsEndSecond) {
  // Two equal constructions start at clock 0, so that finishing one does not disturb the answers
  // about the other.
  World w;
  ASSERT_TRUE(w.engine.Create("t", "TAVERN"));
  ASSERT_TRUE(w.engine.Create("u", "TAVERN"));
  const DataPointer t = w.engine.GetData("t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->level, -1);
  EXPECT_EQ(t->bIsBuilding, 1);
  // "t" is finished as soon as it may be; "u" is only asked whether it is complete, which
  // is strict: false at the end second, when a finish already passes, and true after it.
  struct Step {
    int64_t clock;
    int32_t remaining;  // before and after the finish
    bool complete, finished;
    int32_t code;
    int32_t level;
  };
  // The row for 60 shows the two rules apart. In the row for 61, t is already idle, so its second
  // finish is refused on its state and not on the clock.
  const Step steps[] = {{0, 60, false, false, E::BuildingsInvalidOperation, -1},
                        {30, 30, false, false, E::BuildingsInvalidOperation, -1},
                        {60, 0, false, true, E::BuildingsNone, 0},
                        {61, 0, true, false, E::BuildingStateInvalid, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.clock);
    w.engine.UpdateTime(step.clock);
    EXPECT_EQ(w.engine.CalculateBuildRemainingTime("t", 0), step.remaining);
    EXPECT_EQ(w.engine.CheckBuildCompletion("u"), step.complete);
    EXPECT_EQ(w.engine.FinishBuild("t"), step.finished);
    // Read straight after the finish, because the next query may write a record of its own.
    EXPECT_EQ(w.Code(), step.code);
    // The finish changes neither the start time nor the duration of level 0, so the same number
    // comes back.
    EXPECT_EQ(w.engine.CalculateBuildRemainingTime("t", 0), step.remaining);
    EXPECT_EQ(t->level, step.level);
  }
  // One second past the end both agree on "u".
  EXPECT_TRUE(w.engine.FinishBuild("u"));
  EXPECT_EQ(t->level, 0);
  // Production counts from the finish at 60, not from the start at 0.
  EXPECT_EQ(t->lastProductionTime, 60);
  // Past the end there is no record; at the end second itself there is one.
  const auto before = w.engine.lastOperation;
  // The clock stands at 61 here.
  EXPECT_EQ(w.engine.CalculateBuildRemainingTime("t", 0), 0);
  EXPECT_EQ(w.engine.lastOperation, before);
  // The clock is set back to the end second to reach the other case.
  w.engine.UpdateTime(60);
  EXPECT_EQ(w.engine.CalculateBuildRemainingTime("t", 0), 0);
  EXPECT_NE(w.engine.lastOperation, before);
  // At its last level, the entry after it is missing.
  t->level = 2;
  // The durations end at index 2, so there is no entry for level 3 and the question is refused.
  EXPECT_FALSE(w.engine.CheckBuildCompletion("t"));
  EXPECT_EQ(w.Code(), E::BuildingsInvalidDefinition);
}

// The price falls with the time left: 60 seconds cost 6 gems, 20 seconds cost 2 and an overdue
// construction costs 0.
TEST(Construction, FinishingAtOncePaysTheRemainingSeconds) {
  World w;
  ASSERT_TRUE(w.engine.Create("t", "TAVERN"));
  w.engine.UpdateTime(40);  // 20 s left: 2 gems
  EXPECT_EQ(w.engine.CalculateFinishPremiumCost("t", 0), 2);
  ASSERT_TRUE(w.engine.FinishBuildInstantly("t"));
  EXPECT_EQ(w.Amount("gems"), 98);
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{2}));
  EXPECT_EQ(w.engine.lastOperation->xp, 10);
  // Overdue: free, with an empty warehouse, and still listed.
  ASSERT_TRUE(w.engine.Build("t", 1));
  w.Bank().Set("gems", 0);
  // Started at 40 with 60 seconds, it ended at 100, so the remainder is far below 0.
  w.engine.UpdateTime(500);
  ASSERT_TRUE(w.engine.FinishBuildInstantly("t"));
  EXPECT_EQ(w.engine.lastOperation->resources, (std::vector<std::string>{"gems"}));
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{0}));
  // Not spending: completes and lists what it would have cost.
  ASSERT_TRUE(w.engine.Build("t", 2));
  // No time has passed since the start, so the full 60 seconds are priced at 6, and the call
  // passes although the warehouse holds no gems.
  ASSERT_TRUE(w.engine.FinishBuildInstantly("t", false));
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{6}));
  EXPECT_EQ(w.engine.GetData("t")->level, 2);
}

// ---- Cancel and destroy ----

TEST(Construction, CancelGivesBackTheCostsOfTheLevelUnderConstruction) {
  // The amounts are chosen so that each payment and refund shows: 100 wood and 100 gold against
  // costs of 100 and 50.
  World w;
  w.tavern->build_cost_2 = {50, 50, 50};
  w.tavern->build_duration = {10, 10, 10};
  w.Bank().Set("wood", 100);
  w.Bank().Set("gold", 100);
  ASSERT_TRUE(w.engine.Create("Test_Building_Data_01", "TAVERN"));
  EXPECT_EQ(w.Amount("wood"), 0);
  EXPECT_EQ(w.Amount("gold"), 50);
  ASSERT_TRUE(w.engine.CancelBuild("Test_Building_Data_01"));
  EXPECT_EQ(w.Amount("wood"), 100);
  EXPECT_EQ(w.Amount("gold"), 100);
  // It never reached level 0, so the cancel removes the instance and its place in the count.
  EXPECT_EQ(w.engine.GetData("Test_Building_Data_01"), nullptr);
  EXPECT_EQ(w.engine.QuantityOf("TAVERN"), 0);
  // The removal inside the cancel writes no record, so the refund is still what the last one
  // lists.
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{100, 50}));

  // Level 0 now completes inside Create, so the next cancel meets an instance that already stands
  // at a level.
  w.tavern->build_duration = {0, 10, 10};
  w.tavern->build_cost_1 = {100, 100, 100};
  w.Bank().Set("wood", 200);
  w.Bank().Set("gold", 150);
  ASSERT_TRUE(w.engine.Create("Test_Building_Data_01", "TAVERN"));
  // The costs of level 0 stay paid: 200 less 100 wood and 150 less 50 gold. The later cancel must
  // return to these amounts and not to the first ones.
  EXPECT_EQ(w.Amount("wood"), 100);
  EXPECT_EQ(w.Amount("gold"), 100);
  ASSERT_TRUE(w.engine.Build("Test_Building_Data_01", 1));
  EXPECT_EQ(w.Amount("wood"), 0);
  EXPECT_EQ(w.Amount("gold"), 50);
  w.engine.UpdateTime(4);
  ASSERT_TRUE(w.engine.CancelBuild("Test_Building_Data_01"));
  EXPECT_EQ(w.Amount("wood"), 100);
  EXPECT_EQ(w.Amount("gold"), 100);
  const DataPointer t = w.engine.GetData("Test_Building_Data_01");
  // The instance keeps the level it had before the cancelled upgrade.
  EXPECT_EQ(t->level, 0);
  EXPECT_EQ(t->bIsBuilding, 0);
  // Production starts again from the cancel at clock 4.
  EXPECT_EQ(t->lastProductionTime, 4);
}

// Covers three cases of a refund: a stored payment of 0, the template's costs when no payment is
// stored, and a warehouse with too little room.
TEST(Construction, CancelGivesBackWhatTheStartPaid) {
  World w;
  // A free start gives nothing back: a free start and a cancel create no resources.
  ASSERT_TRUE(w.engine.Create("free", "TAVERN", false));
  ASSERT_TRUE(w.engine.CancelBuild("free"));
  EXPECT_EQ(w.Amount("wood"), 1000);
  EXPECT_EQ(w.Amount("gold"), 1000);
  EXPECT_EQ(w.engine.lastOperation->resources, (std::vector<std::string>{"wood", "gold"}));
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{0, 0}));

  // A construction read from data gives back the level's full costs; "none" is never paid.
  w.tavern->build_resource_2[1] = "none";
  // A cost beside "none" must show up neither in the warehouse nor in the record.
  w.tavern->build_cost_2[1] = 7;
  // Made by hand without a stored payment, so the cancel has to go by the template.
  const DataPointer loaded = Instance("loaded", "TAVERN", 0, 1);
  w.engine.SetData({loaded});
  ASSERT_TRUE(w.engine.CancelBuild("loaded"));
  EXPECT_EQ(w.Amount("wood"), 1200);
  EXPECT_EQ(w.Amount("none"), 0);
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{200, 0}));

  // A refund fills the warehouse only up to the 32-bit limit.
  w.Bank().Set("wood", std::numeric_limits<int32_t>::max() - 50);
  // Marked by hand again, as the first cancel cleared the flag. There is still no stored payment,
  // so the 200 wood of level 1 are due, of which 50 fit.
  loaded->bIsBuilding = 1;
  ASSERT_TRUE(w.engine.CancelBuild("loaded"));
  EXPECT_EQ(w.Amount("wood"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(w.engine.lastOperation->amounts, (std::vector<int32_t>{50, 0}));
}

// The stored payment has to survive the round trip: a free start that lost it would be refunded
// the level's full costs after loading.
TEST(Construction, WhatAStartPaidIsSavedWithItsConstruction) {
  World w;
  ASSERT_TRUE(w.engine.Create("free", "TAVERN", false));
  ASSERT_TRUE(w.engine.Create("paid", "TAVERN"));  // 100 wood and 10 gold
  // Saved and read back into another engine, as a restart does.
  World restarted;
  for (const char* id : {"free", "paid"}) {
    auto loaded = std::make_shared<BuildingDynamicModel>();
    ASSERT_TRUE(platform::serial::PopulateText(*loaded, platform::serial::WriteText(*w.engine.GetData(id))).ok());
    restarted.engine.SetData({loaded});
  }
  ASSERT_TRUE(restarted.engine.CancelBuild("free"));
  EXPECT_EQ(restarted.engine.lastOperation->amounts, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(restarted.Amount("wood"), 1000);
  ASSERT_TRUE(restarted.engine.CancelBuild("paid"));
  EXPECT_EQ(restarted.engine.lastOperation->amounts, (std::vector<int32_t>{100, 10}));
  // The second world begins with its own 1000 wood, so the refund of 100 makes 1100.
  EXPECT_EQ(restarted.Amount("wood"), 1100);
  EXPECT_EQ(restarted.Amount("gold"), 1010);
  // Nothing is written once no construction runs.
  EXPECT_EQ(platform::serial::WriteText(*w.engine.GetData("MAIN_BUILDING")).find("constructionPaid"),
            std::string::npos);
}

// Follows one builder through starts, refusals, cancels and destroys; the amount must be back at 1
// whenever its construction ends early.
TEST(Construction, WorkersFollowTheirConstructions) {
  World w;
  w.tavern->worker_required = "builder";
  w.Bank().Set("builder", 1);
  ASSERT_TRUE(w.engine.Create("t", "TAVERN"));
  EXPECT_EQ(w.Amount("builder"), 0);
  EXPECT_FALSE(w.engine.Create("u", "TAVERN"));
  EXPECT_EQ(w.Code(), E::BuildingsWorkerNotAvailable);
  // Instant constructions need no free worker and leave the amount as it was.
  ASSERT_TRUE(w.engine.CreateInstantly("i", "TAVERN"));
  ASSERT_TRUE(w.engine.BuildInstantly("i", 1));
  // Covers the other path through BuildInstantly, in which the inner build completes by itself and
  // hands the lent worker back.
  w.tavern->build_duration[2] = 0;
  ASSERT_TRUE(w.engine.BuildInstantly("i", 2));
  EXPECT_EQ(w.Amount("builder"), 0);
  // A cancelled first construction frees its worker once.
  ASSERT_TRUE(w.engine.CancelBuild("t"));
  // It is 1 and not 2, because the cancel clears the building flag before it removes the instance.
  EXPECT_EQ(w.Amount("builder"), 1);
  // Destroying a construction gives its worker back.
  ASSERT_TRUE(w.engine.Create("t", "TAVERN"));
  EXPECT_EQ(w.Amount("builder"), 0);
  ASSERT_TRUE(w.engine.Destroy("t"));
  EXPECT_EQ(w.Amount("builder"), 1);
  EXPECT_EQ(w.engine.QuantityOf("TAVERN"), 1);  // "i" remains
  // A Build refused for its costs takes no worker.
  w.engine.SetData({Instance("s", "TAVERN", 0)});
  // A builder is free, so the refusal comes from the costs, and it must come before the worker is
  // taken.
  w.Bank().Set("wood", 0);
  EXPECT_FALSE(w.engine.Build("s", 1));
  EXPECT_EQ(w.Amount("builder"), 1);
}

// Comparing snapshots shows more than an error code does: a refused call must put back whatever it
// touched.
TEST(Construction, BadLevelsAreRefusedWithNothingChanged) {
  World w;
  const DataPointer t = Instance("t", "TAVERN", 0);
  w.engine.SetData({t});
  w.tavern->worker_required = "builder";
  w.Bank().Set("builder", 1);
  const std::string before = w.Snapshot();
  // Just below, just above and far above the valid range of 0 to 2.
  for (int32_t level : {-1, 3, 100}) {
    SCOPED_TRACE(level);
    EXPECT_FALSE(w.engine.Build("t", level));
    EXPECT_EQ(w.Code(), E::BuildingsMaxLevelReached);
    EXPECT_FALSE(w.engine.BuildInstantly("t", level));
    EXPECT_EQ(w.Code(), E::BuildingsMaxLevelReached);
    EXPECT_EQ(w.Snapshot(), before);
  }
  // A level other than the next whose duration is 0 starts a construction the next level's
  // entry does not finish yet: the whole call is undone, the worker lent by the instant
  // form included.
  w.tavern->build_duration = {60, 60, 0};
  const std::string mismatched = w.Snapshot();
  // Level 2 lasts 0 seconds and is to complete at once, but the finish looks at level 1 and its 60
  // seconds while the clock has not moved.
  EXPECT_FALSE(w.engine.Build("t", 2));
  EXPECT_EQ(w.Code(), E::BuildingsInvalidOperation);
  EXPECT_EQ(w.Snapshot(), mismatched);
  // Premium was taken and a builder lent before this refusal, so both must be back in place.
  EXPECT_FALSE(w.engine.BuildInstantly("t", 2));
  EXPECT_EQ(w.Code(), E::BuildingsInvalidOperation);
  EXPECT_EQ(w.Snapshot(), mismatched);
}

TEST(Construction, CostsInOneResourceAreSummedAndNegativeCostsRefused) {
  World w;
  w.tavern->build_resource_2 = {"wood", "wood", "wood"};
  w.engine.SetData({Instance("t", "TAVERN", 0)});
  w.Bank().Set("wood", 219);  // 200 + 20 at level 1
  // 219 covers 200 and 20 taken one at a time, so this refusal shows that the sum is checked.
  EXPECT_FALSE(w.engine.Build("t", 1));
  EXPECT_EQ(w.Code(), E::BuildingsNoResources);
  w.Bank().Set("wood", 220);
  ASSERT_TRUE(w.engine.Build("t", 1));
  EXPECT_EQ(w.Amount("wood"), 0);

  // A negative cost would turn the payment into a gain.
  w.tavern->build_cost_1[0] = -100;
  const std::string before = w.Snapshot();
  EXPECT_FALSE(w.engine.Create("u", "TAVERN"));
  EXPECT_EQ(w.Code(), E::BuildingsInvalidDefinition);
  EXPECT_EQ(w.Snapshot(), before);
  ASSERT_TRUE(w.engine.Create("u", "TAVERN", false));  // nothing is paid: nothing to gain
}

// The main building is created while none is present, and its own requirement of 4 is not looked
// at.
TEST(Construction, TheMainBuildingPassesNoGates) {
  World w;
  w.engine.RemoveData("MAIN_BUILDING");
  w.main->main_building_requeriment = std::vector<int32_t>{4};
  ASSERT_TRUE(w.engine.Create("MAIN_BUILDING", "MAIN"));
  // Level 0 completes inside the creating call, so no finish is needed before the upgrade.
  EXPECT_EQ(w.engine.GetData("MAIN_BUILDING")->level, 0);
  ASSERT_TRUE(w.engine.Build("MAIN_BUILDING", 1));
  w.engine.UpdateTime(10);
  ASSERT_TRUE(w.engine.FinishBuild("MAIN_BUILDING"));
  // Other instances wait for the main building's level.
  w.tavern->main_building_requeriment = std::vector<int32_t>{2};
  // The main building stands at level 1 and the tavern asks for 2.
  EXPECT_FALSE(w.engine.Create("t", "TAVERN"));
  EXPECT_EQ(w.Code(), E::BuildingsInvalidMainBuildingLevel);
  // Its level also raises the quantity limit: two taverns at level 0, three from level 1.
  w.tavern->main_building_requeriment.reset();
  // These constructions are still running and count towards the limit all the same.
  for (const char* id : {"a", "b", "c"}) ASSERT_TRUE(w.engine.Create(id, "TAVERN")) << id;
  EXPECT_FALSE(w.engine.Create("d", "TAVERN"));
  EXPECT_EQ(w.Code(), E::BuildingsMaxQuantityReached);
}

}  // namespace
}  // namespace framework::morvane::buildings
