// The quests' rebuild after a successful call, over 1,000 quests in 100 groups: with the
// records of the last reply (the steady case: every call of a session) and with a fresh
// reply populated first (new records to watch and rebind).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/meta/installers/MetaInstallers.h"
#include "framework/meta/items/DIItemServiceInstallers.h"
#include "framework/meta/quests/DIQuestsSystemInstaller.h"
#include "framework/meta/quests/QuestsSystem.h"
#include "framework/meta/warehouses/Warehouses.h"
#include "framework/server/ServerTimeController.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/serial/Serial.h"

namespace {

using namespace framework;

// Reply writes the player's quests and groups as text, and World wires the container around a
// static model that holds their templates. Both benchmarks populate world.dynamic, the same object
// the container hands out as IGameDynamicModel, and then call Rebuild on the resolved
// QuestsSystem. They differ in whether the populating happens once before the timing or in every
// iteration.
constexpr int GROUPS = 100, QUESTS_PER_GROUP = 10;

// One template of each kind serves all the records: every quest in Reply names Q and every group
// names G, so an id changed here must change there too.
const char* const TEMPLATES = R"({
  "quests": {"Q": {"id": "Q", "goal_check": ["CHECK_RESOURCE_AMOUNT"], "goal_context": ["GLOBAL"],
                   "goal_parameter": ["gold"], "goal_value": [100], "reward_resource": ["gold"], "reward_amount": [5]}},
  "questGroups": {"G": {"id": "G", "start_date": 0, "end_date": 4000000000}}
})";

// Quests form one flat object, and each group lists its members by id. The id is g * 10 + q, so
// group 7 holds q70 to q79 and the last quest is q999.
std::string Reply() {
  std::string quests, groups;
  for (int g = 0; g < GROUPS; ++g) {
    std::string members;
    for (int q = 0; q < QUESTS_PER_GROUP; ++q) {
      const std::string id = "q" + std::to_string(g * QUESTS_PER_GROUP + q);
      // The quests text runs on across groups while q restarts at 0, so the comma depends on the
      // text being empty; a test on q would lose the comma at the start of each later group. The
      // members text restarts with q, so q is enough there.
      quests += (quests.empty() ? "" : ",") + std::string("\"") + id + R"(":{"id":")" + id + R"(","template_id":"Q"})";
      members += (q ? "," : "") + std::string("\"") + id + "\"";
    }
    const std::string id = "g" + std::to_string(g);
    groups += (g ? "," : "") + std::string("\"") + id + R"(":{"id":")" + id + R"(","template_id":"G","quests":[)" +
              members + "]}";
  }
  return R"({"quests":{)" + quests + R"(},"questGroups":{)" + groups + "}}";
}

// Members are destroyed in reverse order, so the system and the models' pointers go first, then
// the container, and the engine last, after everything that may refer to its objects.
struct World {
  World() {
    // A constructor has no benchmark state to report to, so a refused text ends in an exception.
    if (!platform::serial::PopulateText(*statics, TEMPLATES).ok()) throw std::runtime_error("templates refused");
    user = &engine.CreateObject("UserController").AddComponent<UserController>();
    // The controller shows the same profile object that is bound as UserModel below, so both
    // routes lead to one user. The controller itself belongs to the engine; the container gets
    // only a raw pointer.
    user->Show(profile);
    container.Bind<IGameStaticModel>().FromInstance(statics);
    container.Bind<IGameDynamicModel>().FromInstance(dynamic);
    container.Bind<UserModel>().FromInstance(profile);
    container.Bind<UserController>().FromInstance(user);
    container.Bind<ServerTimeController>().FromInstance(std::make_shared<ServerTimeController>());
    DIMessageBusInstaller().InstallBindings(container);
    Core::DIWarehousesInstaller().InstallBindings(container);
    DICharacterInstaller().InstallBindings(container);
    DIInventoryServiceInstaller().InstallBindings(container);
    container
        .BindFactory<Building, std::shared_ptr<const Building::StaticModel>, std::shared_ptr<Building::DynamicModel>>();
    container.BindFactory<Item, std::shared_ptr<const ItemStaticModel>, std::shared_ptr<ItemDynamicModel>>();
    container.Bind<ChestFactory>().AsSingle();
    DIQuestsSystemInstaller().InstallBindings(container);
    // Comes after the last binding and before the first Resolve, so the quests system is built
    // from a complete container.
    container.Initialize();
    system = container.Resolve<QuestsSystem>();
  }

  platform::Engine engine;
  platform::di::Container container;
  std::shared_ptr<GameStaticModel<>> statics = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamic = std::make_shared<GameDynamicModel>();
  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();
  UserController* user = nullptr;
  std::shared_ptr<QuestsSystem> system;
};

void BM_QuestsRebuildSameRecords(benchmark::State& state) {
  World world;
  if (!platform::serial::PopulateText(*world.dynamic, Reply()).ok()) state.SkipWithError("reply refused");
  // The first rebuild meets records it has not seen, so it is done here, outside the timing.
  world.system->Rebuild();
  for (auto _ : state) world.system->Rebuild();
  state.SetItemsProcessed(state.iterations() * GROUPS * QUESTS_PER_GROUP);
}
BENCHMARK(BM_QuestsRebuildSameRecords)->Unit(benchmark::kMicrosecond);

void BM_QuestsPopulateAndRebuild(benchmark::State& state) {
  World world;
  // Built once, so putting the text together is not timed.
  const std::string reply = Reply();
  for (auto _ : state) {
    // The model is not cleared between iterations: after the first, the same 1,000 ids are
    // populated over what the last iteration left.
    if (!platform::serial::PopulateText(*world.dynamic, reply).ok()) state.SkipWithError("reply refused");
    world.system->Rebuild();
  }
  state.SetItemsProcessed(state.iterations() * GROUPS * QUESTS_PER_GROUP);
}
BENCHMARK(BM_QuestsPopulateAndRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
