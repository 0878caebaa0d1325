// Per-frame costs of this library: the dispatcher drain the frame loop runs every
// frame, and the preference reads game code makes from its frame hooks; and the load and
// save of the preferences file at the save points, by the number of keys (linear).
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/system/FilePreferences.h"

#include "platform/system/MainThreadDispatcher.h"
#include "platform/system/Preferences.h"

namespace {

void BM_DrainEmpty(benchmark::State& state) {
  platform::MainThreadDispatcher dispatcher;
  // DoNotOptimize uses the result, so the compiler cannot drop the call being timed.
  for (auto _ : state) benchmark::DoNotOptimize(dispatcher.Drain());
}
BENCHMARK(BM_DrainEmpty);

void BM_PostAndDrain(benchmark::State& state) {
  platform::MainThreadDispatcher dispatcher;
  const auto tasks = state.range(0);
  int counter = 0;
  for (auto _ : state) {
    // Posting happens inside the timed loop, so the figure is the cost of queueing and draining
    // together, including making each task.
    for (int64_t i = 0; i < tasks; ++i) dispatcher.Post([&counter] { ++counter; });
    dispatcher.Drain();
  }
  benchmark::DoNotOptimize(counter);
  // Counts tasks rather than rounds: 1000 iterations with 256 tasks report 256,000 items, which
  // makes the rates for 1, 16 and 256 comparable.
  state.SetItemsProcessed(state.iterations() * tasks);
}
BENCHMARK(BM_PostAndDrain)->Arg(1)->Arg(16)->Arg(256);

void BM_PreferencesGetInt(benchmark::State& state) {
  platform::MemoryPreferences prefs;
  // Filled before the timed loop, so the lookup runs against 64 keys but the cost of storing them
  // is not measured.
  for (int i = 0; i < 64; ++i) prefs.SetInt("setting." + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("setting.42"));
}
BENCHMARK(BM_PreferencesGetInt);

std::filesystem::path BenchPrefsFile() {
  // The process id keeps two bench processes running at once from writing the same file.
  auto folder = std::filesystem::temp_directory_path() / ("snake-bench-prefs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder / "prefs.json";
}

// The preferences object is local, so the callers below start from what was saved to the file and
// not from this instance.
void FillAndSave(const std::filesystem::path& file, int64_t keys) {
  platform::FilePreferences prefs(file);
  for (int64_t i = 0; i < keys; ++i) prefs.SetInt("key." + std::to_string(i), static_cast<int>(i));
  prefs.Save();
}

void BM_PreferencesFileLoad(benchmark::State& state) {
  const auto file = BenchPrefsFile();
  FillAndSave(file, state.range(0));
  for (auto _ : state) {
    // A new object each round makes every iteration read the file again; its destruction is part
    // of the measured time too.
    platform::FilePreferences prefs(file);
    benchmark::DoNotOptimize(prefs.All().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Both file benchmarks use the same path within a process, so removing the folder keeps the keys
  // of an 80,000-key run out of a later, smaller one.
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_PreferencesFileLoad)->Arg(100)->Arg(10'000)->Arg(80'000)->Unit(benchmark::kMillisecond);

void BM_PreferencesFileSave(benchmark::State& state) {
  const auto file = BenchPrefsFile();
  FillAndSave(file, state.range(0));
  platform::FilePreferences prefs(file);
  int round = 0;
  for (auto _ : state) {
    // The value differs in every round, so each save has a real change to write while the number
    // of keys stays the same.
    prefs.SetInt("key.0", ++round);
    benchmark::DoNotOptimize(prefs.Save());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_PreferencesFileSave)->Arg(100)->Arg(10'000)->Arg(80'000)->Unit(benchmark::kMillisecond);

}  // namespace
