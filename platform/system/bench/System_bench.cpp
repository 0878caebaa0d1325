// Per-frame costs of this library: the dispatcher drain the frame loop runs every
// frame, and the preference reads game code makes from its frame hooks.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/system/MainThreadDispatcher.h"
#include "platform/system/Preferences.h"

namespace {

void BM_DrainEmpty(benchmark::State& state) {
  platform::MainThreadDispatcher dispatcher;
  for (auto _ : state) benchmark::DoNotOptimize(dispatcher.Drain());
}
BENCHMARK(BM_DrainEmpty);

void BM_PostAndDrain(benchmark::State& state) {
  platform::MainThreadDispatcher dispatcher;
  const auto tasks = state.range(0);
  int counter = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < tasks; ++i) dispatcher.Post([&counter] { ++counter; });
    dispatcher.Drain();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * tasks);
}
BENCHMARK(BM_PostAndDrain)->Arg(1)->Arg(16)->Arg(256);

void BM_PreferencesGetInt(benchmark::State& state) {
  platform::MemoryPreferences prefs;
  for (int i = 0; i < 64; ++i) prefs.SetInt("setting." + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("setting.42"));
}
BENCHMARK(BM_PreferencesGetInt);

}  // namespace
