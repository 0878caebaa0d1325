// A seeded run of random operations over a small world, with figures pushed to the 32-bit
// limits now and then: a refused operation changes nothing, no amount goes below 0, and
// (under the sanitizers) no arithmetic overflows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/rules/buildings/BuildingsTestWorld.h"

namespace framework::morvane::buildings {
namespace {

using namespace testworld;

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

struct Random {
  std::mt19937_64 engine{20261228};
  // Uniform enough for a test, and the same on every standard library.
  int64_t Below(int64_t n) { return static_cast<int64_t>(engine() % static_cast<uint64_t>(n)); }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(static_cast<int64_t>(items.size())))];
  }
  // A figure from data: small, near a limit, or anything in the range.
  int32_t Figure() {
    switch (Below(4)) {
      case 0: return static_cast<int32_t>(Below(100));
      case 1: return MAX - static_cast<int32_t>(Below(3));
      case 2: return static_cast<int32_t>(Below(MAX));
      default: return static_cast<int32_t>(Below(10000));
    }
  }
};

struct RandomWorld : ::testing::Test {
  World w;
  Random random;
  std::vector<std::string> ids = {"MAIN_BUILDING", "a", "b", "c", "d", "nope"};
  std::vector<std::string> templates = {"TAVERN", "MINE", "MAIN", "NOPE"};
  std::vector<std::string> amounts = {"wood", "gold", "gems", "lives", "builders"};

  void SetUp() override {
    w.tavern->worker_required = "builders";
    w.tavern->max_per_main_building_level = {3, 4, 5};
    w.mine->max_per_main_building_level = {3, 4, 5};
    w.mine->produce_when_full = false;
    w.mine->boost_duration = 1800;
    w.mine->boost_factor = 3.0;
    w.Bank().Set("builders", 2);
    w.Bank().Set("lives", 0);
  }

  // Changes what data may change between operations: a template figure, a store, an
  // amount, or the clock.
  void Perturb() {
    switch (random.Below(6)) {
      case 0: {
        const TemplatePointer& t = random.Below(2) ? w.tavern : w.mine;
        const size_t level = static_cast<size_t>(random.Below(static_cast<int64_t>(t->resource_production.size())));
        t->resource_production[level] = random.Figure();
        break;
      }
      case 1: {
        const TemplatePointer& t = random.Below(2) ? w.tavern : w.mine;
        const size_t level = static_cast<size_t>(random.Below(static_cast<int64_t>(t->resource_storage.size())));
        t->resource_storage[level] = random.Figure();
        break;
      }
      case 2: {
        const size_t level = static_cast<size_t>(random.Below(3));
        w.tavern->build_cost_1[level] = random.Figure();
        w.tavern->build_duration[level] = static_cast<int32_t>(random.Below(7200));
        break;
      }
      // Data may also hold a store or an amount below 0.
      case 3:
        if (const DataPointer d = w.engine.GetData(random.Pick(ids)))
          d->storedResources = random.Below(8) ? random.Figure() : -random.Figure();
        break;
      case 4: w.Bank().Set(random.Pick(amounts), random.Below(8) ? random.Figure() : -random.Figure()); break;
      default: w.engine.UpdateTime(w.engine.time + random.Below(random.Below(2) ? 60 : 200000)); break;
    }
  }

  // What an operation may change, cheap to take at every step: each instance's fields
  // with what its construction paid, the counters and the amounts.
  struct State {
    std::map<std::string, std::string> instances;
    std::map<std::string, int32_t> counters, amounts;
    bool operator==(const State&) const = default;
  };
  State Take() const {
    State state;
    for (const auto& [id, d] : w.engine.buildings_data) {
      std::string text = d->templateId;
      for (const int64_t field : {int64_t{d->level}, int64_t{d->storedResources}, d->lastProductionTime,
                                  d->startBuildTime, int64_t{d->bIsBuilding}, int64_t{d->bIsBoosted}, d->boostStartTime})
        text += " " + std::to_string(field);
      if (d->constructionPaid)
        for (const auto& payment : *d->constructionPaid) text += " " + payment.resource + ":" + std::to_string(payment.amount);
      state.instances[id] = std::move(text);
    }
    state.counters.insert(w.engine.buildings_type_quantities.begin(), w.engine.buildings_type_quantities.end());
    state.amounts.insert(w.engine.resources->resources.begin(), w.engine.resources->resources.end());
    return state;
  }

  // Every amount: the warehouse's by resource, the stores by "#" and instance.
  using Amounts = std::map<std::string, int64_t>;
  Amounts Held() const {
    Amounts out(w.engine.resources->resources.begin(), w.engine.resources->resources.end());
    for (const auto& [id, d] : w.engine.buildings_data) out["#" + id] = d->storedResources;
    return out;
  }

  void Operate() {
    BuildingsController& e = w.engine;
    const std::string id = random.Pick(ids);
    const auto level = static_cast<int32_t>(random.Below(5)) - 1;
    const bool pay = random.Below(4) != 0;
    switch (random.Below(20)) {
      case 0: e.Create(id, random.Pick(templates), pay); break;
      case 1: e.CreateInstantly(id, random.Pick(templates), pay); break;
      case 2: e.Build(id, level, pay); break;
      case 3: e.BuildInstantly(id, level, pay); break;
      case 4: e.FinishBuild(id); break;
      case 5: e.FinishBuildInstantly(id, pay); break;
      case 6: e.CancelBuild(id); break;
      case 7: if (id != "MAIN_BUILDING") e.Destroy(id); break;
      case 8: e.ProduceResources(id); break;
      case 9: e.ProduceCombinedResources(id); break;
      case 10: e.CollectResources(id); break;
      case 11: e.RemoveResources(id, random.Figure()); break;
      case 12: e.BoostProduction(id); break;
      case 13: e.UpdateBoostState(id); break;
      case 14: e.UpdateLastProductionTime(id); break;
      case 15: e.CheckBuildCompletion(id); break;
      case 16: e.CalculateBuildRemainingTime(id, level); break;
      case 17: e.CalculateFinishPremiumCost(id, level); break;
      case 18: e.CalculateBuildPremiumCost(id, level); break;
      default: e.CalculateRemainingBoostTime(id); break;
    }
  }
};

TEST_F(RandomWorld, RefusalsChangeNothingAndNoAmountGoesNegative) {
  constexpr int OPERATIONS = 20000;
  int refused = 0;
  for (int step = 0; step < OPERATIONS; ++step) {
    if (random.Below(4) == 0) Perturb();
    const auto record = w.engine.lastOperation;
    const State before = Take();
    const Amounts held = Held();
    Operate();
    if (w.engine.lastOperation != record && !w.engine.lastOperation->success) {
      ++refused;
      ASSERT_TRUE(Take() == before) << "step " << step << ": " << w.engine.lastOperation->message.value_or("");
    }
    // An amount at 0 or more stays there; one that data set below 0 never falls further.
    for (const auto& [key, amount] : Held()) {
      const auto was = held.find(key);
      ASSERT_GE(amount, was == held.end() ? 0 : std::min<int64_t>(0, was->second)) << key << " at step " << step;
    }
    for (const auto& [id, d] : w.engine.buildings_data)
      ASSERT_LE(d->lastProductionTime, w.engine.time) << id << " at step " << step;
  }
  // The run reaches both outcomes often enough to mean something.
  EXPECT_GT(refused, OPERATIONS / 10);
  EXPECT_LT(refused, OPERATIONS * 9 / 10);
}

}  // namespace
}  // namespace framework::morvane::buildings
