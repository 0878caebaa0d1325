#pragma once
// A small world for the engine's tests: a main building standing at level 0, a tavern
// that produces into its own storage, a mine capped by the warehouse, and a warehouse
// with "gems" as premium. Snapshot() tells whether a refused operation changed anything.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/rules/buildings/BuildingsController.h"
#include "platform/serial/Serial.h"

namespace framework::morvane::buildings::testworld {

using TemplatePointer = BuildingsController::TemplatePointer;
using DataPointer = BuildingsController::DataPointer;
using resources::ResourceStaticModel;

inline DataPointer Instance(std::string id, std::string templateId, int32_t level, int32_t building = 0) {
  auto d = std::make_shared<BuildingDynamicModel>();
  d->id = std::move(id);
  d->templateId = std::move(templateId);
  d->level = level;
  d->bIsBuilding = building;
  return d;
}

inline std::shared_ptr<ResourceStaticModel> StepDefinition(std::string id, std::vector<int32_t> ranges,
                                                           std::vector<int32_t> values, bool premium = false) {
  auto d = std::make_shared<ResourceStaticModel>();
  d->id = std::move(id);
  d->premium = premium;
  d->premium_conversion_range = std::move(ranges);
  d->premium_conversion_value = std::move(values);
  return d;
}

struct World {
  BuildingsController engine;
  TemplatePointer main = std::make_shared<BuildingStaticModel>();
  TemplatePointer tavern = std::make_shared<BuildingStaticModel>();
  TemplatePointer mine = std::make_shared<BuildingStaticModel>();
  DataPointer mainBuilding = Instance("MAIN_BUILDING", "MAIN", 0);

  World() {
    // MAIN: three free levels, the first completing at once.
    *main = MakeTemplate("MAIN", 3);
    main->build_duration = {0, 10, 10};
    // TAVERN: three levels of wood and gold, a minute each; ten gold an hour into 20.
    *tavern = MakeTemplate("TAVERN", 3);
    tavern->build_resource_1 = {"wood", "wood", "wood"};
    tavern->build_cost_1 = {100, 200, 300};
    tavern->build_resource_2 = {"gold", "gold", "gold"};
    tavern->build_cost_2 = {10, 20, 30};
    tavern->build_duration = {60, 60, 60};
    tavern->experience_reward = {10, 20, 30};
    tavern->max_per_main_building_level = {2, 3};
    tavern->resource_produced = {"gold", "gold", "gold"};
    tavern->resource_production = {10, 10, 10};
    tavern->resource_storage = {20, 20, 20};
    tavern->boost_cost = {5, 5, 5};
    tavern->boost_duration = 3600;
    tavern->boost_factor = 2.0;
    tavern->produce_when_full = true;
    // MINE: free, at once; two lives an hour, capped at 5 with the warehouse's.
    *mine = MakeTemplate("MINE", 1);
    mine->max_per_main_building_level = {5};
    mine->resource_produced = {"lives"};
    mine->resource_production = {2};
    mine->resource_storage = {5};
    mine->boost_cost = {1};
    engine.SetTemplates({main, tavern, mine});
    engine.SetData({mainBuilding});

    Warehouse& bank = *engine.resources;
    bank.InitWithArray({StepDefinition("gems", {}, {}, true), StepDefinition("time", {10, 20, 40, 60}, {1, 2, 4, 6}),
                        StepDefinition("wood", {100, 200}, {1, 2}), StepDefinition("gold", {1000}, {5})});
    bank.Set("wood", 1000);
    bank.Set("gold", 1000);
    bank.Set("gems", 100);
  }

  static BuildingStaticModel MakeTemplate(std::string id, int levels) {
    BuildingStaticModel t;
    t.id = std::move(id);
    t.worker_required = "none";
    const auto n = static_cast<size_t>(levels);
    t.build_resource_1.assign(n, "none");
    t.build_cost_1.assign(n, 0);
    t.build_resource_2.assign(n, "none");
    t.build_cost_2.assign(n, 0);
    t.build_duration.assign(n, 0);
    t.experience_reward.assign(n, 0);
    t.max_per_main_building_level = {1};
    t.resource_produced.assign(n, "none");
    t.resource_production.assign(n, 0);
    t.resource_storage.assign(n, 0);
    t.boost_cost.assign(n, 0);
    t.boost_factor = 1.0;
    t.produce_when_full = true;
    return t;
  }

  Warehouse& Bank() { return *engine.resources; }
  int32_t Amount(const std::string& resource) { return engine.resources->Get(resource); }
  int32_t Code() const { return engine.lastOperation ? engine.lastOperation->errorCode : 0; }

  // Everything an operation may change: instances (with what their constructions paid),
  // counters, amounts and templates.
  std::string Snapshot() const {
    std::string out;
    std::map<std::string, std::string> data;
    for (const auto& [id, d] : engine.buildings_data) {
      std::string text = platform::serial::WriteText(*d);
      if (d->constructionPaid)
        for (const auto& payment : *d->constructionPaid) text += "|" + payment.resource + ":" + std::to_string(payment.amount);
      data[id] = text;
    }
    for (const auto& [id, text] : data) out += id + "=" + text + "\n";
    for (const auto& [id, count] : std::map<std::string, int32_t>(engine.buildings_type_quantities.begin(),
                                                                  engine.buildings_type_quantities.end()))
      out += "#" + id + "=" + std::to_string(count) + "\n";
    for (const auto& [id, amount] : std::map<std::string, int32_t>(engine.resources->resources.begin(),
                                                                   engine.resources->resources.end()))
      out += "$" + id + "=" + std::to_string(amount) + "\n";
    for (const auto& [id, t] : engine.buildings_templates) out += platform::serial::WriteText(*t) + "\n";
    return out;
  }
};

// One check of an operation: the code its refusal records, and what makes it pass.
struct Refusal {
  int32_t code;
  std::function<void()> pass;
};

// Starts with every check failing; each call must be refused by the next check in order
// with its code, change nothing, and pass once that check is met. `call` answers whether
// the operation succeeded.
inline void ExpectRefusalsInOrder(World& world, const std::function<bool()>& call,
                                  const std::vector<Refusal>& refusals) {
  for (size_t i = 0; i < refusals.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "check " << i << ", code " << refusals[i].code);
    const std::string before = world.Snapshot();
    EXPECT_FALSE(call());
    ASSERT_NE(world.engine.lastOperation, nullptr);
    EXPECT_FALSE(world.engine.lastOperation->success);
    EXPECT_EQ(world.engine.lastOperation->errorCode, refusals[i].code);
    EXPECT_EQ(world.Snapshot(), before);
    refusals[i].pass();
  }
  EXPECT_TRUE(call());
}

}  // namespace framework::morvane::buildings::testworld
