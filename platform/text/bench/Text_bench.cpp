// Costs of the texts a HUD may refresh every frame: a grouped counter in the current
// culture, an invariant number, and a localised look-up.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/Culture.h"
#include "platform/text/Localization.h"

namespace {

using namespace platform;

void BM_FormatIntegerGrouped(benchmark::State& state) {
  const Culture& culture = *Culture::Find("fr-FR");
  int64_t value = 1234567;
  for (auto _ : state) benchmark::DoNotOptimize(culture.FormatInteger(value++));
}
BENCHMARK(BM_FormatIntegerGrouped);

void BM_InvariantFormat(benchmark::State& state) {
  double value = 0.2;
  for (auto _ : state) benchmark::DoNotOptimize(Invariant::Format(value += 0.1));
}
BENCHMARK(BM_InvariantFormat);

void BM_GetText(benchmark::State& state) {
  Localization texts;
  std::string sheet = "{\"EN\": {";
  for (int i = 0; i < 500; ++i) sheet += (i ? ",\"UI_KEY_" : "\"UI_KEY_") + std::to_string(i) + "\": \"Text\"";
  sheet += "}, \"ES\": {\"UI_KEY_42\": \"Texto\"}}";
  texts.LoadSheet("UI", sheet);
  texts.SetLanguage("ES");
  for (auto _ : state) {
    benchmark::DoNotOptimize(texts.GetText("UI_KEY_42"));   // found in the language
    benchmark::DoNotOptimize(texts.GetText("UI_KEY_420"));  // by the fallback
  }
}
BENCHMARK(BM_GetText);

}  // namespace
