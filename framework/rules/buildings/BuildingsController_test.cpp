// The engine's registries, clock, id rules, record builders, workers and build gates.
#include "framework/rules/buildings/BuildingsController.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/rules/buildings/BuildingsTestWorld.h"
#include "framework/server/ErrorCodes.h"

namespace framework::morvane::buildings {
namespace {

using testworld::Instance;
using TemplatePointer = BuildingsController::TemplatePointer;
using DataPointer = BuildingsController::DataPointer;

// A one-level template that costs nothing, needs no worker and allows ten instances.
TemplatePointer Template(std::string id) {
  auto t = std::make_shared<BuildingStaticModel>(testworld::World::MakeTemplate(std::move(id), 1));
  // One entry is enough for every main building level, because a level past the end of the array
  // reads the last entry.
  t->max_per_main_building_level = {10};
  return t;
}

TEST(BuildingsController, ANewEngineIsEmpty) {
  BuildingsController engine;
  EXPECT_EQ(engine.main_building_id, "MAIN_BUILDING");
  EXPECT_EQ(engine.time, 0);
  EXPECT_EQ(engine.TemplatesList(), "[]");
  EXPECT_EQ(engine.QuantityOf("anything"), 0);
  EXPECT_EQ(engine.lastOperation, nullptr);
  // The warehouse exists from construction on, so the tests below can set amounts in it without
  // installing one first.
  ASSERT_NE(engine.resources, nullptr);
  EXPECT_TRUE(engine.resources->resources.empty());
  EXPECT_TRUE(engine.buildings_data.empty());
  EXPECT_EQ(engine.GetTemplate("X"), nullptr);
  EXPECT_EQ(engine.GetData("X"), nullptr);
  EXPECT_TRUE(engine.IsIdAvailable("X"));
  // The clock takes the value it is given, even a negative one; nothing clamps it to zero.
  engine.UpdateTime(-5);
  EXPECT_EQ(engine.time, -5);
}

// The steps share one engine and run in order, so each row states the totals after every step
// before it. Counters and the instance registry are checked separately because they may disagree:
// RemoveData("a1") drops an instance yet leaves A at 2, and the next Init sets A to 0 while two
// instances stay registered.
TEST(BuildingsController, CountersFollowRegistrationInitAndClearing) {
  BuildingsController engine;
  struct Step {
    const char* what;
    std::function<void()> run;
    std::map<std::string, int32_t> counts;  // A, B and the unregistered template O
    size_t instances;
  };
  const std::string templates = R"([{"id":"A"},{"id":"B"}])";
  // O shows the limits of a reset. Its template is never registered, so once SetData has raised
  // its counter to 1, Init, ClearData and Clear all leave it there, even after its instance is
  // gone. SetData of the registered id a1 with template B changes neither the stored record nor a
  // counter.
  const Step steps[] = {
      {"Init", [&] { ASSERT_TRUE(engine.Init(templates).ok()); }, {{"A", 0}, {"B", 0}, {"O", 0}}, 0},
      {"SetData two new of A",
       [&] { engine.SetData({Instance("a1", "A", 0), Instance("a2", "A", 0)}); },
       {{"A", 2}, {"B", 0}, {"O", 0}}, 2},
      {"SetData a registered id", [&] { engine.SetData({Instance("a1", "B", 3)}); }, {{"A", 2}, {"B", 0}, {"O", 0}}, 2},
      {"SetData of an unregistered template", [&] { engine.SetData({Instance("o1", "O", 0)}); },
       {{"A", 2}, {"B", 0}, {"O", 1}}, 3},
      {"RemoveData", [&] { engine.RemoveData("a1"); }, {{"A", 2}, {"B", 0}, {"O", 1}}, 2},
      {"RemoveData of an unknown id", [&] { engine.RemoveData("zz"); }, {{"A", 2}, {"B", 0}, {"O", 1}}, 2},
      {"Init again", [&] { ASSERT_TRUE(engine.Init(R"([{"id":"A"}])").ok()); }, {{"A", 0}, {"B", 0}, {"O", 1}}, 2},
      {"SetData of B", [&] { engine.SetData({Instance("b1", "B", 0)}); }, {{"A", 0}, {"B", 1}, {"O", 1}}, 3},
      {"ClearData", [&] { engine.ClearData(); }, {{"A", 0}, {"B", 0}, {"O", 1}}, 0},
      {"SetData after ClearData", [&] { engine.SetData({Instance("a1", "A", 0), Instance("b2", "B", 0)}); },
       {{"A", 1}, {"B", 1}, {"O", 1}}, 2},
      {"ClearTemplates keeps counters", [&] { engine.ClearTemplates(); }, {{"A", 1}, {"B", 1}, {"O", 1}}, 2},
      {"Clear", [&] {
         // The previous step emptied the templates, so they are loaded again to give Clear
         // something to remove. Init puts A and B back to 0, a3 raises A to 1, and Clear must
         // bring A to 0 and drop all three instances.
         ASSERT_TRUE(engine.Init(templates).ok());
         engine.SetData({Instance("a3", "A", 0)});
         engine.Clear();
       },
       {{"A", 0}, {"B", 0}, {"O", 1}}, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // An ASSERT inside a step's lambda returns from that lambda alone, so the loop goes on and the
    // counts below are still checked after a failed Init.
    step.run();
    for (const auto& [id, count] : step.counts) EXPECT_EQ(engine.QuantityOf(id), count) << id;
    EXPECT_EQ(engine.buildings_data.size(), step.instances);
  }
  // Clear has dropped the templates as well as the instances. The SetData calls that follow
  // therefore run with no template registered, which does not stop an instance from being stored.
  EXPECT_EQ(engine.TemplatesList(), "[]");
  // A registered id keeps its first record.
  engine.SetData({Instance("k", "A", 1)});
  engine.SetData({Instance("k", "B", 2)});
  EXPECT_EQ(engine.GetData("k")->templateId, "A");
}

TEST(BuildingsController, TemplatesAreListedInRegistrationOrder) {
  BuildingsController engine;
  ASSERT_TRUE(engine.Init(R"([{"id":"TAVERN"},{"id":"MAIN_BUILDING"}])").ok());
  // TAVERN is already registered, so the new record takes over its place instead of moving to the
  // end, and the null pointer adds no entry.
  engine.SetTemplates({Template("LIFE_MINE"), Template("TAVERN"), nullptr});
  // A comma follows every id, the last one included, while an empty registry gives plain "[]".
  // Code that reads this text has to expect the trailing comma.
  EXPECT_EQ(engine.TemplatesList(), "[TAVERN,MAIN_BUILDING,LIFE_MINE,]");
  EXPECT_EQ(engine.GetTemplate("TAVERN")->worker_required, "none");  // replaced in its place
}

TEST(BuildingsController, ABrokenTemplateTextLoadsNothing) {
  // In order: an array that is never closed, an object in place of the array, an element that is
  // not an object, and a cost that is not a number. The last two begin with a valid A, so they
  // would expose a loader that registers templates as it goes.
  const char* texts[] = {"[{\"id\":\"A\"", "{\"id\":\"A\"}", "[{\"id\":\"A\"}, 3]",
                         "[{\"id\":\"A\"}, {\"id\":\"B\",\"build_cost_1\":[\"x\"]}]"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    BuildingsController engine;
    // The instance brings A's counter to 1 before the load. A successful Init would reset it to 0,
    // so finding 1 afterwards shows that a failed one leaves the counters alone too.
    engine.SetData({Instance("a", "A", 0)});
    EXPECT_FALSE(engine.Init(text).ok());
    EXPECT_EQ(engine.TemplatesList(), "[]");
    EXPECT_EQ(engine.QuantityOf("A"), 1);
  }
}

TEST(BuildingsController, RegistriesHandOutTheRegisteredRecordsThemselves) {
  BuildingsController engine;
  const TemplatePointer tavern = Template("TAVERN");
  tavern->max_per_main_building_level = {1};
  engine.SetTemplates({tavern});
  // This instance plays two parts: its id makes it the main building, whose level picks the limit,
  // and its template makes it the one TAVERN already counted. With a limit of 1 the gate is
  // therefore closed, and raising the limit to 2 opens it.
  const DataPointer main = Instance("MAIN_BUILDING", "TAVERN", 0);
  engine.SetData({main});
  ASSERT_FALSE(engine.CanBeBuiltByQuantity("TAVERN"));

  // A template changed through GetTemplate is used by the next operation.
  engine.GetTemplate("TAVERN")->max_per_main_building_level = {2};
  EXPECT_TRUE(engine.CanBeBuiltByQuantity("TAVERN"));
  // A record fetched once shows every later change to the registered instance.
  const DataPointer fetched = engine.GetData("MAIN_BUILDING");
  EXPECT_EQ(fetched, main);
  main->level = 4;
  EXPECT_EQ(fetched->level, 4);
  EXPECT_TRUE(engine.CanBeBuiltByLevel("TAVERN", 0));
}

TEST(BuildingsController, AnIdIsValidWhenItHoldsALetter) {
  BuildingsController engine;
  // Digits and underscores alone do not make an id valid, nor do bytes outside ASCII; one ASCII
  // letter at any position does, whatever its case.
  const std::pair<const char*, bool> cases[] = {
      {"01", false}, {"123_456", false}, {"", false},  {"__", false},     {"a", true},       {"1a", true},
      {"1Z2", true}, {"99x", true},      {"x99", true}, {"\xc3\xa9", false}, {"MAIN_BUILDING", true},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(engine.IsValidId(id), valid) << id;
}

TEST(BuildingsController, BuildersWriteTheirCodeIdsMessageAndTime) {
  BuildingsController engine;
  // The clock differs from the 7 passed to the builders that take a time, so the expected time of
  // a row tells its source: 7 comes from the argument, 99 from the engine's clock.
  engine.UpdateTime(99);
  using Record = BuildingsController::RecordPointer;
  struct Row {
    std::function<Record()> build;
    int32_t code;
    // Optional fields keep an absent id apart from an empty one. GenerateAllWorkersUsedError
    // writes empty ids, whereas a builder that has no value for an id leaves it absent; only the
    // message text turns an absent argument into "null".
    std::optional<std::string> dataId, templateId, message;
    int64_t time;
  };
  const std::optional<std::string> none;
  const Row rows[] = {
      {[&] { return engine.GenerateMissingTemplateError("TAVERN", 7); }, ErrorCodes::BuildingsInvalidTemplateId, none,
       "TAVERN", "Missing template with id TAVERN", 7},
      {[&] { return engine.GenerateMissingDataError("t1", 7); }, ErrorCodes::BuildingsInvalidInstanceId, "t1", none,
       "Missing instance with id t1", 7},
      {[&] { return engine.GenerateMissingMainBuildingError("t1", "TAVERN", 7); },
       ErrorCodes::BuildingsMainBuildingMissing, "t1", "TAVERN", "Missing main building to build t1 with template TAVERN",
       7},
      {[&] { return engine.GenerateMaxQuantityReachedError("t1", "TAVERN", 7); }, ErrorCodes::BuildingsMaxQuantityReached,
       "t1", "TAVERN", "Max amount of buildings of type TAVERN when building t1", 7},
      {[&] { return engine.GenerateInvalidDefinitionError("t1", "TAVERN", 7); }, ErrorCodes::BuildingsInvalidDefinition,
       "t1", "TAVERN", "Building construction definition with template TAVERN is invalid.", 7},
      {[&] { return engine.GenerateMaxLevelReachedError("t1", "TAVERN", 7); }, ErrorCodes::BuildingsMaxLevelReached, "t1",
       "TAVERN", "Building t1 with template TAVERN has reached max level.", 7},
      {[&] { return engine.GenerateNoResourcesError("t1", "TAVERN", 7); }, ErrorCodes::BuildingsNoResources, "t1",
       "TAVERN", "Not enough resource to build t1 with template TAVERN", 7},
      {[&] { return engine.GenerateNoProductionError("t1", "TAVERN", 7); }, ErrorCodes::BuildingsNoProduction, "t1",
       "TAVERN", "Building t1 with template TAVERN has no production defined.", 7},
      {[&] { return engine.GenerateInvalidOperationError("t1", "TAVERN", 7); }, ErrorCodes::BuildingsInvalidOperation,
       "t1", "TAVERN", "Invalid operation over t1 with template TAVERN", 7},
      {[&] { return engine.GenerateInvalidMainBuildingLevelError("t1", "TAVERN", 7); },
       ErrorCodes::BuildingsInvalidMainBuildingLevel, "t1", "TAVERN",
       "Main building level requirement not met by t1 with template TAVERN", 7},
      {[&] { return engine.GenerateInvalidIdError("01"); }, ErrorCodes::BuildingsInvalidId, "01", none,
       "Id 01 is not valid for new buildings. It should contain at least a letter.", 99},
      {[&] { return engine.GenerateIdUsedError("t1"); }, ErrorCodes::BuildingUsedId, "t1", none,
       "Id t1 is already in use by another building. Use unique Ids.", 99},
      {[&] { return engine.GenerateInvalidStateError("t1", "TAVERN"); }, ErrorCodes::BuildingStateInvalid, "t1",
       "TAVERN", "Building t1 with template TAVERN is in a state where the operation can't be performed.", 99},
      {[&] { return engine.GenerateWorkerNotAvailableError("t1", "TAVERN", 7); },
       ErrorCodes::BuildingsWorkerNotAvailable, "t1", "TAVERN",
       "Building t1 with template TAVERN needs a worker but there is none available.", 7},
      {[&] { return engine.GenerateAllWorkersUsedError(2, 2, 0); }, ErrorCodes::BuildingsMaxWorkersUsed, "", "",
       "There are 2/2 workers being used, so no more workers can be used. (Workers in resources = 0", 99},
      // Absent texts and negative numbers.
      {[&] { return engine.GenerateMissingMainBuildingError(std::nullopt, std::nullopt, -3); },
       ErrorCodes::BuildingsMainBuildingMissing, none, none, "Missing main building to build null with template null",
       -3},
      {[&] { return engine.GenerateAllWorkersUsedError(-1, 0, 5); }, ErrorCodes::BuildingsMaxWorkersUsed, "", "",
       "There are -1/0 workers being used, so no more workers can be used. (Workers in resources = 5", 99},
  };
  for (const Row& row : rows) {
    const Record record = row.build();
    SCOPED_TRACE(row.message.value_or("?"));
    EXPECT_FALSE(record->success);
    EXPECT_EQ(record->errorCode, row.code);
    EXPECT_EQ(record->buildingDataId, row.dataId);
    EXPECT_EQ(record->buildingTemplateId, row.templateId);
    EXPECT_EQ(record->message, row.message);
    EXPECT_EQ(record->time, row.time);
    // An error record carries no payload: its resources, amounts and experience stay blank
    // whichever check refused.
    EXPECT_TRUE(record->resources.empty());
    EXPECT_TRUE(record->amounts.empty());
    EXPECT_EQ(record->xp, 0);
  }
  EXPECT_EQ(engine.lastOperation, nullptr);  // builders do not record
}

// A worker guild (template G, two builders at level 0, three at level 1) and a template
// W whose constructions each take a builder.
struct Workers : ::testing::Test {
  BuildingsController engine;
  // Each test of the fixture gets a new engine and runs this first, so changes to the templates do
  // not leak from one test into the next.
  void SetUp() override {
    auto guild = Template("G");
    guild->build_cost_1 = {0, 0};
    // A guild provides the worker it names as its produced resource, and its storage at the
    // current level is read as the number of workers: 2 at level 0, 3 at level 1.
    guild->resource_produced = {"builder", "builder"};
    guild->resource_storage = {2, 3};
    auto user = Template("W");
    user->worker_required = "builder";
    engine.SetTemplates({guild, user});
  }
};

TEST_F(Workers, CapacityCountsStandingGuildsAtTheirCurrentLevel) {
  // Level -1 with the building flag set means nothing stands yet, so the guild provides no workers
  // until its level reaches 0.
  const DataPointer guild = Instance("g", "G", -1, 1);  // first construction
  engine.SetData({guild});
  EXPECT_EQ(engine.CalculateWorkerCapacity("builder"), 0);
  guild->level = 0;
  guild->bIsBuilding = 0;
  EXPECT_EQ(engine.CalculateWorkerCapacity("builder"), 2);
  guild->bIsBuilding = 1;  // upgrade to level 1 running
  // A running upgrade neither suspends the guild nor grants the next level early: it still counts
  // 2, not 3.
  EXPECT_EQ(engine.CalculateWorkerCapacity("builder"), 2);
  guild->level = 7;  // past the last level reads the last entry
  EXPECT_EQ(engine.CalculateWorkerCapacity("builder"), 3);
  EXPECT_EQ(engine.CalculateWorkerCapacity("gold"), 0);
  // An instance whose template is gone provides nothing.
  engine.SetData({Instance("lost", "GONE", 0)});
  EXPECT_EQ(engine.CalculateWorkerCapacity("builder"), 3);
}

TEST_F(Workers, UseCountsConstructionsOfTemplatesNeedingTheWorker) {
  // w1 and w3 count, one in its first construction and one in an upgrade. w2 needs a builder but
  // is idle, and g is under construction but its template needs no worker, so the answer is 2.
  engine.SetData({Instance("w1", "W", -1, 1), Instance("w2", "W", 0, 0), Instance("w3", "W", 2, 1),
                  Instance("g", "G", 0, 1)});
  EXPECT_EQ(engine.CalculateWorkersInUse("builder"), 2);
  EXPECT_TRUE(engine.RequiresWorker("W"));
  EXPECT_FALSE(engine.RequiresWorker("G"));
  engine.GetTemplate("G")->worker_required = "None";  // only the exact text means no worker
  EXPECT_TRUE(engine.RequiresWorker("G"));
}

TEST_F(Workers, AvailabilityWithTheFlagAbsentReadsTheWarehouseAlone) {
  engine.resources->Set("builder", 1);
  // No guild: the flag absent answers from the warehouse and writes nothing.
  EXPECT_TRUE(engine.IsWorkerAvailable("builder"));
  EXPECT_EQ(engine.lastOperation, nullptr);

  engine.UpdateTime(12);
  // With no guild standing, capacity is 0 and use is 0. Use has already reached capacity, so the
  // call is refused although the warehouse still holds a unit.
  EXPECT_FALSE(engine.IsWorkerAvailable("builder", true));
  ASSERT_NE(engine.lastOperation, nullptr);
  EXPECT_EQ(engine.lastOperation->errorCode, ErrorCodes::BuildingsMaxWorkersUsed);
  EXPECT_EQ(engine.lastOperation->message,
            "There are 0/0 workers being used, so no more workers can be used. (Workers in resources = 1");
  EXPECT_EQ(engine.lastOperation->time, 12);

  // A guild with room: the warehouse decides again, without a record.
  engine.SetData({Instance("g", "G", 0)});
  // Holding this pointer also keeps the engine from reusing the record for a later one, so finding
  // the same pointer at the end means that nothing was recorded in between.
  const auto before = engine.lastOperation;
  // Capacity is now 2 with none in use, so the first check passes and the unit in the warehouse
  // gives the answer. Once the warehouse is empty the answer turns false, still without a record.
  EXPECT_TRUE(engine.IsWorkerAvailable("builder", true));
  engine.resources->Set("builder", 0);
  EXPECT_FALSE(engine.IsWorkerAvailable("builder", true));
  EXPECT_FALSE(engine.IsWorkerAvailable("builder"));
  EXPECT_EQ(engine.lastOperation, before);
}

TEST_F(Workers, UseAndFreeMoveOneUnit) {
  engine.resources->Set("builder", 1);
  engine.UseWorker("builder");
  EXPECT_EQ(engine.resources->Get("builder"), 0);
  // The stock does not go below zero: a use without a unit leaves the amount at 0.
  engine.UseWorker("builder");  // refused by the warehouse
  EXPECT_EQ(engine.resources->Get("builder"), 0);
  engine.FreeWorker("builder");
  engine.FreeWorker("builder");
  // FreeWorker adds a unit without comparing it with earlier uses or with capacity. One unit used
  // and two freed end at 2, although no guild stands here. Callers have to pair each free with a
  // use.
  EXPECT_EQ(engine.resources->Get("builder"), 2);
}

TEST(BuildingsController, GatesReadTheMainBuildingAndTheTemplate) {
  BuildingsController engine;
  auto limited = Template("L");
  limited->max_per_main_building_level = {1, 2};
  auto required = Template("R");
  required->main_building_requeriment = std::vector<int32_t>{0, 2};
  auto emptyLimit = Template("E");
  emptyLimit->max_per_main_building_level = {};
  auto emptyRequirement = Template("ER");
  emptyRequirement->main_building_requeriment = std::vector<int32_t>{};
  engine.SetTemplates({limited, required, emptyLimit, emptyRequirement, Template("N")});
  // The main building is found by its instance id, so any template will do; N is used because it
  // sets no requirement of its own.
  const DataPointer main = Instance("MAIN_BUILDING", "N", -1, 1);
  engine.SetData({main});

  struct Quantity {
    int32_t mainLevel, count;
    bool allowed;
  };
  // [1, 2]: one instance at main level 0 (and under the main building's first
  // construction), two from main level 1 on.
  const Quantity quantities[] = {{-1, 0, true}, {-1, 1, false}, {0, 0, true}, {0, 1, false}, {1, 1, true},
                                 {1, 2, false}, {5, 1, true},   {5, 2, false}};
  for (const Quantity& q : quantities) {
    SCOPED_TRACE(testing::Message() << "main level " << q.mainLevel << ", count " << q.count);
    main->level = q.mainLevel;
    // The counter is written directly and no L instance exists, which shows that the gate reads
    // the counter and not the registry. At main level 5 the limit is the last entry, 2, so a count
    // of 1 passes and 2 is refused.
    engine.buildings_type_quantities["L"] = q.count;
    EXPECT_EQ(engine.CanBeBuiltByQuantity("L"), q.allowed);
  }
  EXPECT_FALSE(engine.CanBeBuiltByQuantity("E"));  // an empty limit allows nothing

  struct Requirement {
    const char* templateId;
    int32_t level, required;
  };
  // R asks for main level 0 at level 0 and 2 at level 1; level 5 reads the last entry, 2, and
  // level -1 answers 0. An absent list, an empty list and an unknown template all answer 0 rather
  // than fail.
  const Requirement requirements[] = {{"N", 0, 0},  {"N", 4, 0},  {"R", 0, 0},  {"R", 1, 2},
                                      {"R", 5, 2},  {"R", -1, 0}, {"ER", 3, 0}, {"UNKNOWN", 1, 0}};
  for (const Requirement& r : requirements)
    EXPECT_EQ(engine.GetMainBuildingRequirement(r.templateId, r.level), r.required) << r.templateId << " " << r.level;

  // A main building under its first construction meets only negative requirements.
  main->level = -1;
  // N requires 0 and the main building is at -1, so even a template without a requirement is
  // refused here. A requirement of -1 passes because the test is level against requirement, with
  // equality enough.
  EXPECT_FALSE(engine.CanBeBuiltByLevel("N", 0));
  engine.GetTemplate("R")->main_building_requeriment = std::vector<int32_t>{-1, 2};
  EXPECT_TRUE(engine.CanBeBuiltByLevel("R", 0));
  engine.GetTemplate("R")->main_building_requeriment = std::vector<int32_t>{0, 2};
  EXPECT_FALSE(engine.CanBeBuiltByLevel("R", 0));
  main->level = 1;
  EXPECT_TRUE(engine.CanBeBuiltByLevel("R", 0));
  EXPECT_FALSE(engine.CanBeBuiltByLevel("R", 1));
  main->level = 2;
  EXPECT_TRUE(engine.CanBeBuiltByLevel("R", 3));
  engine.RemoveData("MAIN_BUILDING");
  // A requirement of 0 still needs a main building to compare with, so its absence refuses the
  // build.
  EXPECT_FALSE(engine.CanBeBuiltByLevel("N", 0));
}

TEST(BuildingsController, ResourceGateTreatsNoneAsAnyOtherId) {
  BuildingsController engine;
  auto t = Template("T");
  t->build_resource_1 = {"wood"};
  t->build_cost_1 = {100};
  engine.SetTemplates({t});
  // The stock equals the first cost exactly, which is enough to pass; the last check lowers it to
  // 99 and is refused.
  engine.resources->Set("wood", 100);

  struct Case {
    const char* what;
    std::vector<std::string> resource2;
    std::vector<int32_t> cost2;
    int32_t level;
    bool allowed;
  };
  // "none" is looked up in the warehouse like any other id. It holds 0 there, so a cost of 0
  // passes and a cost of 5 is refused. A second cost with no entry for the level asks for nothing,
  // but a level outside the first cost's arrays, past the end or negative, is refused.
  const Case cases[] = {
      {"second cost 0 in none", {"none"}, {0}, 0, true},
      {"second cost 5 in none", {"none"}, {5}, 0, false},
      {"second arrays missing the level", {}, {}, 0, true},
      {"level past the arrays", {"none"}, {0}, 1, false},
      {"negative level", {"none"}, {0}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The engine holds this same template record, so each case takes effect without registering it
    // again.
    t->build_resource_2 = c.resource2;
    t->build_cost_2 = c.cost2;
    EXPECT_EQ(engine.CanBeBuiltByResources("T", c.level), c.allowed);
  }
  engine.resources->Set("wood", 99);
  // Both second-cost arrays are set again so that this check does not depend on which case the
  // table ends with; the missing unit of wood is then the sole reason for the refusal.
  t->build_resource_2 = {"none"};
  t->build_cost_2 = {0};
  EXPECT_FALSE(engine.CanBeBuiltByResources("T", 0));
}

}  // namespace
}  // namespace framework::morvane::buildings
