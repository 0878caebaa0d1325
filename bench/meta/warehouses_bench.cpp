// The start-up rebuild of the registries over 100 buildings, 5,000 items, 500 inventories
// and 50 characters: populating the dynamic model from the reply text and rebuilding,
// against parsing the text alone, and the rebuild alone over an already populated model.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/meta/installers/MetaInstallers.h"
#include "framework/meta/items/DIItemServiceInstallers.h"
#include "framework/meta/warehouses/TaskInitWarehouses.h"
#include "framework/meta/warehouses/Warehouses.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/serial/Serial.h"

namespace {

using namespace framework;

// Reply writes a whole set of records that refer to each other by id, and World wires a container
// and a TaskInitWarehouses around the models. The four benchmarks cut the start-up into parts:
// parsing the text, populating the model from it, rebuilding from a populated model, and
// populating plus rebuilding together. Comparing them shows where the time goes, which holds only
// while all of them use the same Reply text. The counts below set both the size of that text and
// the items reported.
constexpr int BUILDINGS = 100, ITEMS = 5000, INVENTORIES = 500, CHARACTERS = 50;

// The keys must match the templateId values in Reply. The bag's size of 10 equals the ten slots
// written for each inventory, the sword's category is the bag's slot group, and the hero's
// hp_curve names the leveling entry.
const char* const TEMPLATES = R"({
  "buildings": {"TAVERN": {"id": "TAVERN", "name": "Tavern", "build_duration": [60, 60]}},
  "items": {"SWORD": {"id": "SWORD", "type": "ITEM", "categories": ["WEAPON"], "stats_modified": ["HP"], "stats_modified_values": ["+5"]}},
  "inventories": {"BAG": {"id": "BAG", "size": [10], "slot_groups": ["WEAPON"]}},
  "leveling": {"linear": {"id": "linear", "curve": [0, 0.5, 1]}},
  "characters": {"HERO": {"id": "HERO", "hp": [10, 20], "hp_curve": "linear", "max_level": 3}}
})";

// Ten items to each inventory, one inventory to each of the first 50 characters.
std::string Reply() {
  std::string text = R"({"buildings":{)";
  for (int i = 0; i < BUILDINGS; ++i)
    text += (i ? "," : "") + std::string(R"("b)") + std::to_string(i) + R"(":{"id":"b)" + std::to_string(i) +
            R"(","templateId":"TAVERN","level":1})";
  text += R"(},"items":{)";
  // Each item names its inventory by i / 10, so i4237 says it lies in v423. ITEMS therefore has to
  // stay ten times INVENTORIES, or items would name inventories that are not written, or slots
  // would name absent items.
  for (int i = 0; i < ITEMS; ++i)
    text += (i ? "," : "") + std::string(R"("i)") + std::to_string(i) + R"(":{"id":"i)" + std::to_string(i) +
            R"(","templateId":"SWORD","quantity":1,"inventory":"v)" + std::to_string(i / 10) + R"("})";
  text += R"(},"inventories":{)";
  for (int v = 0; v < INVENTORIES; ++v) {
    text += (v ? "," : "") + std::string(R"("v)") + std::to_string(v) + R"(":{"id":"v)" + std::to_string(v) +
            R"(","templateId":"BAG","slots":[)";
    // The other side of the same link: slot 7 of v423 holds i4237, from 423 * 10 + 7. The two
    // formulas must change together.
    for (int s = 0; s < 10; ++s)
      text += (s ? "," : "") + std::string(R"({"position":)") + std::to_string(s) + R"(,"itemId":"i)" +
              std::to_string(v * 10 + s) + R"("})";
    text += "]}";
  }
  text += R"(},"characters":{)";
  // Character c owns inventory v followed by c, so CHARACTERS must not exceed INVENTORIES. With
  // these counts v50 to v499 belong to no character.
  for (int c = 0; c < CHARACTERS; ++c)
    text += (c ? "," : "") + std::string(R"("c)") + std::to_string(c) + R"(":{"id":"c)" + std::to_string(c) +
            R"(","templateId":"HERO","inventories":["v)" + std::to_string(c) + R"("]})";
  return text + "}}";
}

// The engine is declared first and so destroyed last, after the container and the models. It owns
// the task, which is held here only as a plain pointer.
struct World {
  World() {
    if (!platform::serial::PopulateText(*statics, TEMPLATES).ok()) throw std::runtime_error("templates refused");
    container.Bind<IGameStaticModel>().FromInstance(statics);
    // The container holds the same object as the dynamic member, so a benchmark can clear and
    // refill that member without binding anything again.
    container.Bind<IGameDynamicModel>().FromInstance(dynamic);
    Core::DIWarehousesInstaller().InstallBindings(container);
    DICharacterInstaller().InstallBindings(container);
    DIInventoryServiceInstaller().InstallBindings(container);
    container.BindFactory<Building, std::shared_ptr<const Building::StaticModel>, std::shared_ptr<Building::DynamicModel>>();
    container.BindFactory<Item, std::shared_ptr<const ItemStaticModel>, std::shared_ptr<ItemDynamicModel>>();
    container.Bind<ChestFactory>().AsSingle();
    container.Initialize();
    task = &engine.CreateObject("Task").AddComponent<TaskInitWarehouses>();
    // The engine made this component, not the container, so its dependencies are handed over by an
    // explicit call, after Initialize.
    task->Inject(container);
  }

  platform::Engine engine;
  platform::di::Container container;
  std::shared_ptr<GameStaticModel<>> statics = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamic = std::make_shared<GameDynamicModel>();
  TaskInitWarehouses* task = nullptr;
};

void BM_PopulateReplyAndRebuild(benchmark::State& state) {
  World world;
  const std::string reply = Reply();
  for (auto _ : state) {
    // Each iteration thus populates an empty model instead of writing over old records. The
    // clearing is timed, and from the second iteration on it includes dropping the previous
    // records.
    world.dynamic->Clear();
    if (!platform::serial::PopulateText(*world.dynamic, reply).ok()) state.SkipWithError("reply refused");
    if (!world.task->Rebuild()) state.SkipWithError("rebuild refused");
  }
  // 5,650 records an iteration: 100 + 5,000 + 500 + 50.
  state.SetItemsProcessed(state.iterations() * (BUILDINGS + ITEMS + INVENTORIES + CHARACTERS));
}
BENCHMARK(BM_PopulateReplyAndRebuild)->Unit(benchmark::kMillisecond);

void BM_PopulateReplyAlone(benchmark::State& state) {
  World world;
  const std::string reply = Reply();
  for (auto _ : state) {
    // Cleared inside the timing just as in the case with the rebuild, so the difference between
    // the two figures is the rebuild.
    world.dynamic->Clear();
    if (!platform::serial::PopulateText(*world.dynamic, reply).ok()) state.SkipWithError("reply refused");
  }
  state.SetItemsProcessed(state.iterations() * (BUILDINGS + ITEMS + INVENTORIES + CHARACTERS));
}
BENCHMARK(BM_PopulateReplyAlone)->Unit(benchmark::kMillisecond);

void BM_ParseReplyAlone(benchmark::State& state) {
  const std::string reply = Reply();
  for (auto _ : state) {
    platform::serial::Json json;
    if (!platform::serial::ParseText(reply, json).ok()) state.SkipWithError("reply refused");
    // Keeps the parsed tree from being optimised away; it is freed at the end of each iteration,
    // within the timing.
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_ParseReplyAlone)->Unit(benchmark::kMillisecond);

void BM_RebuildAlone(benchmark::State& state) {
  World world;
  // Populated once, before the timing. The first timed rebuild is also the first one in this
  // world; the later ones run over registries already filled from the same records.
  if (!platform::serial::PopulateText(*world.dynamic, Reply()).ok()) state.SkipWithError("reply refused");
  for (auto _ : state)
    if (!world.task->Rebuild()) state.SkipWithError("rebuild refused");
  state.SetItemsProcessed(state.iterations() * (BUILDINGS + ITEMS + INVENTORIES + CHARACTERS));
}
BENCHMARK(BM_RebuildAlone)->Unit(benchmark::kMillisecond);

}  // namespace


