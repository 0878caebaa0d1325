// The object pool's steady cycle: a warmed pool of N instances handed out and given back,
// as a list of rows or bullets does every frame. It creates nothing once warm, so the
// figures are the bookkeeping and the activation of each instance.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/kernel/mvc/ObjectPool.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace {

struct World {
  explicit World(int size) {
    auto pooledTemplate = std::make_shared<platform::Template>(
        "Bullet", std::make_shared<platform::serial::Json>(
                      platform::serial::Json::parse(R"({"object": {"name": "Bullet", "position": [0, 0, 0]}})")));
    pool = &engine.CreateObject("Pool").AddComponent<framework::ObjectPool>();
    pool->Inject(container);
    pool->template_.asset = pooledTemplate;
    pool->pooledParent.Reset(&engine.CreateObject("Parking").GetTransform());
    pool->initialElements = size;
    pool->Initialize();
    taken.reserve(static_cast<size_t>(size));
  }

  platform::Engine engine;
  platform::di::Container container;
  framework::ObjectPool* pool = nullptr;
  std::vector<platform::SceneObject*> taken;
};

void BM_PoolProvideAndFreeAll(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  World world(size);
  for (auto _ : state) {
    for (int i = 0; i < size; ++i) world.taken.push_back(world.pool->Provide());
    for (platform::SceneObject* object : world.taken) world.pool->Free(object);
    world.taken.clear();
  }
  if (world.pool->pooledElements.size() != static_cast<size_t>(size)) state.SkipWithError("the pool grew");
  state.SetItemsProcessed(state.iterations() * size);
}
BENCHMARK(BM_PoolProvideAndFreeAll)->Arg(16)->Arg(128)->Arg(1024);

// One instance in and out of a large pool whose others are all in use: the free one is
// found by a scan, so this grows with the pool.
void BM_PoolProvideOneOfMany(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  World world(size);
  for (int i = 0; i < size - 1; ++i) world.pool->Provide();
  for (auto _ : state) {
    platform::SceneObject* object = world.pool->Provide();
    world.pool->Free(object);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolProvideOneOfMany)->Arg(16)->Arg(1024);

}  // namespace
