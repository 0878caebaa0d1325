#pragma once
// What both scenario suites share: the set-up's fixture files, the suite's engine and
// warehouse, and one step runner, so each scenario reads as a table of steps: the clock,
// the call, its expected result and the reads expected after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "framework/rules/buildings/BuildingsController.h"
#include "framework/rules/resources/ResourcesWarehouse.h"
#include "platform/system/FileIo.h"

namespace framework::morvane::scenarios {

inline constexpr const char* RESOURCES_FILE = "morvane/buildings/test/resources.json";
inline constexpr const char* BUILDINGS_FILE = "morvane/buildings/test/buildings.json";

using buildings::BuildingDynamicModel;
using buildings::BuildingsController;
using buildings::BuildingStaticModel;
using resources::ResourcesWarehouse;

// A call of a step: how the tables name it and what it answers (flags as 1 or 0).
struct Call {
  std::string text;
  std::function<double()> run;
};

// A read after a step and the value it must equal (or, with `equal` false, differ from).
struct Expect {
  std::string what;
  std::function<double()> read;
  double value;
  bool equal = true;
};

struct Step {
  std::optional<int64_t> clock;  // set with UpdateTime before the call
  Call call;
  std::optional<double> result;
  std::vector<Expect> then;
};

// A cost of a level: its resource and amount.
struct Cost {
  std::string resource;
  int32_t amount;
};

// The entries of one level that a scenario writes; the others keep the fixture's.
struct Level {
  int index;
  std::optional<int32_t> duration;
  std::optional<int32_t> max;
  std::optional<Cost> cost1;
  std::optional<Cost> cost2;
  std::optional<int32_t> xp;
};

class Scenarios : public ::testing::Test {
 protected:
  std::shared_ptr<ResourcesWarehouse> resources;
  std::shared_ptr<BuildingsController> controller;

  // Set-up steps 1 to 4: both files parsed into a new warehouse and a new engine working
  // on it, clock 0. Fails the scenario with the file's name when one cannot be read.
  void Load() {
    const std::string resourcesText = Read(RESOURCES_FILE);
    const std::string buildingsText = Read(BUILDINGS_FILE);
    ASSERT_FALSE(HasFailure());
    resources = std::make_shared<ResourcesWarehouse>();
    controller = std::make_shared<BuildingsController>();
    const platform::serial::Result loadedResources = resources->Init(resourcesText);
    ASSERT_TRUE(loadedResources.ok()) << RESOURCES_FILE << ": " << loadedResources.error();
    const platform::serial::Result loadedBuildings = controller->Init(buildingsText);
    ASSERT_TRUE(loadedBuildings.ok()) << BUILDINGS_FILE << ": " << loadedBuildings.error();
    controller->UpdateTime(0);
    controller->resources = resources;
    records.clear();
  }

  // Runs the steps in order; the first expectation that fails ends the scenario.
  void Run(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      SCOPED_TRACE(::testing::Message() << "step " << i + 1 << " at clock "
                                        << step.clock.value_or(controller->time) << ": " << step.call.text);
      if (step.clock) controller->UpdateTime(*step.clock);
      const double got = step.call.run ? step.call.run() : 0;
      if (step.result) {
        ASSERT_EQ(got, *step.result) << step.call.text;
      }
      for (const Expect& expect : step.then) {
        const double value = expect.read();
        if (expect.equal) {
          ASSERT_EQ(value, expect.value) << expect.what;
        } else {
          ASSERT_NE(value, expect.value) << expect.what;
        }
      }
    }
  }

  // ---- Changes ----

  BuildingStaticModel& Template(const std::string& id) {
    const BuildingsController::TemplatePointer found = controller->GetTemplate(id);
    if (!found) throw std::runtime_error("the fixture has no template " + id);
    return *found;
  }

  void Change(const std::string& templateId, const std::vector<Level>& levels) {
    BuildingStaticModel& t = Template(templateId);
    for (const Level& level : levels) {
      const auto k = static_cast<size_t>(level.index);
      if (level.duration) t.build_duration.at(k) = *level.duration;
      if (level.max) t.max_per_main_building_level.at(k) = *level.max;
      if (level.cost1) t.build_resource_1.at(k) = level.cost1->resource, t.build_cost_1.at(k) = level.cost1->amount;
      if (level.cost2) t.build_resource_2.at(k) = level.cost2->resource, t.build_cost_2.at(k) = level.cost2->amount;
      if (level.xp) t.experience_reward.at(k) = *level.xp;
    }
  }

  void Set(const std::map<std::string, int32_t>& amounts) {
    for (const auto& [resource, amount] : amounts) resources->Set(resource, amount);
  }

  // ---- Calls ----

  static double Flag(bool value) { return value ? 1 : 0; }

  Call Create(const std::string& id, const std::string& templateId, bool spend = true) {
    return {"Create " + id + " from " + templateId + (spend ? "" : ", spending false"),
            [=, this] { return Flag(controller->Create(id, templateId, spend)); }};
  }
  Call CreateInstantly(const std::string& id, const std::string& templateId, bool spend = true) {
    return {"CreateInstantly " + id + " from " + templateId + (spend ? "" : ", spending false"),
            [=, this] { return Flag(controller->CreateInstantly(id, templateId, spend)); }};
  }
  Call Build(const std::string& id, int32_t level, bool spend = true) {
    return {"Build " + id + " to level " + std::to_string(level) + (spend ? "" : ", spending false"),
            [=, this] { return Flag(controller->Build(id, level, spend)); }};
  }
  Call BuildInstantly(const std::string& id, int32_t level, bool spend = true) {
    return {"BuildInstantly " + id + " to level " + std::to_string(level) + (spend ? "" : ", spending false"),
            [=, this] { return Flag(controller->BuildInstantly(id, level, spend)); }};
  }
  Call FinishBuild(const std::string& id) {
    return {"FinishBuild " + id, [=, this] { return Flag(controller->FinishBuild(id)); }};
  }
  Call FinishBuildInstantly(const std::string& id, bool spend = true) {
    return {"FinishBuildInstantly " + id + (spend ? "" : ", spending false"),
            [=, this] { return Flag(controller->FinishBuildInstantly(id, spend)); }};
  }
  Call CancelBuild(const std::string& id) {
    return {"CancelBuild " + id, [=, this] { return Flag(controller->CancelBuild(id)); }};
  }
  Call CheckBuildCompletion(const std::string& id) {
    return {"CheckBuildCompletion " + id, [=, this] { return Flag(controller->CheckBuildCompletion(id)); }};
  }
  Call ProduceResources(const std::string& id) {
    return {"ProduceResources " + id, [=, this] { return controller->ProduceResources(id); }};
  }
  Call ProduceCombinedResources(const std::string& id) {
    return {"ProduceCombinedResources " + id, [=, this] { return controller->ProduceCombinedResources(id); }};
  }
  Call CollectResources(const std::string& id) {
    return {"CollectResources " + id, [=, this] { return controller->CollectResources(id); }};
  }
  Call RemoveResources(const std::string& id, int32_t amount) {
    return {"RemoveResources " + id + ", " + std::to_string(amount),
            [=, this] { return controller->RemoveResources(id, amount); }};
  }
  Call CalculateMaxCapacity(const std::string& resource) {
    return {"CalculateMaxCapacity " + resource, [=, this] { return controller->CalculateMaxCapacity(resource); }};
  }
  Call CalculateBuildRemainingTime(const std::string& id, int32_t level) {
    return {"CalculateBuildRemainingTime " + id, [=, this] { return controller->CalculateBuildRemainingTime(id, level); }};
  }
  // A step that changes something the tables set between calls, or only reads.
  static Call Do(std::string text, std::function<void()> action) {
    return {std::move(text), [action = std::move(action)] {
              action();
              return 0.0;
            }};
  }
  static Call Read() { return {"read", nullptr}; }

  // ---- Reads ----

  Expect Amount(const std::string& resource, double value) {
    return {"amount of " + resource, [=, this] { return resources->Get(resource); }, value};
  }
  Expect Premium(double value) {
    return {"premium amount", [this] { return resources->GetPremium(); }, value};
  }
  Expect Code(double value) {
    return {"lastOperation.errorCode", [this] { return controller->lastOperation->errorCode; }, value};
  }
  Expect Xp(double value) {
    return {"lastOperation.xp", [this] { return controller->lastOperation->xp; }, value};
  }
  // GetData asked now: the record is held from here on, and later reads of the instance
  // read this same record, so they show the engine's later changes through it.
  Expect TemplateFound(const std::string& id, bool found = true) {
    return {"GetTemplate " + id, [=, this] { return Flag(controller->GetTemplate(id) != nullptr); }, Flag(found)};
  }
  Expect Remaining(const std::string& id, int32_t level, double value) {
    return {"CalculateBuildRemainingTime " + id, [=, this] { return controller->CalculateBuildRemainingTime(id, level); },
            value};
  }
  Expect Fetch(const std::string& id, bool found = true) {
    return {"GetData " + id,
            [=, this] {
              records[id] = controller->GetData(id);
              return Flag(records[id] != nullptr);
            },
            Flag(found)};
  }
  Expect Field(const std::string& id, const char* name, int64_t BuildingDynamicModel::*member, double value,
               bool equal = true) {
    return {id + "." + name, [=, this] { return static_cast<double>(Record(id).*member); }, value, equal};
  }
  Expect Field(const std::string& id, const char* name, int32_t BuildingDynamicModel::*member, double value,
               bool equal = true) {
    return {id + "." + name, [=, this] { return static_cast<double>(Record(id).*member); }, value, equal};
  }
  Expect LevelIs(const std::string& id, double value) { return Field(id, "level", &BuildingDynamicModel::level, value); }
  Expect Building(const std::string& id, double value) {
    return Field(id, "bIsBuilding", &BuildingDynamicModel::bIsBuilding, value);
  }
  Expect NotBuilding(const std::string& id) {
    return Field(id, "bIsBuilding", &BuildingDynamicModel::bIsBuilding, 1, false);
  }
  Expect Stored(const std::string& id, double value) {
    return Field(id, "storedResources", &BuildingDynamicModel::storedResources, value);
  }
  Expect Last(const std::string& id, double value) {
    return Field(id, "lastProductionTime", &BuildingDynamicModel::lastProductionTime, value);
  }

 private:
  static std::string Read(const char* path) {
    std::string text;
    std::error_code error;
    const platform::ReadResult read = platform::ReadWholeFile(path, text, error);
    if (read == platform::ReadResult::Missing) ADD_FAILURE() << "missing fixture file " << path;
    else if (read != platform::ReadResult::Ok) ADD_FAILURE() << "cannot read fixture file " << path << ": " << error.message();
    return text;
  }

  // The record held for `id`: the one fetched last, else fetched now.
  const BuildingDynamicModel& Record(const std::string& id) {
    auto it = records.find(id);
    if (it == records.end()) it = records.emplace(id, controller->GetData(id)).first;
    if (!it->second) throw std::runtime_error("no instance " + id);
    return *it->second;
  }

  std::map<std::string, BuildingsController::DataPointer> records;
};

}  // namespace framework::morvane::scenarios
