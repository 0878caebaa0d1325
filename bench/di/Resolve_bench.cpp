// Resolve is what an instantiated template pays per injected component, and Tick what
// the frame pays per service.
#include <benchmark/benchmark.h>

#include "platform/di/Container.h"

namespace {

using namespace platform::di;

struct ILog {
  virtual ~ILog() = default;
};
struct IClock {
  virtual ~IClock() = default;
};
struct Log : ILog {};
struct Clock : IClock {};
// Dependencies lists the interfaces in the order of the constructor's parameters; keep the two in
// step.
struct Enemy {
  using Dependencies = Deps<ILog, IClock>;
  Enemy(std::shared_ptr<ILog> logIn, std::shared_ptr<IClock> clockIn)
      : log(std::move(logIn)), clock(std::move(clockIn)) {}
  std::shared_ptr<ILog> log;
  std::shared_ptr<IClock> clock;
};
// Gets its services by asking the container inside Inject, where Enemy receives them through its
// constructor. One injection therefore costs two resolves.
struct Component : IInjectable {
  void Inject(Container& c) override {
    log = c.Resolve<ILog>();
    clock = c.Resolve<IClock>();
  }
  std::shared_ptr<ILog> log;
  std::shared_ptr<IClock> clock;
};
struct Ticker : ITickable {
  // DoNotOptimize keeps the increment from being removed, so a tick has a small but real cost.
  void Tick() override { benchmark::DoNotOptimize(++ticks); }
  int ticks = 0;
};

void BindServices(Container& c) {
  c.Bind<ILog>().To<Log>().AsSingle();
  c.Bind<IClock>().To<Clock>().AsSingle();
  // Unrelated bindings, so lookups do not run in an empty table.
  c.Bind<Ticker>().WithId("a").AsCached();
  // The ids keep these two bindings of one type apart.
  c.Bind<Ticker>().WithId("b").AsCached();
}

void BM_ResolveSingle(benchmark::State& state) {
  Container c;
  BindServices(c);
  // Resolves once before the loop, so work done only on the first resolve is not timed.
  c.Resolve<ILog>();
  for (auto _ : state) benchmark::DoNotOptimize(c.Resolve<ILog>());
}
BENCHMARK(BM_ResolveSingle);

// Nothing is bound in nested or scene, so the lookup has to climb two parents to reach the
// project's binding.
void BM_ResolveSingleFromGrandparent(benchmark::State& state) {
  Container project;
  BindServices(project);
  Container scene(&project);
  Container nested(&scene);
  for (auto _ : state) benchmark::DoNotOptimize(nested.Resolve<ILog>());
}
BENCHMARK(BM_ResolveSingleFromGrandparent);

// Each pass asks for an Enemy, which needs both services as well, so the time covers more than a
// single lookup.
void BM_ResolveTransientWithDependencies(benchmark::State& state) {
  Container c;
  BindServices(c);
  c.Bind<Enemy>();
  for (auto _ : state) benchmark::DoNotOptimize(c.Resolve<Enemy>());
}
BENCHMARK(BM_ResolveTransientWithDependencies);

void BM_InjectComponent(benchmark::State& state) {
  Container c;
  BindServices(c);
  Component component;
  for (auto _ : state) {
    c.Inject(component);
    benchmark::DoNotOptimize(component.log);
  }
}
BENCHMARK(BM_InjectComponent);

void BM_Tick(benchmark::State& state) {
  Container c;
  for (int i = 0; i < state.range(0); ++i) c.Bind<Ticker>().WithId(std::to_string(i)).AsSingle();
  c.Initialize();
  // Resolves each ticker by its id, "0" to "63" for 64, before the loop, so their first resolves
  // stay out of the tick time.
  for (int i = 0; i < state.range(0); ++i) c.ResolveId<Ticker>(std::to_string(i));
  for (auto _ : state) c.Tick();
  // Counts one item per ticker, which makes the rate a cost per service and not per frame.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Tick)->Arg(64);

}  // namespace
