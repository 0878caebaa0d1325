// Worker-boosted production: the workers' share of what the engine produced, within the
// room's storage.
#include "framework/rules/rooms/RoomOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/server/ErrorCodes.h"

namespace framework::morvane::rooms {
namespace {

using buildings::BuildingsController;
using buildings::BuildingStaticModel;
using characters::Worker;

// A room standing at level 0 since clock 0, 60 gold an hour into a large storage; a
// second room capped by the warehouse.
struct Rooms : ::testing::Test {
  BuildingsController engine;
  std::shared_ptr<BuildingStaticModel> room = std::make_shared<BuildingStaticModel>();
  std::shared_ptr<BuildingStaticModel> capped = std::make_shared<BuildingStaticModel>();
  BuildingsController::DataPointer data;

  void SetUp() override {
    room->id = "ROOM";
    room->resource_produced = {"gold"};
    room->resource_production = {60};
    room->resource_storage = {999999};
    room->boost_factor = 1.0;
    room->produce_when_full = true;
    *capped = *room;
    capped->id = "CAPPED";
    capped->resource_storage = {100};
    capped->produce_when_full = false;
    engine.SetTemplates({room, capped});
    engine.SetData({Instance("r", "ROOM"), Instance("c", "CAPPED")});
    data = engine.GetData("r");
  }
  static BuildingsController::DataPointer Instance(std::string id, std::string templateId) {
    auto d = std::make_shared<buildings::BuildingDynamicModel>();
    d->id = std::move(id);
    d->templateId = std::move(templateId);
    return d;
  }
  int32_t Produce(const WorkerList& workers, const char* id = "r") {
    return RoomOperations::ProduceResources(&engine, id, &workers);
  }
};

TEST_F(Rooms, WorkersAddTheirShareOfAnHoursProduction) {
  EXPECT_EQ(Produce({}), 0);  // nothing elapsed
  EXPECT_EQ(data->storedResources, 0);
  struct Case {
    const char* what;
    WorkerList workers;
    int32_t expected;
  };
  const Case cases[] = {
      {"no workers", {}, 60},
      {"one worker", {Worker("01", 0.1)}, 66},
      // 0.1 + 0.2 + 0.3 is 0.6000000000000001: floor(36.00000000000001) = 36.
      {"three workers", {Worker("01", 0.1), Worker("02", 0.2), Worker("03", 0.3)}, 96},
      // In list order 0.1 + 0.5 + 0.3 is 0.8999999999999999: a bonus of 53, where the
      // reverse order or the decimal sum would give 54.
      {"summed in list order", {Worker("01", 0.1), Worker("02", 0.5), Worker("03", 0.3)}, 113},
      {"absent entries", {std::nullopt, std::nullopt}, 60},
      {"factors below 0 or not finite", {Worker("a", -0.5), Worker("b", std::numeric_limits<double>::infinity()),
                                          Worker("c", std::nan("")), Worker("d", 0.1)}, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data->storedResources = 0;
    data->lastProductionTime = 0;
    engine.UpdateTime(3600);
    EXPECT_EQ(Produce(c.workers), c.expected);
    EXPECT_EQ(data->storedResources, c.expected);
    EXPECT_EQ(data->lastProductionTime, 3600);  // the bonus moves no clock
    EXPECT_EQ(engine.lastOperation->amounts, (std::vector<int32_t>{60}));  // nor the engine's record
  }
}

TEST_F(Rooms, TheBonusFillsOnlyTheRoomLeft) {
  room->resource_storage = {64};
  engine.UpdateTime(3600);
  EXPECT_EQ(Produce({Worker("01", 0.1)}), 64);
  EXPECT_EQ(data->storedResources, 64);
  // A huge factor is clamped to the room before it becomes an integer.
  room->resource_storage = {100};
  data->storedResources = 0;
  data->lastProductionTime = 0;
  EXPECT_EQ(Produce({Worker("01", 1e300)}), 100);
}

TEST_F(Rooms, TheCombinedPairCountsTheWarehouseOnlyForTheEngineShare) {
  engine.resources->Set("gold", 30);
  engine.UpdateTime(3600);
  const WorkerList workers = {Worker("01", 0.5)};
  EXPECT_EQ(RoomOperations::ProduceResourcesCombined(&engine, "c", &workers), 90);  // 60 + 30
  // With more in the warehouse than the storage the engine answers below 0: no bonus.
  engine.resources->Set("gold", 500);
  engine.GetData("c")->storedResources = 0;
  engine.UpdateTime(7200);
  EXPECT_EQ(RoomOperations::ProduceResourcesCombined(&engine, "c", &workers), 0);
  EXPECT_EQ(engine.GetData("c")->storedResources, 0);
  // The wrong pair for the template: the engine's refusal, nothing produced.
  EXPECT_EQ(RoomOperations::ProduceResources(&engine, "c", &workers), 0);
  EXPECT_EQ(engine.lastOperation->errorCode, ErrorCodes::BuildingsInvalidOperation);
}

TEST_F(Rooms, MissingArgumentsAndBadInstances) {
  const WorkerList none;
  engine.UpdateTime(3600);
  EXPECT_EQ(RoomOperations::ProduceResources(nullptr, "r", &none), 0);
  EXPECT_EQ(RoomOperations::ProduceResources(&engine, std::nullopt, nullptr), 0);
  EXPECT_EQ(RoomOperations::ProduceResources(&engine, "r", nullptr), 0);
  EXPECT_EQ(RoomOperations::ProduceResourcesClient(&engine, "r", std::nullopt), 0);
  EXPECT_EQ(RoomOperations::ProduceResourcesCombined(nullptr, std::nullopt, nullptr), 0);
  EXPECT_EQ(data->storedResources, 0);
  EXPECT_EQ(engine.lastOperation, nullptr);

  EXPECT_EQ(Produce(none, "nope"), -1);
  data->bIsBuilding = 1;  // the engine is not called
  EXPECT_EQ(Produce(none), 0);
  data->bIsBuilding = 0;
  data->level = -1;
  EXPECT_EQ(Produce(none), 0);
  EXPECT_EQ(engine.lastOperation, nullptr);
  data->level = 0;
  data->templateId = "GONE";
  EXPECT_EQ(Produce(none), -1);
  EXPECT_EQ(engine.lastOperation->errorCode, ErrorCodes::BuildingsInvalidTemplateId);
}

TEST_F(Rooms, FiguresAtTheLimitNeitherWrapNorGoNegative) {
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  room->resource_production = {MAX};
  room->resource_storage = {MAX};
  engine.UpdateTime(7200);
  const WorkerList workers = {Worker("01", 0.5)};
  // A store read from data far below 0: the engine refuses it and nothing is added.
  data->storedResources = -2000000000;
  EXPECT_EQ(Produce(workers), 0);
  EXPECT_EQ(engine.lastOperation->errorCode, ErrorCodes::BuildingStateInvalid);
  EXPECT_EQ(data->storedResources, -2000000000);
  data->storedResources = 0;
  EXPECT_EQ(Produce(workers), MAX);
  EXPECT_EQ(data->storedResources, MAX);
}

TEST_F(Rooms, ArrayFormsCopyTheirWorkersInOrder) {
  const std::optional<Worker> workers[] = {Worker("01", 0.1), std::nullopt, Worker("02", 0.2)};
  engine.UpdateTime(3600);
  EXPECT_EQ(RoomOperations::ProduceResourcesClient(&engine, "r", workers), 78);
  EXPECT_EQ(RoomOperations::ProduceResourcesCombinedClient(&engine, "c", workers), 78);
}

}  // namespace
}  // namespace framework::morvane::rooms
