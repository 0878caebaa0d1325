// The text-command engine: parsing a 2,000-line script that calls macros, running 10,000
// commands that end in their first step, and an engine's frame while a script waits on
// WAIT_EVENT.
#include <benchmark/benchmark.h>

#include <string>

#include "modules/guidance/commands/TxtCommandEngine.h"
#include "modules/guidance/commands/TxtCommandsInstallers.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

using namespace platform;
using modules::guidance::TxtCommandEngine;

constexpr float DT = 1.0f / 60.0f;

// The engine with the domain's commands only (no camera, select or pointer adapters: the
// commands run without them).
struct Rig {
  Rig() {
    commandEngine = &engine.CreateObject("Commands").AddComponent<TxtCommandEngine>();
    modules::guidance::TxtCommandsDomainInstaller::Engine = commandEngine;
    modules::guidance::TxtCommandsDomainInstaller domain;
    container.Install(domain);
    container.Inject(*commandEngine);
  }
  Engine engine;
  di::Container container;
  TxtCommandEngine* commandEngine = nullptr;
};

void BM_ParseScriptWithMacros(benchmark::State& state) {
  Rig rig;
  rig.commandEngine->SetMacrosText("MACRO STEP\nWAIT_MULTI_EVENT $1 $2 $3\nWAIT_EVENT $1_done false CHECK_HISTORY\nEND MACRO");
  std::string script;
  for (int i = 0; i < 2000; ++i)
    script += i % 2 ? "STEP tap_" + std::to_string(i) + " skip quit\n" : "// step " + std::to_string(i) + "\n";
  Log::SetEnabled(false);  // the macro expansions write a line each
  for (auto _ : state) {
    auto errors = rig.commandEngine->Launch(script, nullptr, "bench");
    benchmark::DoNotOptimize(errors);
  }
  Log::SetEnabled(true);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ParseScriptWithMacros)->Unit(benchmark::kMillisecond);

void BM_RunCommandsEndingInTheirFirstStep(benchmark::State& state) {
  Rig rig;
  std::string script;
  for (int i = 0; i < 10000; ++i) script += "FILTER Crate\n";
  int completions = 0;
  for (auto _ : state) rig.commandEngine->Launch(script, [&completions] { ++completions; }, "bench");
  benchmark::DoNotOptimize(completions);
  state.SetItemsProcessed(state.iterations() * 10000);  // commands a second
}
BENCHMARK(BM_RunCommandsEndingInTheirFirstStep)->Unit(benchmark::kMillisecond);

void BM_FrameWaitingOnWaitEvent(benchmark::State& state) {
  Rig rig;
  rig.commandEngine->Launch("WAIT_EVENT never", nullptr, "bench");
  for (int i = 0; i < 3; ++i) rig.engine.Frame(DT);
  for (auto _ : state) rig.engine.Frame(DT);
}
BENCHMARK(BM_FrameWaitingOnWaitEvent);

}  // namespace
