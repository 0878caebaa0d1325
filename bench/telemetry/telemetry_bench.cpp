// Records enqueued per second into queues of 0, 1,000 and 10,000 records, each one new
// (plain) or folding into a queued record (merging); SerializedEvents per second at 100,
// 1,000 and 10,000 queued records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/services/telemetry/BiGameEventSystem.h"
#include "platform/system/Application.h"

namespace {

using framework::BiGameEventModel;
using framework::BiGameEventSystem;

// Times both ends of a BiGameEventSystem queue: adding records and turning the queue into its
// serialized form. Filled builds a queue of a known size from Record, and Enqueue then times one
// batch of moves into it, with all construction done while the timer is paused.
// BM_SerializedEvents builds its queue once and asks for the events again on each iteration.
constexpr int BATCH = 1000;

// Apart from the name and the first parameter, all records are alike, so these two strings alone
// tell one benchmark record from another.
BiGameEventModel Record(std::string name, std::string param) {
  BiGameEventModel record;
  record.event_name = std::move(name);
  record.event_values = {1.0, 2.0};
  record.event_params = {std::move(param), "level_3"};
  record.current_goal = "PROGRESS_12";
  record.current_subgoals = {"CORE_SUB_GOAL"};
  record.player_tags = {"t/B"};
  record.current_resources = {{"coins", 120}, {"gems", 4}};
  return record;
}

// A queue holding `size` records of distinct merge keys, with room for a batch more.
std::unique_ptr<BiGameEventSystem> Filled(int size) {
  platform::Application::SetDeviceUniqueIdentifier("bench-install");
  auto queue = std::make_unique<BiGameEventSystem>(std::make_shared<framework::BiGameEventSettings>(), nullptr);
  // A fixed clock keeps the record times the same from run to run.
  queue->SetClock([] { return int64_t{1'700'000'000}; });
  queue->Reserve(static_cast<size_t>(size + BATCH));
  for (int i = 0; i < size; ++i) queue->EnqueueEvent(Record("sink", "resource_" + std::to_string(i)));
  return queue;
}

void Enqueue(benchmark::State& state, bool merging) {
  const int size = static_cast<int>(state.range(0));
  std::unique_ptr<BiGameEventSystem> queue;
  std::vector<BiGameEventModel> batch;
  for (auto _ : state) {
    state.PauseTiming();
    // The last iteration left its batch in the queue, so a fresh one keeps every measurement at
    // the stated starting size; the old queue is also destroyed here, off the clock.
    queue = Filled(size);
    batch.clear();
    // Merging names cycle through the queued ones: with size 1,000, i = 999 gives resource_999.
    // Size 0 uses resource_0 throughout, which also avoids a modulo by zero.
    for (int i = 0; i < BATCH; ++i)
      batch.push_back(merging ? Record("sink", "resource_" + std::to_string(size ? i % size : 0))
                              : Record("goal_reached", "level"));
    state.ResumeTiming();
    for (BiGameEventModel& record : batch) queue->EnqueueEvent(std::move(record));
    benchmark::DoNotOptimize(queue->Queued().data());
  }
  state.SetItemsProcessed(state.iterations() * BATCH);
}

void BM_EnqueuePlain(benchmark::State& state) { Enqueue(state, false); }
void BM_EnqueueMerging(benchmark::State& state) { Enqueue(state, true); }

void BM_SerializedEvents(benchmark::State& state) {
  auto queue = Filled(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(queue->SerializedEvents());
  // An item here is one call, whatever the queue's length.
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EnqueuePlain)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnqueueMerging)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializedEvents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
