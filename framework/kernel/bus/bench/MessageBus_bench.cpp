// The cost of one Notify: the lookup by event type, the snapshot and the calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/kernel/bus/MessageBus.h"
#include "framework/kernel/bus/MessageBusController.h"

namespace {
using namespace framework;

struct Tick : IMessageBusEvent {
  int value = 1;
};
struct Counter {
  long sum = 0;
  void OnTick(const Tick& t) { sum += t.value; }
};

void BM_NotifyLocal(benchmark::State& state) {
  MessageBus bus;
  // Sized in full before subscribing, because the handlers are bound to the counters' addresses
  // and a later reallocation would leave them dangling.
  std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
  for (Counter& c : counters) bus.Subscribe<Tick>(&c, &Counter::OnTick);
  Tick tick;
  for (auto _ : state) bus.Notify(tick);
  // Using the sum keeps the compiler from dropping the handlers' additions as dead work.
  benchmark::DoNotOptimize(counters.front().sum);
  // An item is one handler call, not one Notify: 1000 iterations with 8 subscribers count as 8000
  // items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NotifyLocal)->Arg(1)->Arg(8)->Arg(64);

// The baseline for the other runs: a Notify with no handler to call.
void BM_NotifyWithoutSubscribers(benchmark::State& state) {
  MessageBus bus;
  Tick tick;
  for (auto _ : state) bus.Notify(tick);
}
BENCHMARK(BM_NotifyWithoutSubscribers);

void BM_NotifyThroughController(benchmark::State& state) {
  auto local = std::make_shared<MessageBus>();
  MessageBusController controller(local);
  Counter global, localCounter;
  controller.SubscribeToGlobalBus<Tick>(&global, &Counter::OnTick);
  controller.Subscribe<Tick>(&localCounter, &Counter::OnTick);
  Tick tick;
  for (auto _ : state) controller.Notify(tick);
  // Both sums are used, so neither handler's work can be optimized away.
  benchmark::DoNotOptimize(global.sum + localCounter.sum);
}
BENCHMARK(BM_NotifyThroughController);

void BM_SubscribeUnsubscribe(benchmark::State& state) {
  MessageBus bus;
  Counter keep, churn;
  // This subscriber stays throughout, so the loop moves between one and two Tick subscribers and
  // never measures going to or from zero.
  bus.Subscribe<Tick>(&keep, &Counter::OnTick);
  for (auto _ : state) {
    bus.Subscribe<Tick>(&churn, &Counter::OnTick);
    bus.UnSubscribe<Tick>(&churn, &Counter::OnTick);
  }
}
BENCHMARK(BM_SubscribeUnsubscribe);

}  // namespace
