// Asset lookup through the provider chain with everything warm, and the framework's heap
// and tree against the standard containers on the same workloads.
#include <benchmark/benchmark.h>

#include <map>
#include <queue>
#include <random>

#include "framework/kernel/assets/AssetManager.h"
#include "framework/kernel/bus/MessageBus.h"
#include "framework/kernel/collections/BinaryTree.h"
#include "framework/kernel/collections/PriorityQueue.h"
#include "platform/engine/Resources.h"
#include "platform/system/Preferences.h"
#include "platform/system/TempFolder.h"

namespace {

using namespace framework;

// A catalog that lists no bundles and finds none, so bundle lookups through it can only miss and
// the sprites have to come from the files Chain writes.
struct NoBundles : IBundleCatalog {
  std::vector<std::string> BundleIds() const override { return {}; }
  std::optional<BundleSource> FindBundle(const std::string&) const override { return std::nullopt; }
};

// A chain whose atlas holds `sprites` sprites; names are looked up where each link answers.
struct Chain {
  // The body runs once the members below are built, so the folders, bus and cache exist when the
  // manager takes them. The files, preferences and settings are put in place first and the manager
  // is made last.
  explicit Chain(int sprites) {
    platform::Resources::SetRoot(root.Path());
    std::filesystem::create_directories(root / "Sprites/Atlases");
    std::string table = R"({"sprites": [)";
    // The comma goes before each entry except the first, so the array has no trailing comma: 3
    // sprites give s0, s1 and s2.
    for (int i = 0; i < sprites; ++i)
      table += std::string(i ? "," : "") + R"({"name": "s)" + std::to_string(i) +
               R"(", "rect": {"x": 0, "y": 0, "width": 8, "height": 8}})";
    platform::testing::WriteText(root / "Sprites/Atlases/Icons.json", table + "]}");
    platform::testing::WriteText(root / "SpriteAtlas.json", R"({"spritesData": [{"sprite": "old", "name": "old"}]})");
    platform::testing::WriteText(root / "Sprites/plain.png", "");
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    auto settings = std::make_shared<CustomAtlasSettings>();
    // Names the table written above, relative to the root and without its .json ending; the two
    // paths have to change together.
    settings->Atlases.BuildAtlases = {"Sprites/Atlases/Icons"};
    manager = std::make_unique<AssetManager>(bus, std::make_shared<NoBundles>(), cache, settings);
  }
  // Members are built in the order declared: the cache's initializer uses data and transport, so
  // both must stay above it. Destruction runs in reverse, so the manager goes first and the
  // folders last.
  platform::testing::TempFolder root, data;
  std::shared_ptr<MessageBus> bus = std::make_shared<MessageBus>();
  FileBundleTransport transport;
  std::shared_ptr<BundleCache> cache = std::make_shared<BundleCache>(platform::PersistentFiles(data.Path()), transport);
  std::unique_ptr<AssetManager> manager;
};

void BM_ChainAtlasSprite(benchmark::State& state) {
  Chain chain(static_cast<int>(state.range(0)));
  // Picks a name from the middle of the table, s8 of 16 or s512 of 1024, so a search from either
  // end gets no advantage.
  const std::string name = "s" + std::to_string(state.range(0) / 2);
  for (auto _ : state)
    benchmark::DoNotOptimize(chain.manager->ProvideResourceByName<platform::Sprite>(name, false, CleanType::MANUAL));
}
// The sizes are 64 times apart, which shows whether a lookup's cost grows with the atlas.
BENCHMARK(BM_ChainAtlasSprite)->Arg(16)->Arg(1024);

// The name "old" stands only in SpriteAtlas.json, not among s0 to s1023 of the Icons table, so
// this measures a name that the larger atlas does not hold.
void BM_ChainOlderAtlasSprite(benchmark::State& state) {
  Chain chain(1024);
  for (auto _ : state)
    benchmark::DoNotOptimize(chain.manager->ProvideResourceByName<platform::Sprite>("old", false, CleanType::MANUAL));
}
BENCHMARK(BM_ChainOlderAtlasSprite);

// The fixed seed gives the same sequence on each call, so the framework's containers and the
// standard ones work on identical values for a given size.
std::vector<int> Values(size_t n) {
  std::mt19937 random(7);
  std::vector<int> v(n);
  for (int& x : v) x = static_cast<int>(random());
  return v;
}

void BM_PriorityQueueFillAndDrain(benchmark::State& state) {
  const auto values = Values(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // Compares instead of subtracting because the values span the whole int range, where a - b
    // could overflow.
    PriorityQueue<int> q([](const int& a, const int& b) { return a < b ? -1 : a > b ? 1 : 0; }, 1);
    for (int v : values) q.Enqueue(v);
    while (!q.IsEmpty()) benchmark::DoNotOptimize(q.Dequeue());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PriorityQueueFillAndDrain)->Arg(1024)->Arg(65536);

void BM_StdPriorityQueueFillAndDrain(benchmark::State& state) {
  const auto values = Values(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // std::greater turns the default largest-first order round, so the smallest value is on top.
    std::priority_queue<int, std::vector<int>, std::greater<>> q;
    for (int v : values) q.push(v);
    while (!q.empty()) {
      benchmark::DoNotOptimize(q.top());
      q.pop();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdPriorityQueueFillAndDrain)->Arg(1024)->Arg(65536);

// Random keys: insert all, find each, remove each.
void BM_BinaryTreeInsertFindRemove(benchmark::State& state) {
  const auto values = Values(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    BinaryTree<int> tree;
    for (int v : values) {
      // A repeated key makes Insert throw, and it is skipped. This is rare: 65536 draws from 2^32
      // values give about 65536 * 65536 / 2 / 2^32 = 0.5 equal pairs, so exceptions hardly touch
      // the timing.
      try {
        tree.Insert(v);
      } catch (const DuplicateItemException&) {
      }
    }
    for (int v : values) benchmark::DoNotOptimize(tree.Find(v));
    for (int v : values) {
      // The second copy of a repeated key is already gone by now, hence the catch.
      try {
        tree.Remove(v);
      } catch (const ItemNotFoundException&) {
      }
    }
  }
  // One item is one value taken through all three operations, not a single operation.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BinaryTreeInsertFindRemove)->Arg(1024)->Arg(65536);

// Needs no try blocks: emplace leaves an existing key alone and erase of an absent key just
// returns 0.
void BM_StdMapInsertFindRemove(benchmark::State& state) {
  const auto values = Values(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::map<int, int> map;
    for (int v : values) map.emplace(v, v);
    for (int v : values) benchmark::DoNotOptimize(map.find(v));
    for (int v : values) map.erase(v);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdMapInsertFindRemove)->Arg(1024)->Arg(65536);

}  // namespace
