// Gacha launches of a 3-chest, 6-slot gacha, each on a copy of the loaded controller so
// the slot counts never run out (the copy alone is measured beside it), and storing a
// definition of 200 chests against parsing its text alone.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/meta/gacha/GachaController.h"
#include "platform/serial/Json.h"

namespace {

// Definition joins these categories and one Chest per index into a single gacha named "bench", the
// name that the launch case asks for. The launch and copy cases load three chests once and copy
// that controller inside the timed loop, so the copy's time can be taken off the launch figure.
// The other two cases work on the same 200-chest text and report bytes, so their rates compare
// directly.
std::string Categories() {
  return R"({"coins":[{"type":"RESOURCES","json":"gold"},{"type":"RESOURCES","json":"silver"},{"type":"RESOURCES","json":"gems"}],)"
         R"("items":[{"type":"ITEMS","json":"sword"},{"type":"ITEMS","json":"shield"},{"type":"ITEMS","json":"bow"},)"
         R"({"type":"ITEMS","json":"%ring,amulet,cape"}],)"
         R"("heroes":[{"type":"CHARACTERS","json":"%knight,mage,rogue,archer"},{"type":"CHARACTERS","json":"monk"}]})";
}

// Weights cycle from 1 to 5 with the index: three chests weigh 1, 2 and 3, and 200 chests repeat
// the cycle 40 times. The six prizes are the same in each chest, and their categories must be keys
// of the Categories text.
std::string Chest(int index) {
  const std::string id = std::to_string(index);
  return R"({"id":"chest)" + id + R"(","weight":)" + std::to_string(1 + index % 5) +
         R"(,"force_total":20,"force_total_columns":[1,2],"prizes":[)"
         R"({"category":"coins","qty":2,"force_qty":"2-8"},)"
         R"({"category":"coins","qty":1,"force_qty":"5-10","probability":0.8},)"
         R"({"category":"items","qty":2,"force_qty":"1","probability":0.6},)"
         R"({"category":"items","qty":1,"force_qty":"1-2","hightlight":true},)"
         R"({"category":"heroes","qty":1,"force_qty":"1","probability":0.3,"hightlight":true},)"
         R"({"category":"heroes","qty":1,"force_qty":"1","probability":0.1}]})";
}

// The comma goes before each chest but the first, so zero chests would still give a valid empty
// array.
std::string Definition(int chests) {
  std::string text = R"({"categories":)" + Categories() + R"(,"gachas":{"bench":[)";
  for (int i = 0; i < chests; ++i) text += (i ? "," : "") + Chest(i);
  return text + "]}}";
}

void BM_GachaLaunchOnACopy(benchmark::State& state) {
  framework::GachaController loaded(std::make_shared<framework::SeededGachaRandom>(1));
  // An error reported before the loop makes the loop run no iterations, so no return is needed.
  if (!loaded.SetDefinition(Definition(3))) state.SkipWithError("definition refused");
  size_t bytes = 0;
  for (auto _ : state) {
    framework::GachaController copy = loaded;
    const auto result = copy.Launch("bench");
    bytes += result->size();
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
  // A plain average of the result size over the launches, not a rate per second.
  state.counters["result_bytes"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
}
BENCHMARK(BM_GachaLaunchOnACopy);

void BM_GachaCopyAlone(benchmark::State& state) {
  framework::GachaController loaded(std::make_shared<framework::SeededGachaRandom>(1));
  if (!loaded.SetDefinition(Definition(3))) state.SkipWithError("definition refused");
  for (auto _ : state) {
    framework::GachaController copy = loaded;
    // Nothing reads the copy, so this keeps the compiler from dropping the work being measured.
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GachaCopyAlone);

void BM_GachaSetDefinition200Chests(benchmark::State& state) {
  const std::string text = Definition(200);
  for (auto _ : state) {
    // A new controller each time, so no iteration replaces an earlier definition; its construction
    // and destruction are part of the figure.
    framework::GachaController gacha;
    const auto result = gacha.SetDefinition(text);
    benchmark::DoNotOptimize(result.ok());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GachaSetDefinition200Chests);

void BM_ParseDefinitionText200Chests(benchmark::State& state) {
  const std::string text = Definition(200);
  for (auto _ : state) {
    // The tree is local to the iteration, so freeing it is timed as well.
    platform::serial::Json json;
    benchmark::DoNotOptimize(platform::serial::ParseText(text, json).ok());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDefinitionText200Chests);

}  // namespace
