// The rules kernel at scale: N placed buildings (half producing into their own storage,
// half capped by the warehouse, every tenth boosted) advanced hour by hour through 30
// simulated days, each tick setting the clock, then producing and collecting every
// building. The cost per building per tick should stay constant as N grows; so should a
// construction cycle beside N buildings, since nothing in it scans the instances.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/rules/buildings/BuildingsController.h"

// ---- Allocation hook: counts allocations and live heap bytes ----

namespace {
// Both counters are plain integers changed by the replaced operators below, so exact figures
// depend on allocations coming from one thread at a time. Benchmarks take the difference between
// two readings, because setup and the benchmark library count here too.
std::size_t g_allocations = 0;
std::int64_t g_liveBytes = 0;
// The size of a block is stored in front of it. A header as wide as the strictest fundamental
// alignment keeps the pointer handed out aligned as malloc's own result was.
constexpr std::size_t HEADER = alignof(std::max_align_t);

// With a 16-byte header, a request for 100 bytes takes 116 from malloc, writes 100 at the start
// and returns the address 16 bytes in. Live bytes grow by the 100 asked for, without the header. A
// request for 0 still yields a non-null pointer.
void* Allocate(std::size_t size) {
  ++g_allocations;
  g_liveBytes += static_cast<std::int64_t>(size);
  auto* block = static_cast<unsigned char*>(std::malloc(size + HEADER));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  return block + HEADER;
}
// Steps back over the header to find the stored size, so it must be given a pointer that came from
// Allocate; null is ignored, as delete requires.
void Release(void* p) noexcept {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - HEADER;
  g_liveBytes -= static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The function is noexcept, so the bad_alloc from Allocate has to be caught here and turned into
// null; letting it out would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The size passed in is not needed, since Release reads it from the header.
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

using framework::morvane::buildings::BuildingsController;
using framework::morvane::buildings::BuildingStaticModel;

constexpr int64_t HOUR = 3600;
constexpr int TICKS = 30 * 24;

std::shared_ptr<BuildingStaticModel> Template(std::string id, std::string resource, int32_t rate, int32_t storage,
                                              bool ownStorage) {
  auto t = std::make_shared<BuildingStaticModel>();
  t->id = std::move(id);
  t->worker_required = "none";
  t->build_resource_1 = {"wood"};
  t->build_cost_1 = {10};
  t->build_resource_2 = {"none"};
  t->build_cost_2 = {0};
  // One minute, which the callers rely on: Town moves the clock to 60 before finishing its
  // buildings, and the construction cycle adds 60.
  t->build_duration = {60};
  t->experience_reward = {5};
  t->max_per_main_building_level = {1000000};
  t->resource_produced = {std::move(resource)};
  t->resource_production = {rate};
  t->resource_storage = {storage};
  t->boost_cost = {1};
  t->boost_duration = 24 * 3600;
  t->boost_factor = 2.0;
  t->produce_when_full = ownStorage;
  return t;
}

struct Town {
  BuildingsController engine;
  std::vector<std::string> ids;
  int64_t bytesPerBuilding = 0;

  explicit Town(int n) {
    auto main = Template("MAIN", "none", 0, 0, true);
    main->build_cost_1 = {0};
    main->build_duration = {0};
    auto worker = Template("WORKSHOP", "gold", 10, 50, true);
    worker->worker_required = "builder";
    engine.SetTemplates({main, Template("FARM", "gold", 10, 50, true), Template("WELL", "lives", 5, 20, false), worker});
    // About 1.07 billion, so wood does not run out: 100,000 buildings at 10 each take one million.
    engine.resources->Set("wood", 1 << 30);
    engine.resources->Set("gems", 1 << 30);
    engine.resources->Set("builder", 1);
    auto gems = std::make_shared<framework::morvane::resources::ResourceStaticModel>();
    gems->id = "gems";
    gems->premium = true;
    gems->initial = 1 << 30;
    engine.resources->InitWithArray({gems});
    engine.Create("MAIN_BUILDING", "MAIN");

    ids.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ids.push_back("b" + std::to_string(i));
    // Sampled after the ids are built, so their strings are left out of bytesPerBuilding, while
    // whatever the controller keeps for a building is counted.
    const int64_t before = g_liveBytes;
    for (int i = 0; i < n; ++i) engine.Create(ids[static_cast<size_t>(i)], i % 2 == 0 ? "FARM" : "WELL");
    engine.UpdateTime(60);
    for (const std::string& id : ids) engine.FinishBuild(id);
    // Taken before the boosts, so their memory is not included. The division needs n above 0.
    bytesPerBuilding = (g_liveBytes - before) / n;
    // Steps of ten land on even indexes, so the boosted buildings are FARMs.
    for (int i = 0; i < n; i += 10) engine.BoostProduction(ids[static_cast<size_t>(i)]);
  }

  // Takes an absolute time, not a step, so callers must pass a growing clock. The clock is set
  // first so that production sees the new hour.
  void Tick(int64_t clock) {
    engine.UpdateTime(clock);
    // The player spends what was collected, so the warehouse-capped half keeps producing.
    engine.resources->Set("gold", 0);
    engine.resources->Set("lives", 0);
    for (size_t i = 0; i < ids.size(); ++i) {
      // The same even and odd split as in the constructor: FARMs take the first call, WELLs the
      // second.
      if (i % 2 == 0) engine.ProduceResources(ids[i]);
      else engine.ProduceCombinedResources(ids[i]);
      engine.CollectResources(ids[i]);
    }
  }
};

void BM_HourlyTick(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Town town(n);
  int64_t clock = 60;
  town.Tick(clock += HOUR);  // the first tick grows the recycled records to their size
  const std::size_t allocationsBefore = g_allocations;
  for (auto _ : state) town.Tick(clock += HOUR);
  // Producing and collecting count as one operation each: 720 ticks of 1,000 buildings make
  // 1,440,000.
  const double operations = static_cast<double>(state.iterations()) * n * 2;
  state.counters["allocs_per_op"] = static_cast<double>(g_allocations - allocationsBefore) / operations;
  state.counters["heap_bytes_per_building"] = static_cast<double>(town.bytesPerBuilding);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_HourlyTick)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Iterations(TICKS)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Create, finish and destroy one building that takes a worker, beside N standing ones.
void BM_CreateFinishCycle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Town town(n);
  int64_t clock = 60;
  const std::size_t allocationsBefore = g_allocations;
  for (auto _ : state) {
    town.engine.UpdateTime(clock);
    town.engine.Create("cycle", "WORKSHOP");
    // Exactly the build duration later, so the building is due when FinishBuild is called. The
    // next pass starts from this same time.
    town.engine.UpdateTime(clock += 60);
    town.engine.FinishBuild("cycle");
    // The id is used again on the next pass and the town was given a single builder, so the
    // building has to be gone by then.
    town.engine.Destroy("cycle");
  }
  state.counters["allocs_per_cycle"] =
      static_cast<double>(g_allocations - allocationsBefore) / static_cast<double>(state.iterations());
  if (town.engine.GetData("cycle")) state.SkipWithError("the cycle left its building");
}
BENCHMARK(BM_CreateFinishCycle)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

}  // namespace
