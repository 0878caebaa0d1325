// The rooms suite: five scenarios of worker-boosted production on the main building, made
// to produce 60 gold an hour from the fixture's engine.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/rules/rooms/RoomOperations.h"
#include "framework/rules/scenarios/ScenarioSteps.h"
#include "framework/server/ErrorCodes.h"

namespace framework::morvane::rooms::test {

using buildings::BuildingsController;
using characters::Worker;
using scenarios::Call;
using scenarios::Expect;

const std::string MAIN = "MAIN_BUILDING";

class UnitTests : public scenarios::Scenarios {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(setup()); }

  // The fixture's engine, its main building made free, instant and a producer of 60 "Gold"
  // an hour, created at level 0. Its FinishBuild finds nothing under construction.
  void setup() {
    ASSERT_NO_FATAL_FAILURE(Load());
    const BuildingsController::TemplatePointer main = controller->GetTemplate(MAIN);
    ASSERT_NE(main, nullptr) << "the fixture has no template " << MAIN;
    main->id = MAIN;
    main->build_resource_1[0] = "Gold";
    main->build_cost_1[0] = 0;
    main->build_resource_2[0] = "Wood";
    main->build_cost_2[0] = 0;
    main->build_duration[0] = 0;
    main->resource_produced[0] = "Gold";
    main->resource_production[0] = 60;
    main->resource_storage[0] = 999999;
    controller->SetTemplates({main});
    controller->Create(MAIN, MAIN);
    EXPECT_FALSE(controller->FinishBuild(MAIN));
    EXPECT_EQ(controller->lastOperation->errorCode, ErrorCodes::BuildingStateInvalid);
  }

  Call Produce(BuildingsController* engine, std::optional<std::string_view> building, const WorkerList* workers,
               std::string text) {
    return {std::move(text), [=] { return RoomOperations::ProduceResources(engine, building, workers); }};
  }
  Expect StoredMain(double value) { return Stored(MAIN, value); }

  // One hour of production with the given workers.
  void ProduceAnHour(const WorkerList& workers, double expected) {
    Template(MAIN).resource_production[0] = 60;
    Run({
        {{}, Read(), {}, {Fetch(MAIN)}},
        {3600, Produce(controller.get(), MAIN, &workers, "produce MAIN_BUILDING"), expected, {StoredMain(expected)}},
    });
  }
};

// The three production scenarios share one shape: a row of workers and the figure expected.
const std::map<std::string, std::pair<WorkerList, double>> HOUR_OF_PRODUCTION = {
    {"testProductionWithoutWorkers", {{}, 60}},
    {"testProductionWithOneWorker", {{Worker("01", 0.1)}, 66}},
    // 0.1 + 0.2 + 0.3 sums to 0.6000000000000001; its share of 60 is floor(36.00000000000001).
    {"testProductionWithVariousWorkers", {{Worker("01", 0.1), Worker("02", 0.2), Worker("03", 0.3)}, 96.0}},
};

TEST_F(UnitTests, testInvalidParameters) {
  const WorkerList workers;
  Run({
      {0, Read(), {}, {Fetch(MAIN)}},
      {0, Produce(nullptr, MAIN, &workers, "produce with no engine"), 0, {StoredMain(0)}},
      {0, Produce(controller.get(), std::nullopt, nullptr, "produce with neither instance id nor worker list"), 0,
       {StoredMain(0)}},
      {0, Produce(nullptr, std::nullopt, &workers, "produce with no engine nor instance id"), 0, {StoredMain(0)}},
      {0, Produce(nullptr, MAIN, nullptr, "produce with no engine nor worker list"), 0, {StoredMain(0)}},
  });
}

TEST_F(UnitTests, testProductionAtStart) {
  const WorkerList workers;
  Run({
      {0, Produce(controller.get(), MAIN, &workers, "produce MAIN_BUILDING"), 0, {}},
      {0, Read(), {}, {StoredMain(0)}},
  });
}

TEST_F(UnitTests, testProductionWithoutWorkers) {
  const auto& [workers, expected] = HOUR_OF_PRODUCTION.at("testProductionWithoutWorkers");
  ProduceAnHour(workers, expected);
}

TEST_F(UnitTests, testProductionWithOneWorker) {
  const auto& [workers, expected] = HOUR_OF_PRODUCTION.at("testProductionWithOneWorker");
  ProduceAnHour(workers, expected);
}

TEST_F(UnitTests, testProductionWithVariousWorkers) {
  const auto& [workers, expected] = HOUR_OF_PRODUCTION.at("testProductionWithVariousWorkers");
  ProduceAnHour(workers, expected);
}

// The suite's entry: GoogleTest runs the set-up before each scenario, in this order, and
// prints the summary; a failed expectation ends only its own scenario.
struct DoTests {
  static int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
  }
};

}  // namespace framework::morvane::rooms::test

int main(int argc, char** argv) { return framework::morvane::rooms::test::DoTests::main(argc, argv); }
