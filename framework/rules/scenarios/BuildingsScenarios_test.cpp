// The buildings suite: 56 scenarios over the rules engine and its warehouse, each a table
// of steps on a fresh engine loaded from the two fixture files.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "framework/rules/scenarios/ScenarioSteps.h"
#include "framework/server/ErrorCodes.h"

namespace framework::morvane::buildings::test {

using scenarios::Call;
using scenarios::Cost;
using scenarios::Expect;
using scenarios::Level;
using scenarios::Step;

// Template id that most scenarios rewrite before use. Each scenario starts from a freshly loaded
// engine, so the edits do not carry over to the next one.
const std::string TAVERN = "TAVERN";

// The instant-creation scenarios share one table, a row per scenario.
struct InstantCreation {
  // Warehouse amounts before the call. The shared run prices the creation at 40 s, 100 wood and
  // 1000 gold, and the rows put that at 10 premium.
  int32_t wood, gold, premium;
  // The outcome expected from CreateInstantly, and also whether an instance may be found
  // afterwards.
  bool created;
  // Amounts expected after the call, checked whether or not the creation was accepted.
  int32_t woodAfter, goldAfter, premiumAfter;
};

// So do the free-operation scenarios' preparations.
struct FreeOperation {
  // Written to the max entry of both level 0 and level 1. The scenarios that keep two TAVERN
  // instances need 2 here.
  int32_t max;
  // Seconds that level 1 takes. Level 0 is fixed at 10 s by Prepare.
  int32_t levelOneDuration;
  int32_t wood, gems, builder;  // gems below 0: not set
};

// Fixture for every scenario below. The helpers edit templates and stocks first, then a scenario
// hands Run a table. A step holds the clock in seconds, the call, the expected return value and
// the expectations checked after it; an empty {} leaves the time or the return value unstated.
class UnitTests : public scenarios::Scenarios {
 protected:
  // A fatal assertion inside a helper returns from that helper alone. The wrapper passes the
  // failure on, so SetUp stops and GoogleTest skips the scenario body instead of running it on a
  // half-built engine.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(setup()); }

  // A new warehouse and engine from the fixture files, the main building completed at
  // level 0 and the builders' guild created (its outcome is not checked).
  void setup() {
    ASSERT_NO_FATAL_FAILURE(Load());
    BuildingStaticModel& main = Template("MAIN_BUILDING");
    // Must come before Create: with no duration the main building is complete as soon as it is
    // created, so no finish step is needed before the scenarios begin.
    main.build_duration[0] = 0;
    controller->UpdateTime(0);
    controller->main_building_id = main.id;
    // Set replaces an amount rather than adding to it, so the warehouse holds exactly the level-0
    // price when Create asks for it.
    resources->Set(main.build_resource_1[0], main.build_cost_1[0]);
    resources->Set(main.build_resource_2[0], main.build_cost_2[0]);
    // The first argument names the instance, the second the template. testSimpleBuild later
    // upgrades this instance under the id "MAIN_BUILDING".
    controller->Create("MAIN_BUILDING", main.id);
    BuildingStaticModel& guild = Template("BUILDERS_GUILD");
    controller->Create("BUILDERS_GUILD", guild.id);
  }

  // These four wrap Amount, so a step can state a warehouse balance after its call. They check
  // what is held, not what the call changed.
  Expect Wood(double v) { return Amount("wood", v); }
  Expect Gold(double v) { return Amount("gold", v); }
  Expect Gems(double v) { return Amount("gems", v); }
  Expect Builder(double v) { return Amount("builder", v); }

  // The premium price of `seconds` of "time".
  int32_t TimePrice(int32_t seconds) { return resources->CalculateConversionToPremium("time", seconds); }

  // The levels of the production scenarios: changed in place, the boost neutralised.
  void Producer(const std::string& templateId, int32_t rate, int32_t storage, const std::string& resource) {
    // Template gives a reference, so the assignments below change the template the engine works
    // with, not a copy. Run a Producer call before the steps that create the building.
    BuildingStaticModel& t = Template(templateId);
    // High enough that the quantity limit plays no part in the production scenarios.
    t.max_per_main_building_level[0] = 99;
    t.resource_produced[0] = resource;
    t.resource_production[0] = rate;
    // Upper bound of what one building accumulates. With a rate of 10 and a storage of 20, four
    // idle hours give 20 and not 40.
    t.resource_storage[0] = storage;
    // No boosted interval is left, and the factor of 1 below would add nothing to one, so the
    // expected amounts follow from the plain hourly rate.
    t.boost_duration = 0;
    t.boost_factor = 1.0;
  }
  // Stocks exactly the level-0 costs of a template, and premium for `seconds` of it.
  void StockLevelZero(const std::string& templateId, int32_t seconds) {
    BuildingStaticModel& t = Template(templateId);
    resources->Set(t.build_resource_1[0], t.build_cost_1[0]);
    resources->Set(t.build_resource_2[0], t.build_cost_2[0]);
    // Pays for finishing at once: the scenarios call FinishBuildInstantly at second 0, when the
    // whole duration is still to be bought.
    resources->Set(resources->GetPremiumId(), TimePrice(seconds));
  }
  // The second family's levels: one allowed, free, a minute long, storing or making gold.
  void Storing(const std::vector<std::array<int32_t, 3>>& levels) {
    BuildingStaticModel& t = Template(TAVERN);
    // Each entry is level index, hourly production, storage. {0, 100, 100} therefore makes level 0
    // produce 100 gold an hour up to 100.
    for (const auto& [k, production, storage] : levels) {
      const auto i = static_cast<size_t>(k);
      // The checked at() throws on a level the template does not have, where operator[] would
      // write out of bounds.
      t.max_per_main_building_level.at(i) = 1;
      t.build_cost_1.at(i) = 0;
      t.build_cost_2.at(i) = 0;
      // With both costs at 0, the minute is all that an instant build or finish has to pay for in
      // premium.
      t.build_duration.at(i) = 60;
      t.resource_produced.at(i) = "gold";
      t.resource_production.at(i) = production;
      t.resource_storage.at(i) = storage;
    }
  }

  // ---- Shapes shared by several scenarios ----

  void CreationWithNoTime() {
    // A duration of 0 makes Create complete the building in the same call, which is why the first
    // step already expects it not to be building.
    Change(TAVERN, {{.index = 0, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}}});
    // Half as much again as the price, so the remainder shows the exact charge: 150 - 100 = 50
    // wood and 15 - 10 = 5 gold.
    Set({{"wood", 150}, {"gold", 15}});
    Run({
        {0, Create("building_01", TAVERN), 1, {Building("building_01", 0)}},
        {{}, Read(), {}, {Wood(50), Gold(5)}},
    });
  }

  using Scenarios::Run;
  // Declaring this overload would hide the base class's Run for step tables, which the body below
  // calls. The using-declaration above keeps both visible.
  void Run(const InstantCreation& row) {
    Change(TAVERN, {{.index = 0, .duration = 40, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 1000}}});
    Set({{"wood", row.wood}, {"gold", row.gold}, {resources->GetPremiumId(), row.premium}});
    std::vector<Expect> after = {Wood(row.woodAfter), Gold(row.goldAfter), Premium(row.premiumAfter)};
    // A refused creation leaves no instance whose state could be read, so this check is added for
    // accepted rows alone. Fetch covers the refused case by expecting nothing under the id.
    if (row.created) after.push_back(NotBuilding("Test_Building_01"));
    Run({
        {0, CreateInstantly("Test_Building_01", TAVERN), Flag(row.created), {Fetch("Test_Building_01", row.created)}},
        {0, Read(), {}, after},
    });
  }

  // Instant and mixed upgrades: levels 0 and 1 of 40 s, 100 wood and 1000 gold each.
  void PrepareUpgrade(int32_t wood, int32_t gold, int32_t premium) {
    // Both levels carry the same price, so each instant step costs the same 10 premium: 20 pays
    // for creation and one upgrade, 10 for one of the two.
    Change(TAVERN, {{.index = 0, .duration = 40, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 1000}},
                    {.index = 1, .duration = 40, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 1000}}});
    Set({{"wood", wood}, {"gold", gold}, {resources->GetPremiumId(), premium}});
  }

  // The worker scenarios' preparation: every construction of TAVERN takes a "builder".
  void PrepareWorkers(bool levelOne, std::map<std::string, int32_t> amounts) {
    controller->UpdateTime(0);
    BuildingStaticModel& t = Template(TAVERN);
    t.max_per_main_building_level[0] = 1;
    t.max_per_main_building_level[1] = 1;
    // The second cost is not given and keeps its fixture value, since Change leaves unnamed fields
    // alone. These scenarios stock wood, builder and sometimes gems, so that fixture cost has to
    // be payable from them.
    Change(TAVERN, {{.index = 0, .duration = 10, .cost1 = Cost{"wood", 100}}});
    // Set on the template as a whole and not per level, so creation and later upgrades both need
    // the worker. It is an ordinary warehouse amount: taken when a timed construction starts,
    // returned when it ends.
    t.worker_required = "builder";
    if (levelOne) Change(TAVERN, {{.index = 1, .duration = 20, .cost1 = Cost{"wood", 200}}});
    Set(amounts);
  }

  void Prepare(const FreeOperation& row) {
    controller->UpdateTime(0);
    BuildingStaticModel& t = Template(TAVERN);
    t.worker_required = "builder";
    // Level 1 costs 200 wood against 100 for level 0, so a scenario can tell from the remaining
    // wood which of the two was charged.
    Change(TAVERN, {{.index = 0, .duration = 10, .max = row.max, .cost1 = Cost{"wood", 100}},
                    {.index = 1, .duration = row.levelOneDuration, .max = row.max, .cost1 = Cost{"wood", 200}}});
    Set({{"wood", row.wood}, {"builder", row.builder}});
    // A negative value skips the Set and leaves the gems as loaded. Such a row must not state an
    // expectation on gems.
    if (row.gems >= 0) Set({{"gems", row.gems}});
  }
};

// Keyed by scenario name and read with at(), so a misspelt name throws instead of running an empty
// row. Columns are wood, gold and premium before, the outcome, then the same three after. The
// second row shows that stocked wood and gold do not lower the premium price: 10 is still taken
// and both stay untouched.
const std::map<std::string, InstantCreation> INSTANT_CREATION = {
    {"testInstantlyCreationOnlyPremium", {0, 0, 10, true, 0, 0, 0}},
    {"testInstantlyCreationWithRegularResources", {100, 1000, 10, true, 100, 1000, 0}},
    {"testInstantlyCreationWithNoResources", {100, 1000, 5, false, 100, 1000, 5}},
};

// Columns are max, level-1 duration, wood, gems and builder. All rows hold a single builder, so
// one running construction uses up the supply. The last row stocks 400 wood for two creations at
// 100 each and one upgrade at 200.
const std::map<std::string, FreeOperation> FREE_OPERATIONS = {
    {"testFreeCreate", {1, 20, 300, -1, 1}},
    {"testFreeCreateInstantly", {1, 20, 300, 2, 1}},
    {"testFreeBuild", {1, 20, 300, 2, 1}},
    {"testFreeBuildInstantly", {1, 20, 300, 2, 1}},
    {"testFreeFinishInstantly", {1, 20, 300, 2, 1}},
    {"testCreateInstantlyWhileCreating", {2, 20, 300, 2, 1}},
    {"testBuildInstantlyWhileBuilding", {2, 10, 400, 4, 1}},
};

// ---- Creation and upgrade ----

TEST_F(UnitTests, testCreateBuildingInvalidId) {
  // Cost and quantity limit are both met here, so the refusal of "01" can come from the id alone.
  // The second step confirms that a refused id is not charged.
  Change(TAVERN, {{.index = 0, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}}});
  Set({{"wood", 150}, {"gold", 15}});
  Run({
      {0, Create("01", TAVERN), 0, {Code(ErrorCodes::BuildingsInvalidId)}},
      {0, Read(), {}, {Wood(150), Gold(15)}},
  });
}

// With a max of 1 the second Create would also break the quantity limit. The expected code is
// BuildingUsedId, so the id has to be checked before the limit. The 150 wood and 15 gold left
// would cover another building, which rules out the price as the cause.
TEST_F(UnitTests, testCreateBuildingUsedId) {
  Change(TAVERN, {{.index = 0, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}}});
  Set({{"wood", 250}, {"gold", 25}});
  Run({
      {0, Create("building_01", TAVERN), 1, {}},
      {0, Read(), {}, {Wood(150), Gold(15)}},
      {0, Create("building_01", TAVERN), 0, {Code(ErrorCodes::BuildingUsedId)}},
      {0, Read(), {}, {Wood(150), Gold(15)}},
  });
}

// Same steps as testCreationWithNoTime further down; a change to the shared helper affects both.
TEST_F(UnitTests, testCreateBuildingWithNoTime) { CreationWithNoTime(); }

// Follows one 60 s construction through its timer. FinishBuild returns 0 at seconds 0 and 30 and
// leaves the remaining time at 60 and 30. At second 60 it succeeds. At second 90 it returns 0
// again because nothing is under construction any more.
TEST_F(UnitTests, testCreateBuildingWithTime) {
  Change(TAVERN, {{.index = 0, .duration = 60, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}}});
  Set({{"wood", 150}, {"gold", 15}});
  const std::string id = "building_01";
  Run({
      {0, Create(id, TAVERN), 1, {Building(id, 1)}},
      {0, Read(), {}, {Wood(50), Gold(5)}},
      {0, CalculateBuildRemainingTime(id, 0), 60, {}},
      {0, FinishBuild(id), 0, {Building(id, 1), Remaining(id, 0, 60)}},
      {30, FinishBuild(id), 0, {Building(id, 1), Remaining(id, 0, 30)}},
      {60, FinishBuild(id), 1, {Building(id, 0), Remaining(id, 0, 0)}},
      {90, FinishBuild(id), 0, {Building(id, 0), Remaining(id, 0, 0)}},
  });
}

// An instance stands at level -1 until its creation is finished. Costs are taken when a
// construction starts, while the level rises when it finishes: after Build the warehouse is empty,
// yet the level stays 0 until second 120.
TEST_F(UnitTests, testBuildingUpgradeLevel) {
  Change(TAVERN, {{.index = 0, .duration = 60, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}},
                  {.index = 1, .duration = 60, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}}});
  Set({{"wood", 200}, {"gold", 20}});
  const std::string id = "TEST_TAVERN";
  Run({
      {{}, Create(id, TAVERN), 1, {}},
      {{}, Read(), {}, {Wood(100), Gold(10), LevelIs(id, -1), Building(id, 1)}},
      {60, FinishBuild(id), 1, {}},
      {60, Read(), {}, {Wood(100), Gold(10), LevelIs(id, 0), NotBuilding(id)}},
      {60, Build(id, 1), 1, {}},
      {60, Read(), {}, {Wood(0), Gold(0), LevelIs(id, 0), Building(id, 1)}},
      {120, FinishBuild(id), 1, {}},
      {120, Read(), {}, {Wood(0), Gold(0), LevelIs(id, 1), NotBuilding(id)}},
  });
}

// Stock covers three buildings, so the third Create fails on the limit of 2 and not on price. Its
// 100 wood and 10 gold must remain in the warehouse.
TEST_F(UnitTests, testCreateVarious) {
  Change(TAVERN, {{.index = 0, .duration = 10, .max = 2, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}}});
  Set({{"wood", 300}, {"gold", 30}});
  Run({
      {0, Create("building_01", TAVERN), 1, {}},
      {10, FinishBuild("building_01"), 1, {}},
      {10, Create("building_02", TAVERN), 1, {}},
      {20, FinishBuild("building_02"), 1, {}},
      {20, Create("building_03", TAVERN), 0, {Code(ErrorCodes::BuildingsMaxQuantityReached), Wood(100), Gold(10)}},
  });
}

// The upgrade takes its own level's price: 1000 - 100 - 200 = 700 wood and 100 - 10 - 20 = 70
// gold.
TEST_F(UnitTests, testUpgradeBuilding) {
  Change(TAVERN, {{.index = 0, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}},
                  {.index = 1, .duration = 10, .max = 2, .cost1 = Cost{"wood", 200}, .cost2 = Cost{"gold", 20}}});
  Set({{"wood", 1000}, {"gold", 100}});
  const std::string id = "building_01";
  Run({
      {0, Create(id, TAVERN), 1, {Building(id, 0), LevelIs(id, 0)}},
      {0, Build(id, 1), 1, {Building(id, 1), LevelIs(id, 0)}},
      {10, FinishBuild(id), 1, {Building(id, 0), LevelIs(id, 1)}},
      // The fixture's level 2 costs 5000 wood: more than is held.
      {10, Read(), {}, {Wood(700), Gold(70)}},
      {10, Build(id, 2), 0, {Code(ErrorCodes::BuildingsNoResources)}},
  });
}

// Levels 0 and 1 take no time, so the first two calls complete at once and the 10 s level 2 is the
// first to stay open. Repeating that Build is refused for its state: 500 wood and 50 gold are
// left, enough to pay again.
TEST_F(UnitTests, testUpgradeBuildingStillBuilding) {
  Change(TAVERN, {{.index = 0, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}},
                  {.index = 1, .duration = 0, .max = 2, .cost1 = Cost{"wood", 200}, .cost2 = Cost{"gold", 20}},
                  {.index = 2, .duration = 10, .max = 2, .cost1 = Cost{"wood", 200}, .cost2 = Cost{"gold", 20}}});
  Set({{"wood", 1000}, {"gold", 100}});
  Run({
      {0, Create("building_01", TAVERN), 1, {}},
      {0, Build("building_01", 1), 1, {}},
      {0, Build("building_01", 2), 1, {}},
      {0, Build("building_01", 2), 0, {Code(ErrorCodes::BuildingStateInvalid)}},
  });
}

TEST_F(UnitTests, testCreation) {
  Change(TAVERN, {{.index = 0, .duration = 10, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 50}}});
  // Fetched after Change, so the resource names used as keys below are the new "wood" and "gold"
  // and not those of the fixture.
  const BuildingStaticModel& t = Template(TAVERN);
  Set({{t.build_resource_1[0], 500}, {t.build_resource_2[0], 100}});
  const std::string id = "Test_Building_Data_01";
  Run({
      {0, Read(), {}, {Wood(500), Gold(100)}},
      {0, Create(id, t.id), 1, {}},
      {0, Read(), {}, {Wood(400)}},
      {0, Read(), {}, {LevelIs(id, -1), Building(id, 1), Stored(id, 0)}},
      {10, FinishBuild(id), 1, {LevelIs(id, 0)}},
  });
}

// The 2 s construction is overdue at second 5. Last is expected to be 5, the clock of the
// finishing step, and not 2, the second at which the time ran out.
TEST_F(UnitTests, testCheckFinished) {
  Change(TAVERN, {{.index = 0, .duration = 2, .max = 99}});
  const BuildingStaticModel& t = Template(TAVERN);
  // Change gave no costs, so the fixture's prices apply. Reading them from the template keeps the
  // stock exact if the fixture changes.
  Set({{t.build_resource_1[0], t.build_cost_1[0]}, {t.build_resource_2[0], t.build_cost_2[0]}});
  const std::string id = "Test_Building_Data_02";
  Run({
      {0, Create(id, TAVERN), 1, {}},
      {5, CheckBuildCompletion(id), 1, {}},
      {5, FinishBuildInstantly(id), {}, {}},
      {5, Read(), {}, {LevelIs(id, 0), NotBuilding(id), Stored(id, 0), Last(id, 5)}},
  });
}

TEST_F(UnitTests, testCheckUnfinished) {
  // The resource "none" with a cost of 0 clears the fixture's second price, leaving wood as the
  // one thing to stock.
  Change(TAVERN, {{.index = 0, .duration = 10, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"none", 0}}});
  Set({{"wood", 200}});
  const std::string id = "Test_Building_Data_03";
  Run({
      {0, Create(id, TAVERN), 1, {}},
      {5, CheckBuildCompletion(id), 0, {}},
      {5, Read(), {}, {LevelIs(id, -1), Building(id, 1), Stored(id, 0)}},
  });
}

// FinishBuildInstantly still returns 1 after CheckBuildCompletion has reported 1, so the check
// reports completion without raising the level. The finishing call does that.
TEST_F(UnitTests, testUpgrade) {
  Change(TAVERN, {{.index = 0, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"none", 0}},
                  {.index = 1, .duration = 10, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"none", 0}}});
  Set({{"wood", 9999}});
  const std::string id = "Test_Building_Data_04";
  Run({
      {0, Create(id, TAVERN), 1, {}},
      {0, Build(id, 1), 1, {}},
      {20, CheckBuildCompletion(id), 1, {}},
      {20, FinishBuildInstantly(id), 1, {}},
      {20, Read(), {}, {LevelIs(id, 1), NotBuilding(id)}},
  });
}

// ---- Production formulas ----

Call Formula(std::string text, std::function<double()> run) { return {std::move(text), std::move(run)}; }

TEST_F(UnitTests, testBoostedProduction) {
  struct Row {
    // Times are in seconds: last is where the counted period begins, and boostStart with
    // boostDuration gives the window in which the boost applies.
    int64_t last, boostStart;
    int32_t boostDuration;
    int64_t now;
    double expected;
  };
  // At rate 10 and factor 2 the result is the extra brought by the boost, not the total. The
  // period from last to now counts only where it overlaps the boost window. In the last row, 1800
  // to 10000 meets the window 0 to 3600 for 1800 s, which gives 5. A window not yet begun, or over
  // before last, gives 0.
  const Row rows[] = {{0, 0, 3600, 3600, 10},   {0, 7200, 3600, 3600, 0}, {0, 0, 3600, 3601, 10},
                      {4000, 0, 3600, 10000, 0}, {0, 0, 3600, 1800, 5},   {1800, 0, 3600, 2160, 1},
                      {1800, 0, 3600, 10000, 5}};
  std::vector<Step> steps;
  for (const Row& r : rows)
    steps.push_back({{}, Formula("CalculateBoostedProduction", [r] {
                       return BuildingsController::CalculateBoostedProduction(10, r.last, r.boostStart,
                                                                              r.boostDuration, 2, r.now);
                     }),
                     r.expected, {}});
  Run(steps);
}

TEST_F(UnitTests, testRegularProduction) {
  // Pairs of last and now, without a boost: rate times elapsed seconds over 3600. {0, 360} is a
  // tenth of an hour and gives 1; an empty period gives 0.
  const std::array<std::array<int64_t, 2>, 5> rows = {{{0, 3600}, {0, 7200}, {3600, 7200}, {0, 0}, {0, 360}}};
  // Matched to rows by position. Keep one entry per row, as the loop runs over rows.size() and
  // indexes this array unchecked.
  const double expected[] = {10, 20, 10, 0, 1};
  std::vector<Step> steps;
  for (size_t i = 0; i < rows.size(); ++i)
    steps.push_back({{}, Formula("CalculateRegularProduction", [r = rows[i]] {
                       // The row is copied into the lambda because the call runs later, inside
                       // Run, after the loop and its index are gone.
                       return BuildingsController::CalculateRegularProduction(10, r[0], r[1]);
                     }),
                     expected[i], {}});
  Run(steps);
}

TEST_F(UnitTests, testTotalProduction) {
  // Pairs of last and now around a fixed boost from 1800 to 3600 with factor 2. The total is the
  // regular amount plus the boosted extra: {0, 5400} gives 15 + 5 = 20, {1800, 3600} gives 5 + 5 =
  // 10, and {3600, 7200} begins as the boost ends and gives 10.
  const std::array<std::array<int64_t, 2>, 7> rows = {
      {{0, 1800}, {0, 3600}, {0, 5400}, {0, 7200}, {1800, 3600}, {1800, 7200}, {3600, 7200}}};
  const double expected[] = {5, 15, 20, 25, 10, 20, 10};
  std::vector<Step> steps;
  for (size_t i = 0; i < rows.size(); ++i)
    steps.push_back({{}, Formula("CalculateProduction", [r = rows[i]] {
                       return BuildingsController::CalculateProduction(10, r[0], 1800, 1800, 2, r[1]);
                     }),
                     expected[i], {}});
  Run(steps);
}

// ---- Production ----

TEST_F(UnitTests, testProduction) {
  // Ten gold an hour with room for 20. Half an hour yields 5, the four hours up to second 18000
  // would yield 40 but stop at 20, and the next 360 s yield 1. The last step shows that the
  // surplus is dropped and not carried over after collecting.
  Producer(TAVERN, 10, 20, "gold");
  StockLevelZero(TAVERN, Template(TAVERN).build_duration[0]);
  const std::string id = "Test_Building_Data_01";
  Run({
      {0, Create(id, TAVERN), 1, {}},
      {0, FinishBuildInstantly(id), 1, {}},
      {0, ProduceResources(id), 0, {}},
      {0, CollectResources(id), 0, {Stored(id, 0)}},
      {1800, ProduceResources(id), 5, {Stored(id, 5)}},
      {1800, CollectResources(id), 5, {Stored(id, 0)}},
      {3600, ProduceResources(id), 5, {Stored(id, 5)}},
      {3600, CollectResources(id), 5, {Stored(id, 0)}},
      {18000, ProduceResources(id), 20, {Stored(id, 20)}},
      {18000, CollectResources(id), 20, {Stored(id, 0)}},
      {18360, ProduceResources(id), 1, {Stored(id, 1)}},
  });
}

// The building's storage limit also counts what the warehouse holds. With 5 lives held and a
// storage of 5 nothing is produced; once the lives are set to 0, the same second yields 1 for the
// half hour. By second 18000 four hours are worth 8, but 2 lives are already held, so 5 - 2 = 3
// are made.
TEST_F(UnitTests, testCombinedProduction) {
  Producer("LIFE_MINE", 2, 5, "lives");
  Template("LIFE_MINE").build_duration[0] = 10;
  resources->Set("lives", 5);
  StockLevelZero("LIFE_MINE", 10);
  const std::string id = "Test_Building_Data_01";
  // The code expected when a producing call succeeds, checked together with the amount.
  const int32_t none = ErrorCodes::BuildingsNone;
  Run({
      {0, Create(id, "LIFE_MINE"), 1, {}},
      {0, FinishBuildInstantly(id), 1, {}},
      {0, ProduceCombinedResources(id), 0, {}},
      {0, CollectResources(id), 0, {Stored(id, 0)}},
      {1800, ProduceCombinedResources(id), 0, {Stored(id, 0)}},
      {1800, Do("warehouse lives set to 0", [this] { resources->Set("lives", 0); }), {}, {}},
      {1800, ProduceCombinedResources(id), 1, {Code(none), Stored(id, 1)}},
      {1800, CollectResources(id), 1, {Stored(id, 0)}},
      {3600, ProduceCombinedResources(id), 1, {Code(none), Stored(id, 1)}},
      {3600, CollectResources(id), 1, {Stored(id, 0), Amount("lives", 2)}},
      {18000, ProduceCombinedResources(id), 3, {Stored(id, 3)}},
      {18000, CollectResources(id), 3, {Stored(id, 0)}},
  });
}

// VESSIK_ENERGY made free and instant, thirty lives an hour into 60.
void PrepareVessik(BuildingStaticModel& t) {
  // Without a duration, Create completes the building, so the scenarios go straight on to
  // producing with no finish step.
  t.build_duration[0] = 0;
  t.build_resource_1[0] = "none";
  t.build_cost_1[0] = 0;
  t.build_resource_2[0] = "none";
  t.build_cost_2[0] = 0;
  t.resource_production[0] = 30;
  t.resource_storage[0] = 60;
  t.resource_produced[0] = "lives";
}

TEST_F(UnitTests, testCombinedProductionFail) {
  PrepareVessik(Template("VESSIK_ENERGY"));
  resources->Set("lives", 0);
  const std::string id = "Test_Building_Data_01";
  const Call collectAndStore = {"CollectResources, then Store lives the collected amount", [this, id] {
                                  const int32_t collected = controller->CollectResources(id);
                                  // Collecting already moves the lives into the warehouse, as the
                                  // balance of 2 in testCombinedProduction shows. Storing the same
                                  // amount again makes 30 + 30 = 60, which is the storage limit.
                                  // That is why the 180 s up to second 3780, worth 1.5 lives,
                                  // produce nothing.
                                  resources->Store("lives", collected);
                                  return collected;
                                }};
  Run({
      {0, Create(id, "VESSIK_ENERGY"), 1, {}},
      {0, ProduceCombinedResources(id), 0, {}},
      {0, CollectResources(id), 0, {Stored(id, 0)}},
      {3600, ProduceCombinedResources(id), 30, {}},
      {3600, collectAndStore, 30, {Stored(id, 0)}},
      {3600, ProduceCombinedResources(id), 0, {}},
      {3600, collectAndStore, 0, {Stored(id, 0)}},
      {3780, ProduceCombinedResources(id), 0, {}},
      {3780, CollectResources(id), 0, {Stored(id, 0)}},
  });
}

TEST_F(UnitTests, testCombinedProductionWhenFull) {
  PrepareVessik(Template("VESSIK_ENERGY"));
  // Equal to the storage limit, so there is no room from the start and the first hour produces 0.
  // After 3 lives are spent at second 3600 the same second still yields 0: the hour that passed
  // while full is not credited afterwards. In testCombinedProduction the amount is still owed, but
  // there no collection comes between the two producing calls.
  resources->Set("lives", 60);
  const std::string id = "Test_Building_Data_01";
  const Call collectAndStore = {"CollectResources, then Store lives the collected amount", [this, id] {
                                  const int32_t collected = controller->CollectResources(id);
                                  resources->Store("lives", collected);
                                  return collected;
                                }};
  Run({
      {0, Create(id, "VESSIK_ENERGY"), 1, {}},
      {0, ProduceCombinedResources(id), 0, {}},
      {0, CollectResources(id), 0, {Stored(id, 0)}},
      {3600, ProduceCombinedResources(id), 0, {}},
      {3600, collectAndStore, 0, {Stored(id, 0)}},
      {3600, Do("warehouse Spend lives 3", [this] { resources->Spend("lives", 3); }), {}, {Amount("lives", 57)}},
      {3600, ProduceCombinedResources(id), 0, {}},
      {3600, CollectResources(id), 0, {Stored(id, 0)}},
  });
}

// Checks that fractions are not lost. At 2 an hour, 2700 s are worth 1.5 and yield 1. The
// remaining half must be kept for the next call: 900 more seconds add another half and make the
// second unit. Counted from second 2700 alone they would round down to 0.
TEST_F(UnitTests, testProductionPrecision) {
  Producer(TAVERN, 2, 10, "gold");
  StockLevelZero(TAVERN, Template(TAVERN).build_duration[0]);
  const std::string id = "Test_Building_Data_01";
  Run({
      {0, Create(id, TAVERN), 1, {}},
      {0, FinishBuildInstantly(id), 1, {}},
      {2700, ProduceResources(id), 1, {}},
      {3600, ProduceResources(id), 1, {}},
  });
}

// ---- Instant building and main-building upgrades ----

TEST_F(UnitTests, testInstantBuilding) {
  controller->UpdateTime(0);
  Change(TAVERN, {{.index = 0, .duration = 10, .max = 999, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"none", 0}}});
  Set({{"wood", 99999}, {resources->GetPremiumId(), 99999}});
  // Kept apart from and after the Set above, so gems end at 500 even if the premium id is "gems"
  // itself.
  Set({{"gems", 500}});
  // A reference on purpose: the Do steps change durations through it in the middle of the table,
  // and each later price is worked out from the values then in force. Ten seconds with 100 wood
  // cost 2 gems; with the duration at 0 the wood alone costs 1.
  BuildingStaticModel& t = Template(TAVERN);
  Run({
      {0, CreateInstantly("Test_Building_Data_01", TAVERN), 1, {Gems(498)}},
      {0, Do("build_duration[1] 10, gems 500", [&] { t.build_duration[1] = 10, resources->Set("gems", 500); }), {}, {}},
      // Priced from the level-0 entries again; the instance still rises one level.
      {0, BuildInstantly("Test_Building_Data_01", 0), 1, {Gems(498), LevelIs("Test_Building_Data_01", 1)}},
      {0, Do("build_duration[0] 0, gems 500", [&] { t.build_duration[0] = 0, resources->Set("gems", 500); }), {}, {}},
      {0, Create("Test_Building_Data_02", TAVERN), 1, {}},
      {0, FinishBuildInstantly("Test_Building_Data_02"), 0, {Gems(500)}},
      {0, Do("build_duration[0] 0, gems 500", [&] { t.build_duration[0] = 0, resources->Set("gems", 500); }), {}, {}},
      {0, CreateInstantly("Test_Building_Data_03", TAVERN), 1,
       {Building("Test_Building_Data_03", 0), LevelIs("Test_Building_Data_03", 0), Gems(499)}},
      {0, Do("build_duration[1] 0, gems the calculated price", [&] {
         // The duration must change before the price is asked for on the next line, or the price
         // would still include the 10 s.
         t.build_duration[1] = 0;
         // Stocks exactly the calculated price. The following BuildInstantly must leave 0 gems,
         // which ties the quoted price to the amount really charged.
         resources->Set("gems", controller->CalculateBuildPremiumCost("Test_Building_Data_03", 1));
       }),
       {}, {}},
      {0, BuildInstantly("Test_Building_Data_03", 1), 1, {Gems(0)}},
  });
}

// ---- Cancel, instant operations and experience ----

TEST_F(UnitTests, testCancelBuilding) {
  controller->UpdateTime(0);
  Change(TAVERN, {{.index = 0, .duration = 10, .max = 999, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 50}}});
  Set({{"wood", 100}, {"gold", 100}});
  const std::string id = "Test_Building_Data_01";
  Run({
      {0, Create(id, TAVERN), 1, {}},
      {0, Read(), {}, {Fetch(id), Wood(0), Gold(50), LevelIs(id, -1)}},
      {0, CancelBuild(id), 1, {}},
      {0, Read(), {}, {Wood(100), Gold(100), Fetch(id, false)}},
      {0, Do("the second changes; 200 wood, 150 gold", [this] {
         // Change leaves out max, so the 999 set at the start still holds. Level 0 now completes
         // at once, and the second cancellation therefore meets a running upgrade instead of a
         // creation.
         Change(TAVERN, {{.index = 0, .duration = 0, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 50}},
                         {.index = 1, .duration = 10, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 50}}});
         Set({{"wood", 200}, {"gold", 150}});
       }),
       {}, {}},
      {0, Create(id, TAVERN), 1, {}},
      {0, Read(), {}, {Fetch(id), Wood(100), Gold(100), LevelIs(id, 0)}},
      {0, Build(id, 1), 1, {}},
      {0, Read(), {}, {Wood(0), Gold(50), LevelIs(id, 0)}},
      {0, CancelBuild(id), 1, {}},
      {0, Read(), {}, {Fetch(id), LevelIs(id, 0), Wood(100), Gold(100)}},
  });
}

TEST_F(UnitTests, testInstantlyCreationOnlyPremium) { Run(INSTANT_CREATION.at("testInstantlyCreationOnlyPremium")); }

TEST_F(UnitTests, testInstantlyCreationWithRegularResources) {
  Run(INSTANT_CREATION.at("testInstantlyCreationWithRegularResources"));
}

TEST_F(UnitTests, testInstantlyCreationWithNoResources) {
  Run(INSTANT_CREATION.at("testInstantlyCreationWithNoResources"));
}

// The warehouse holds no wood or gold at all, so premium has to cover resources and time alike, 10
// for each of the two levels.
TEST_F(UnitTests, testInstantlyUpgradeWithOnlyPremium) {
  PrepareUpgrade(0, 0, 20);
  const std::string id = "Test_Building_01";
  Run({
      {0, CreateInstantly(id, TAVERN), 1, {Fetch(id)}},
      {0, Read(), {}, {NotBuilding(id), LevelIs(id, 0), Wood(0), Gold(0), Premium(10)}},
      {0, BuildInstantly(id, 1), 1, {}},
      {0, Read(), {}, {NotBuilding(id), LevelIs(id, 1), Wood(0), Gold(0), Premium(0)}},
  });
}

// The same 20 premium is spent although wood and gold would cover both levels; an instant
// operation does not draw on them.
TEST_F(UnitTests, testInstantlyUpgradeWithRegularResources) {
  PrepareUpgrade(200, 2000, 20);
  const std::string id = "Test_Building_01";
  Run({
      {0, CreateInstantly(id, TAVERN), 1, {Fetch(id)}},
      {0, Read(), {}, {NotBuilding(id), LevelIs(id, 0), Wood(200), Gold(2000), Premium(10)}},
      {0, BuildInstantly(id, 1), 1, {}},
      {0, Read(), {}, {NotBuilding(id), LevelIs(id, 1), Wood(200), Gold(2000), Premium(0)}},
  });
}

// The 10 premium pays for the creation. The upgrade is then refused although wood and gold are
// plentiful, since there is no fallback to regular resources, and the level stays 0.
TEST_F(UnitTests, testInstantlyUpgradeWithNoResources) {
  PrepareUpgrade(200, 2000, 10);
  const std::string id = "Test_Building_01";
  Run({
      {0, CreateInstantly(id, TAVERN), 1, {Fetch(id)}},
      {0, Read(), {}, {NotBuilding(id), LevelIs(id, 0), Wood(200), Gold(2000), Premium(0)}},
      {0, BuildInstantly(id, 1), 0, {Code(ErrorCodes::BuildingsNoResources)}},
      {0, Read(), {}, {NotBuilding(id), LevelIs(id, 0), Wood(200), Gold(2000), Premium(0)}},
  });
}

// Combines both ways of paying: wood and gold for a timed creation, then premium for an instant
// upgrade once they are used up. The upgrade succeeds with an empty warehouse.
TEST_F(UnitTests, testMixedUpgradeWithNoResources) {
  PrepareUpgrade(100, 1000, 10);
  const std::string id = "Test_Building_01";
  Run({
      {0, Create(id, TAVERN), 1, {Fetch(id)}},
      {0, Read(), {}, {Building(id, 1), LevelIs(id, -1), Wood(0), Gold(0), Premium(10)}},
      {40, FinishBuild(id), 1, {}},
      {40, Read(), {}, {NotBuilding(id), LevelIs(id, 0), Wood(0), Gold(0), Premium(10)}},
      {40, BuildInstantly(id, 1), 1, {}},
      {40, Read(), {}, {NotBuilding(id), LevelIs(id, 1), Wood(0), Gold(0), Premium(0)}},
  });
}

// Cancelling at second 40 returns the upgrade's 100 wood and 1000 gold but not those spent on the
// creation. Premium is not touched at any step.
TEST_F(UnitTests, testCancelUpgrade) {
  PrepareUpgrade(200, 2000, 10);
  const std::string id = "Test_Building_01";
  Run({
      {0, Create(id, TAVERN), 1, {Fetch(id)}},
      {0, Read(), {}, {Building(id, 1), LevelIs(id, -1), Wood(100), Gold(1000), Premium(10)}},
      {40, FinishBuild(id), 1, {}},
      {40, Read(), {}, {NotBuilding(id), LevelIs(id, 0), Wood(100), Gold(1000), Premium(10)}},
      {40, Build(id, 1), 1, {}},
      {40, Read(), {}, {Building(id, 1), LevelIs(id, 0), Wood(0), Gold(0), Premium(10)}},
      {40, CancelBuild(id), 1, {}},
      {40, Read(), {}, {NotBuilding(id), LevelIs(id, 0), Wood(100), Gold(1000), Premium(10)}},
  });
}

TEST_F(UnitTests, testXpReward) {
  PrepareUpgrade(200, 2000, 10);
  // Adds just the rewards; durations, limits and costs from PrepareUpgrade stay in force. Xp is
  // expected to be 20 after the second finish, the reward of level 1 by itself and not the sum of
  // 30.
  Change(TAVERN, {{.index = 0, .xp = 10}, {.index = 1, .xp = 20}});
  const std::string id = "Test_Building_01";
  Run({
      {0, Create(id, TAVERN), 1, {Fetch(id)}},
      {0, Read(), {}, {Building(id, 1), LevelIs(id, -1), Wood(100), Gold(1000), Premium(10)}},
      {40, FinishBuild(id), 1, {}},
      {40, Read(), {}, {NotBuilding(id), LevelIs(id, 0), Wood(100), Gold(1000), Premium(10), Xp(10)}},
      {40, Build(id, 1), 1, {}},
      {40, Read(), {}, {Building(id, 1), LevelIs(id, 0), Wood(0), Gold(0), Premium(10)}},
      {80, FinishBuild(id), 1, {}},
      {80, Read(), {}, {Building(id, 0), LevelIs(id, 1), Wood(0), Gold(0), Premium(10), Xp(20)}},
  });
}

// ---- Workers ----

TEST_F(UnitTests, testWorkerRequiredForCreate) {
  PrepareWorkers(false, {{"wood", 100}, {"builder", 1}});
  Run({
      {0, Create("Test_Building_01", TAVERN), 1, {Wood(0), Builder(0)}},
      {10, FinishBuild("Test_Building_01"), 1, {Wood(0), Builder(1)}},
  });
}

// Wood is sufficient, so the missing builder is the cause. The refusal must come before anything
// is charged or created.
TEST_F(UnitTests, testWorkerRequiredForCreateFail) {
  PrepareWorkers(false, {{"wood", 100}, {"builder", 0}});
  Run({
      {0, Create("Test_Building_01", TAVERN), 0,
       {Code(ErrorCodes::BuildingsWorkerNotAvailable), Wood(100), Builder(0), Fetch("Test_Building_01", false)}},
  });
}

// Two gems replace both the 100 wood and the 10 s. The builder count ends where it began, and the
// next scenario shows that none is needed.
TEST_F(UnitTests, testWorkerRequiredForCreateInstant) {
  PrepareWorkers(false, {{"wood", 100}, {"builder", 1}, {"gems", 2}});
  Run({{0, CreateInstantly("Test_Building_01", TAVERN), 1, {Wood(100), Gems(0), Builder(1)}}});
}

TEST_F(UnitTests, testWorkerNotRequiredForCreateInstant) {
  PrepareWorkers(false, {{"wood", 100}, {"builder", 0}, {"gems", 2}});
  Run({{0, CreateInstantly("Test_Building_01", TAVERN), 1, {Wood(100), Gems(0), Builder(0)}}});
}

// The single builder has to be back at second 10 for the upgrade to start, and the 20 s of level 1
// then run to second 30.
TEST_F(UnitTests, testWorkerRequiredForBuild) {
  PrepareWorkers(true, {{"wood", 300}, {"builder", 1}});
  const std::string id = "Test_Building_01";
  Run({
      {0, Create(id, TAVERN), 1, {Wood(200), Builder(0)}},
      {10, FinishBuild(id), 1, {Wood(200), Builder(1)}},
      {10, Build(id, 1), 1, {Wood(0), Builder(0)}},
      {30, FinishBuild(id), 1, {Wood(0), Builder(1)}},
  });
}

// The instant upgrade is paid with gems in full, 4 for 200 wood and 20 s, although the 200 wood
// left would have covered the regular price.
TEST_F(UnitTests, testWorkerRequiredForBuildInstant) {
  PrepareWorkers(true, {{"wood", 300}, {"gems", 4}, {"builder", 1}});
  const std::string id = "Test_Building_01";
  Run({
      {0, Create(id, TAVERN), 1, {Wood(200), Gems(4), Builder(0)}},
      {10, FinishBuild(id), 1, {Wood(200), Gems(4), Builder(1)}},
      {10, BuildInstantly(id, 1), 1, {Wood(200), Gems(0), Builder(1)}},
  });
}

// Finishing buys only the time still open, because the wood was paid when the upgrade began. The
// builder returns at once instead of at second 30.
TEST_F(UnitTests, testWorkerRequiredForFinishInstant) {
  PrepareWorkers(true, {{"wood", 300}, {"gems", 1}, {"builder", 1}});
  const std::string id = "Test_Building_01";
  Run({
      {0, Create(id, TAVERN), 1, {Wood(200), Gems(1), Builder(0)}},
      {10, FinishBuild(id), 1, {Wood(200), Gems(1), Builder(1)}},
      {10, Build(id, 1), 1, {Wood(0), Gems(1), Builder(0)}},
      {20, FinishBuildInstantly(id), 1, {Wood(0), Gems(0), Builder(1)}},  // 10 s left: 1
  });
}

// ---- Free operations ----

TEST_F(UnitTests, testFreeCreate) {
  Prepare(FREE_OPERATIONS.at("testFreeCreate"));
  const std::string id = "Test_Building_01";
  Run({
      {0, Create(id, TAVERN, false), 1, {}},
      {0, Read(), {}, {Wood(300), Builder(0)}},
      {10, FinishBuild(id), 1, {}},
      {10, Read(), {}, {Wood(300), Builder(1)}},
  });
}

TEST_F(UnitTests, testFreeCreateInstantly) {
  Prepare(FREE_OPERATIONS.at("testFreeCreateInstantly"));
  Run({
      {0, CreateInstantly("Test_Building_01", TAVERN, false), 1, {}},
      {0, Read(), {}, {Wood(300), Gems(2), Builder(1)}},
  });
}

// The free instant creation provides a level-0 building at second 0, so the timed free upgrade can
// be checked alone. The upgrade takes its 20 s and holds the builder, yet wood and gems are
// unchanged.
TEST_F(UnitTests, testFreeBuild) {
  Prepare(FREE_OPERATIONS.at("testFreeBuild"));
  const std::string id = "Test_Building_01";
  Run({
      {0, CreateInstantly(id, TAVERN, false), 1, {LevelIs(id, 0)}},
      {0, Read(), {}, {Wood(300), Gems(2), Builder(1)}},
      {0, Build(id, 1, false), 1, {}},
      {0, Read(), {}, {Wood(300), Gems(2), Builder(0)}},
      {20, FinishBuild(id), 1, {}},
      {20, Read(), {}, {Wood(300), Gems(2), Builder(1)}},
  });
}

TEST_F(UnitTests, testFreeBuildInstantly) {
  Prepare(FREE_OPERATIONS.at("testFreeBuildInstantly"));
  const std::string id = "Test_Building_01";
  Run({
      {0, CreateInstantly(id, TAVERN, false), 1, {}},
      {0, Read(), {}, {Wood(300), Gems(2), Builder(1)}},
      {0, BuildInstantly(id, 1, false), 1, {}},
      {0, Read(), {}, {Wood(300), Gems(2), Builder(1)}},
  });
}

// The first creation holds the only builder. The second is accepted all the same because it is
// instant, and it must not release the builder that the first still uses.
TEST_F(UnitTests, testCreateInstantlyWhileCreating) {
  Prepare(FREE_OPERATIONS.at("testCreateInstantlyWhileCreating"));
  Run({
      {0, Create("Test_Building_01", TAVERN), 1, {}},
      {0, Read(), {}, {Builder(0)}},
      {0, CreateInstantly("Test_Building_02", TAVERN), 1, {}},
      {0, Read(), {}, {Builder(0)}},
      {0, Read(), {}, {Building("Test_Building_02", 0)}},
  });
}

// Both buildings need level 0 before the overlap can be set up, so they are created one after the
// other with the single builder. At second 20 the upgrade of the first uses the last 200 wood and
// the builder; the second is then upgraded with gems alone.
TEST_F(UnitTests, testBuildInstantlyWhileBuilding) {
  Prepare(FREE_OPERATIONS.at("testBuildInstantlyWhileBuilding"));
  const std::string first = "Test_Building_01";
  const std::string second = "Test_Building_02";
  Run({
      {0, Create(first, TAVERN), 1, {}},
      {0, Read(), {}, {Builder(0)}},
      {10, FinishBuild(first), 1, {}},
      {10, Read(), {}, {Builder(1)}},
      {10, Create(second, TAVERN), 1, {}},
      {10, Read(), {}, {Builder(0), Building(second, 1)}},
      {20, FinishBuild(second), 1, {}},
      {20, Read(), {}, {Builder(1), Building(second, 0)}},
      {20, Build(first, 1), 1, {}},
      {20, Read(), {}, {Builder(0), Building(first, 1)}},
      {20, BuildInstantly(second, 1), 1, {}},
      {20, Read(), {}, {Builder(0), Building(second, 0)}},
  });
}

// The upgrade is charged, 300 - 200 = 100 wood, while the finish is free: the 10 s still open cost
// no gems, and the builder comes back.
TEST_F(UnitTests, testFreeFinishInstantly) {
  Prepare(FREE_OPERATIONS.at("testFreeFinishInstantly"));
  const std::string id = "Test_Building_01";
  Run({
      {0, CreateInstantly(id, TAVERN, false), 1, {}},
      {0, Read(), {}, {Wood(300), Gems(2), Builder(1)}},
      {0, Build(id, 1), 1, {}},
      {0, Read(), {}, {Wood(100), Gems(2), Builder(0)}},
      {10, FinishBuildInstantly(id, false), 1, {}},
      {10, Read(), {}, {Wood(100), Gems(2), Builder(1)}},
  });
}

// ---- Constructions without time ----

TEST_F(UnitTests, testCreationWithNoTime) { CreationWithNoTime(); }

// Both levels complete within their own call, each charged once: 250 - 100 - 100 = 50 wood and 25
// - 10 - 10 = 5 gold.
TEST_F(UnitTests, testBuildWithNoTime) {
  Change(TAVERN, {{.index = 0, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}},
                  {.index = 1, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}}});
  Set({{"wood", 250}, {"gold", 25}});
  Run({
      {0, Create("building_01", TAVERN), 1, {Building("building_01", 0)}},
      {0, Read(), {}, {Wood(150), Gold(15)}},
      {0, Build("building_01", 1), 1, {Building("building_01", 0)}},
      {0, Read(), {}, {Wood(50), Gold(5)}},
  });
}

// An instant level followed by a timed one: the upgrade is charged at second 0, and finishing it
// at second 10 takes nothing more.
TEST_F(UnitTests, testBuildWithMixedTime) {
  Change(TAVERN, {{.index = 0, .duration = 0, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}},
                  {.index = 1, .duration = 10, .max = 1, .cost1 = Cost{"wood", 100}, .cost2 = Cost{"gold", 10}}});
  Set({{"wood", 250}, {"gold", 25}});
  Run({
      {0, Create("building_01", TAVERN), 1, {Building("building_01", 0)}},
      {0, Read(), {}, {Wood(150), Gold(15)}},
      {0, Build("building_01", 1), 1, {Building("building_01", 1)}},
      {0, Read(), {}, {Wood(50), Gold(5)}},
      {10, FinishBuild("building_01"), 1, {Building("building_01", 0)}},
      {10, Read(), {}, {Wood(50), Gold(5)}},
  });
}

TEST_F(UnitTests, testSimpleBuild) {
  Template("SIMPLE_BUILDING");
  resources->Set("wood", 1000);
  BuildingStaticModel& main = Template("MAIN_BUILDING");
  // Levels 0 to 5 take 10, 20, 30, 40, 50 and 60 s. Each upgrade starts as the previous one ends,
  // so the finishing seconds are running totals from level 1 on: 20, 50, 90, 140, 200. Change the
  // formula and the clock column in the table must follow.
  for (size_t k = 0; k < 6; ++k) {
    main.build_cost_1.at(k) = 0;
    main.build_duration.at(k) = 10 * static_cast<int32_t>(k + 1);
  }
  // The instance made by setup, already at level 0, which is why the table begins with the upgrade
  // to level 1.
  const std::string id = "MAIN_BUILDING";
  Run({
      {{}, Build(id, 1), 1, {}},
      {20, FinishBuild(id), 1, {}},
      {20, Build(id, 2), 1, {}},
      {50, FinishBuild(id), 1, {}},
      {50, Build(id, 3), 1, {}},
      {90, FinishBuild(id), 1, {}},
      {90, Build(id, 4), 1, {}},
      {140, FinishBuild(id), 1, {}},
      {140, Build(id, 5), 1, {}},
      {200, FinishBuild(id), 1, {LevelIs(id, 5)}},
      {200, Create("ID1", "SIMPLE_BUILDING"), 1, {}},
  });
}

// ---- Production around construction ----

void PrepareTavernProduction(BuildingStaticModel& t) {
  t.max_per_main_building_level[0] = 1;
  t.build_cost_1[0] = 0;
  t.build_cost_2[0] = 0;
  // Long enough for a producing call to fall inside the construction, and with 60 gold an hour,
  // half an hour afterwards gives exactly 30.
  t.build_duration[0] = 60;
  t.resource_produced[0] = "gold";
  t.resource_production[0] = 60;
  t.resource_storage[0] = 60;
}

TEST_F(UnitTests, testProduceWhileCreating) {
  const std::string id = "Tavern_Production_01";
  // Makes sure the template was loaded before the next line edits it.
  Run({{{}, Read(), {}, {TemplateFound(TAVERN)}}});
  PrepareTavernProduction(Template(TAVERN));
  // Producing during construction is refused with an error code, unlike producing just after the
  // finish, which returns 0 without one being expected. The finish price is worked out inside a
  // step because it depends on the clock and on the instance: at second 30, half of the minute
  // remains.
  Run({
      {0, Create(id, TAVERN), 1, {LevelIs(id, -1), Building(id, 1)}},
      {30, ProduceResources(id), 0, {Code(ErrorCodes::BuildingStateInvalid)}},
      {30, Do("gems set to the finish price", [this, id] {
         resources->Set("gems", controller->CalculateFinishPremiumCost(id, 0));
       }),
       {}, {}},
      {30, FinishBuildInstantly(id), 1, {LevelIs(id, 0), Building(id, 0)}},
      {30, ProduceResources(id), 0, {Stored(id, 0)}},
      {1830, ProduceResources(id), 30, {Stored(id, 30)}},
  });
}

TEST_F(UnitTests, testProductionWithCorruptedBuilding) {
  const std::string id = "Tavern_Production_01";
  Run({{{}, Read(), {}, {TemplateFound(TAVERN)}}});
  PrepareTavernProduction(Template(TAVERN));
  // Clearing the flag by hand leaves a building that claims to be finished yet still has level -1.
  // ProduceResources must refuse it all the same, so the flag alone cannot be what it relies on.
  Run({
      {0, Create(id, TAVERN), 1, {LevelIs(id, -1), Building(id, 1)}},
      {0, Do("bIsBuilding set to 0", [this, id] { controller->GetData(id)->bIsBuilding = 0; }), {}, {}},
      {3600, ProduceResources(id), 0, {Code(ErrorCodes::BuildingStateInvalid), Stored(id, 0)}},
  });
}

// ---- Limits and housekeeping ----

TEST_F(UnitTests, testCapacity) {
  Run({{{}, Read(), {}, {TemplateFound(TAVERN)}}});
  // Level 0 produces nothing and stores 60, so the scenario is about capacity alone. A building
  // under creation counts for 0, one being upgraded keeps its old level's 60, and a finished level
  // replaces the old value: 120 and not 180.
  Storing({{0, 0, 60}});
  const std::string id = "Test_Building_03";
  Run({
      {{}, Create(id, TAVERN), 1, {LevelIs(id, -1), Building(id, 1)}},
      {0, CalculateMaxCapacity("gold"), 0, {}},
      {60, FinishBuild(id), 1, {LevelIs(id, 0), Building(id, 0)}},
      {60, CalculateMaxCapacity("gold"), 60, {}},
      {60, Do("level 1 changed", [this] { Storing({{1, 0, 120}}); }), {}, {}},
      {60, Build(id, 1), 1, {LevelIs(id, 0), Building(id, 1)}},
      {60, CalculateMaxCapacity("gold"), 60, {}},
      {120, FinishBuild(id), 1, {LevelIs(id, 1), Building(id, 0)}},
      {120, CalculateMaxCapacity("gold"), 120, {}},
  });
}

TEST_F(UnitTests, testMaxUpgradeWithBuild) {
  Run({{{}, Read(), {}, {TemplateFound(TAVERN)}}});
  // All three levels are free and a minute long, so the 100 gems go on time alone. The refusal at
  // level 3 relies on level 2 being the template's last.
  Storing({{0, 0, 60}, {1, 0, 60}, {2, 0, 60}});
  resources->Set("gems", 100);
  const std::string id = "TEST_BUILDING";
  Run({
      {{}, Create(id, TAVERN), 1, {LevelIs(id, -1)}},
      {{}, FinishBuildInstantly(id), 1, {LevelIs(id, 0)}},
      {{}, BuildInstantly(id, 1), 1, {LevelIs(id, 1)}},
      {{}, BuildInstantly(id, 2), 1, {LevelIs(id, 2)}},
      {{}, BuildInstantly(id, 3), 0, {Code(ErrorCodes::BuildingsMaxLevelReached), LevelIs(id, 2)}},
  });
}

// Reaches the same top level through Build and FinishBuildInstantly. The limit must stop Build
// itself, before there is anything to finish.
TEST_F(UnitTests, testMaxUpgradeWithFinish) {
  Run({{{}, Read(), {}, {TemplateFound(TAVERN)}}});
  Storing({{0, 0, 60}, {1, 0, 60}, {2, 0, 60}});
  resources->Set("gems", 100);
  const std::string id = "TEST_BUILDING";
  Run({
      {{}, Create(id, TAVERN), 1, {LevelIs(id, -1)}},
      {{}, FinishBuildInstantly(id), 1, {LevelIs(id, 0)}},
      {{}, Build(id, 1), 1, {LevelIs(id, 0)}},
      {{}, FinishBuildInstantly(id), 1, {LevelIs(id, 1)}},
      {{}, Build(id, 2), 1, {LevelIs(id, 1)}},
      {{}, FinishBuildInstantly(id), 1, {LevelIs(id, 2)}},
      {{}, Build(id, 3), 0, {Code(ErrorCodes::BuildingsMaxLevelReached), LevelIs(id, 2)}},
  });
}

// The building is left under construction on purpose. Clear has to drop the loaded templates as
// well as the instances, so neither lookup may find anything afterwards.
TEST_F(UnitTests, testClear) {
  Run({{{}, Read(), {}, {TemplateFound(TAVERN)}}});
  Storing({{0, 0, 60}});
  resources->Set("gems", 100);
  Run({
      {{}, Create("TEST_BUILDING", TAVERN), 1, {LevelIs("TEST_BUILDING", -1)}},
      {{}, Do("Clear", [this] { controller->Clear(); }), {}, {}},
      {{}, Read(), {}, {TemplateFound(TAVERN, false), Fetch("TEST_BUILDING", false)}},
  });
}

TEST_F(UnitTests, testRemoveResources) {
  Run({{{}, Read(), {}, {TemplateFound(TAVERN)}}});
  // One hundred gold an hour with room for 100, so the hour from second 60 to 3660 fills the
  // building exactly.
  Storing({{0, 100, 100}});
  resources->Set("gold", 0);
  // RemoveResources returns what it really took. Asking for 100 when 60 are stored gives 60 and
  // leaves 0, so the stored amount does not go below zero.
  const std::string id = "TEST_BUILDING";
  Run({
      {{}, Create(id, TAVERN), 1, {LevelIs(id, -1)}},
      {60, FinishBuild(id), 1, {LevelIs(id, 0), Stored(id, 0)}},
      {3660, ProduceResources(id), 100, {Stored(id, 100)}},
      {3660, RemoveResources(id, 40), 40, {Stored(id, 60)}},
      {3660, RemoveResources(id, 100), 60, {Stored(id, 0)}},
  });
}

// The suite's entry: GoogleTest runs the set-up before each scenario, in this order, and
// prints the summary; a failed expectation ends only its own scenario.
struct DoTests {
  // An ordinary static member, not the program's entry point; the global function below calls it.
  // GoogleTest receives the arguments by address so that it can remove the flags it recognises.
  static int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Returns 0 when every scenario passes and 1 otherwise. Passing it on makes it the exit status
    // that a build script sees.
    return RUN_ALL_TESTS();
  }
};

}  // namespace framework::morvane::buildings::test

// The entry point has to be in the global namespace, so it stands outside the one above and only
// forwards.
int main(int argc, char** argv) { return framework::morvane::buildings::test::DoTests::main(argc, argv); }
