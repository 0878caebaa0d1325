// The building system against the loopback reference server: each operation's local
// change, the command and keys it sends, the analytics that follow a reply that agrees,
// the error event of a refused call, and the engine's refusals that send nothing.
#include "framework/meta/buildings/BuildingSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/meta/buildings/BuildingsEventsDispatcher.h"
#include "framework/meta/buildings/DIBuildingServiceInstaller.h"
#include "framework/meta/characters/Character.h"
#include "framework/rules/buildings/BuildingsController.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/testing/MetaGameServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"
#include "platform/testing/AllocationCounter.h"

namespace framework {
namespace {

using Json = platform::serial::Json;
using morvane::buildings::BuildingDynamicModel;
// The second at which each test's clock starts. Placed buildings take it as their last production
// time, and the expected "Time" texts are computed from it, such as NOW + 61 after MoveClock(61).
constexpr int64_t NOW = 1700000000;

// MAIN completes at once; TAVERN costs wood and gold over a minute a level, earns
// experience and produces gold into its own storage; "coins" is the premium resource;
// "stone" converts to it on interpolated prices.
const char* const GAME_DATA = R"({
  "buildings": [
    {"id": "MAIN", "name": "Town hall", "worker_required": "none", "build_resource_1": ["none", "none"],
     "build_cost_1": [0, 0], "build_resource_2": ["none", "none"], "build_cost_2": [0, 0],
     "build_duration": [0, 10], "experience_reward": [0, 0], "max_per_main_building_level": [1, 1],
     "resource_produced": ["none", "none"], "resource_production": [0, 0], "resource_storage": [0, 0],
     "boost_cost": [0, 0], "boost_factor": 1.0, "produce_when_full": true},
    {"id": "TAVERN", "name": "Tavern", "worker_required": "none", "build_resource_1": ["wood", "wood"],
     "build_cost_1": [100, 200], "build_resource_2": ["gold", "gold"], "build_cost_2": [10, 20],
     "build_duration": [60, 60], "experience_reward": [10, 20], "max_per_main_building_level": [2, 2],
     "resource_produced": ["gold", "gold"], "resource_production": [10, 10], "resource_storage": [20, 20],
     "boost_cost": [5, 5], "boost_duration": 3600, "boost_factor": 2.0, "produce_when_full": true}
  ],
  "resources": [
    {"id": "coins", "premium": true, "initial": 100},
    {"id": "time", "premium_conversion_range": [10, 60], "premium_conversion_value": [1, 6]},
    {"id": "wood", "initial": 1000, "min_warehouse_capacity": 1000,
     "premium_conversion_range": [100, 200], "premium_conversion_value": [1, 2]},
    {"id": "gold", "initial": 1000, "min_warehouse_capacity": 2000},
    {"id": "stone", "interpolate_conversion": true,
     "premium_conversion_range": [60, 600, 3600], "premium_conversion_value": [1, 5, 20]}
  ]
})";

// The defaults repeat the "initial" amounts in GAME_DATA, so SetResources({}) restores 100 coins,
// 1000 wood and 1000 gold. A designated initializer such as {.coins = 13} changes one amount and
// leaves the others at these defaults.
struct Resources {
  int32_t coins = 100, wood = 1000, gold = 1000;
};

// Wires a real BuildingSystem to an engine, models, registries and a profile that the fixture
// itself holds. A test can therefore change the engine's templates or the records directly, and
// look at the same objects the system works on.
class BuildingSystemTest : public testing::ServerFixture {
 public:
  // The server thread may still be answering a call when a test ends: it stops before the
  // commands it runs go with the members below.
  ~BuildingSystemTest() override { server.Stop(); }
  // The installer lambda captures this and reads the members when it runs, so the container hands
  // out the fixture's own objects. BuildingSystem is bound as a single, which is why SetUp and a
  // later injection of the user get the same system.
  BuildingSystemTest() {
    user = &Make("user").AddComponent<UserController>();
    user->Show(profile);
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<morvane::buildings::BuildingsController>().FromInstance(engine);
      c.Bind<IGameStaticModel>().FromInstance(staticModel);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicModel);
      c.Bind<IWarehouse<Building>>().FromInstance(buildingRegistry);
      c.Bind<IWarehouse<Character>>().FromInstance(characters);
      c.Bind<UserModel>().FromInstance(profile);
      c.Bind<UserController>().FromInstance(user);
      DIBuildingServiceInstaller().InstallBindings(c);
      c.BindInterfacesAndSelfTo<BuildingSystem>().AsSingle();
    };
  }

  // The order matters: static data, amounts and the main building are in place before Init,
  // because Init fills the engine from the models. The analytics are cleared last, so that a
  // test's event lists start empty.
  void SetUp() override {
    const Json data = Json::parse(GAME_DATA);
    meta.SetStaticData(data);
    meta.SetMainBuildingTemplate("MAIN");
    // The client's templates and resource definitions are read from the same JSON the server was
    // given, so both sides work with the same costs, durations and rewards. An entry that does not
    // populate ends SetUp through the fatal assertion.
    for (const Json& entry : data["buildings"]) {
      auto model = std::make_shared<Building::StaticModel>();
      ASSERT_TRUE(platform::serial::Populate(*model, entry).ok());
      staticModel->SetBuilding(model->id, model);
    }
    for (const Json& entry : data["resources"]) {
      auto model = std::make_shared<ResourceStaticModel>();
      ASSERT_TRUE(platform::serial::Populate(*model, entry).ok());
      staticModel->SetResource(model->id, model);
    }
    SetResources({});
    // Level 0 means the first construction is complete. This record makes Buildings() hold one
    // entry at the start of a test, which is why one creation brings the size to 2.
    PutBuilding("MAIN_BUILDING", "MAIN", 0);
    Container().Resolve<ServerTimeController>()->SetReferenceTime(NOW);
    Settings().SetSession(server.OpenSession());
    system = Container().Resolve<BuildingSystem>();
    system->Init();
    Analytics().Clear();
  }

  // Both sides hold the same amounts.
  void SetResources(Resources r) {
    // Only the first pair spells out its type; the loop's list type is deduced from it and the
    // braces after it follow. Removing std::pair from the first element would stop the deduction.
    for (const auto& [id, amount] : {std::pair{"coins", r.coins}, {"wood", r.wood}, {"gold", r.gold}})
      profile->resources[id].SetValue(amount);
    meta.SetResources({{"coins", r.coins}, {"wood", r.wood}, {"gold", r.gold}});
  }
  // Reads the client's profile, not the server's amounts. A value checked right after an operation
  // shows the local change, before any reply has been waited for.
  Resources Profile() {
    return {profile->resources["coins"].Value(), profile->resources["wood"].Value(), profile->resources["gold"].Value()};
  }

  // Places a completed building in the client's dynamic model and on the server. The engine does
  // not learn of it here: a test that calls this after SetUp calls Init again before it operates
  // on the building.
  void PutBuilding(const std::string& id, const std::string& templateId, int32_t level) {
    auto record = std::make_shared<BuildingDynamicModel>();
    record->id = id;
    record->templateId = templateId;
    record->level = level;
    // Production counts from here. With ten gold an hour, three hours after NOW would give 30,
    // which the storage of 20 cuts down to 20.
    record->lastProductionTime = NOW;
    dynamicModel->SetBuilding(id, record);
    meta.PutBuilding(*record);
  }

  // The offset is from NOW, not from the last move: MoveClock(3 * 3600) followed by MoveClock(6 *
  // 3600) stands six hours after NOW, not nine. The engine's own clock follows when an operation
  // refreshes it.
  void MoveClock(int64_t seconds) { Container().Resolve<ServerTimeController>()->SetReferenceTime(NOW + seconds); }

  // A main character record and its character, in place of any before them.
  std::shared_ptr<Character> LogIn() {
    // A new record on each login, so the new hero starts without the experience of the one before.
    auto record = std::make_shared<CharacterDynamicModel>();
    record->id = GameDynamicModel::MAIN_PLAYER;
    dynamicModel->SetCharacter(record->id, record);
    auto hero = Character::Make(std::make_shared<CharacterStaticModel>(), record, {}, {});
    // Each login uses the same id, so the earlier hero leaves the registry before the new one
    // takes its place.
    characters->Unregister(record->id);
    characters->Register(record->id, hero);
    return hero;
  }

  // The call's own parameters of the last request of the command: after the session,
  // before the keys every call adds.
  Json Sent(const std::string& command) const {
    // Searches backwards through the requests, so that of several calls with the same command the
    // latest one is compared. When no request matches, the default Json at the end is returned.
    const std::vector<testing::ServerRequest> requests = server.Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
      if (it->command != command) continue;
      Json own = Json::object();
      for (const auto& [key, value] : it->parameters.items()) {
        if (key == "version") break;
        if (key != "session") own[key] = value;
      }
      return own;
    }
    return Json();
  }
  // The count is the total for the command since the server started, not since the last wait:
  // after one earlier LevelUp, waiting for a second one needs count 2. The call engine must be
  // lazy as well, because a request can be counted before its reply has been handled on the
  // client.
  bool Answered(const std::string& command, size_t count = 1) {
    return StepUntil([&] { return server.RequestCount(command) >= count && CallEngine().IsLazy(); });
  }

  // "Addition|Substraction itemType itemId amount resource" per resource event.
  std::vector<std::string> ResourceEvents() {
    // Collects what was sent since the last Analytics().Clear(), in the order the provider gives.
    // A test that wants one operation's events clears first; otherwise the earlier ones are in the
    // list too.
    std::vector<std::string> out;
    for (const auto& e : Analytics().EventsOf<ResourceEvent>())
      out.push_back(std::string(e->OperationType == ResourceEvent::EType::Addition ? "Addition" : "Substraction") +
                    " " + e->ItemType + " " + e->ItemId + " " + std::to_string(static_cast<int>(e->ResourceAmount)) +
                    " " + e->ResourceType);
    return out;
  }
  // "name: message" per building error event.
  std::vector<std::string> BuildingErrors() {
    // The test rfind(prefix, 0) == 0 means "starts with", as a search from position 0 can match
    // nowhere else. Error events under other names or with another severity are left out.
    std::vector<std::string> out;
    for (const auto& e : Analytics().EventsOf<ErrorEvent>())
      if (e->Name.rfind("BUILDING_", 0) == 0 && e->Severity == ErrorEvent::ESeverity::Error)
        out.push_back(e->Name + ": " + e->Message);
    return out;
  }

  // Shared with the system through the container, so tests can set main_building_id or edit a
  // template's lists here and the next operation uses the change.
  std::shared_ptr<morvane::buildings::BuildingsController> engine =
      std::make_shared<morvane::buildings::BuildingsController>();
  std::shared_ptr<GameStaticModel<>> staticModel = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicModel = std::make_shared<GameDynamicModel>();
  std::shared_ptr<DataWarehouse<Building>> buildingRegistry = std::make_shared<DataWarehouse<Building>>();
  std::shared_ptr<DataWarehouse<Character>> characters = std::make_shared<DataWarehouse<Character>>();
  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();
  // Points to the component made in the constructor; the fixture does not delete it.
  UserController* user = nullptr;
  // Built on the server of the base fixture, which exists before this member and is destroyed
  // after it.
  testing::MetaGameServer meta{server};
  std::shared_ptr<BuildingSystem> system;
};

TEST_F(BuildingSystemTest, CreateTakesTheCostsRegistersTheBuildingAndReportsTheReply) {
  // A first construction goes from level -1 to level 0, so it takes entry 0 of the cost lists: 100
  // wood and 10 gold, leaving 900 and 990.
  ASSERT_EQ(system->Create("t1", "TAVERN", true), ErrorCodes::BuildingsNone);
  EXPECT_EQ(Profile().wood, 900);
  EXPECT_EQ(Profile().gold, 990);
  ASSERT_NE(buildingRegistry->Find("t1"), nullptr);
  EXPECT_EQ(buildingRegistry->Find("t1")->Name(), "Tavern");
  EXPECT_NE(dynamicModel->GetBuilding("t1"), nullptr);
  // The main building placed in SetUp and the new one. The building is listed at once, while it is
  // still under construction.
  EXPECT_EQ(system->Buildings().size(), 2u);
  // The events below are sent once the reply has been checked against the building's record, so
  // the test must wait here first. The checks above need no reply.
  ASSERT_TRUE(Answered("BuildingService/Create"));
  EXPECT_EQ(Sent("BuildingService/Create"),
            Json::parse(R"({"templateId": "TAVERN", "Id": "t1", "Time": ")" + std::to_string(NOW) + R"("})"));
  EXPECT_EQ(ResourceEvents(), (std::vector<std::string>{"Substraction Build Tavern 100 wood",
                                                        "Substraction Build Tavern 10 gold"}));
  EXPECT_EQ(Profile().wood, 900);  // the server agrees

  // Without spending, nothing is taken.
  ASSERT_EQ(system->Create("t2", "TAVERN", false), ErrorCodes::BuildingsNone);
  EXPECT_EQ(Profile().wood, 900);
}

TEST_F(BuildingSystemTest, TheMainBuildingsCallCarriesOnlyTheTime) {
  // With this id set in the engine, asking for a new id for "HALL" gives "HALL" itself, while
  // another template gets an id that begins with "ID".
  engine->main_building_id = "HALL";
  ASSERT_EQ(system->GetNewBuildingId("HALL"), "HALL");
  EXPECT_EQ(system->GetNewBuildingId("TAVERN").rfind("ID", 0), 0u);
  // Removes the placed main building and refills the engine, so the creation below starts with no
  // building of template MAIN in it.
  dynamicModel->RemoveBuilding("MAIN_BUILDING");
  system->Init();
  ASSERT_EQ(system->Create("HALL", "MAIN", true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/CreateMainBuilding"));
  EXPECT_EQ(Sent("BuildingService/CreateMainBuilding"), Json::parse(R"({"Time": ")" + std::to_string(NOW) + R"("})"));
  // Creating under the main building's id goes out as its own command in place of the ordinary
  // Create, not in addition to it.
  EXPECT_EQ(server.RequestCount("BuildingService/Create"), 0u);
}

TEST_F(BuildingSystemTest, FinishingAddsTheExperienceToTheMainCharacter) {
  const auto hero = LogIn();

  ASSERT_EQ(system->Create("t1", "TAVERN", true), ErrorCodes::BuildingsNone);
  EXPECT_EQ(hero->ExperiencePoints(), 0);  // a timed creation earns nothing
  EXPECT_FALSE(system->CheckBuildCompletion("t1"));
  // One second past the 60 of level 0. This moves the server clock alone, so the next check still
  // answers from the engine's old time.
  MoveClock(61);
  EXPECT_FALSE(system->CheckBuildCompletion("t1"));  // the clock of the last refresh
  // This call brings the engine's clock forward, and that is why the same completion check fails
  // before it and passes after it. The time left is 60 - 61, reported as 0 and not as a negative
  // number.
  EXPECT_EQ(system->CalculateBuildRemainingTime("t1", 0), 0);
  EXPECT_TRUE(system->CheckBuildCompletion("t1"));
  ASSERT_EQ(system->FinishBuild("t1", true), ErrorCodes::BuildingsNone);
  // Entry 0 of experience_reward, because the finish completes level 0.
  EXPECT_EQ(hero->ExperiencePoints(), 10);
  EXPECT_EQ(dynamicModel->GetBuilding("t1")->level, 0);
  ASSERT_TRUE(Answered("BuildingService/FinishLevelUp"));
  EXPECT_EQ(Sent("BuildingService/FinishLevelUp"),
            Json::parse(R"({"Id": "t1", "Time": ")" + std::to_string(NOW + 61) + R"("})"));
  EXPECT_EQ(ResourceEvents().size(), 2u);  // the creation's; a finish moves nothing
}

TEST_F(BuildingSystemTest, ACancelledFirstConstructionLeavesEverywhere) {
  ASSERT_EQ(system->Create("t1", "TAVERN", true), ErrorCodes::BuildingsNone);
  ASSERT_EQ(system->CancelBuild("t1"), ErrorCodes::BuildingsNone);
  // The refund fits: 900 + 100 reaches the wood capacity of 1000 exactly, and 990 + 10 is below
  // the gold capacity of 2000.
  EXPECT_EQ(Profile().wood, 1000);
  EXPECT_EQ(Profile().gold, 1000);
  EXPECT_EQ(engine->GetData("t1"), nullptr);
  EXPECT_EQ(buildingRegistry->Find("t1"), nullptr);
  EXPECT_EQ(dynamicModel->GetBuilding("t1"), nullptr);
  ASSERT_EQ(system->Buildings().size(), 1u);
  EXPECT_EQ(system->Buildings()[0]->Id(), "MAIN_BUILDING");
  // The city screen opens again: the building does not come back to be finished for free.
  system->Init();
  EXPECT_EQ(system->Buildings().size(), 1u);
  // Past the construction time, so the refusal below comes from the missing building and not from
  // seconds still to run.
  MoveClock(61);
  EXPECT_EQ(system->FinishBuild("t1", true), ErrorCodes::BuildingsInvalidInstanceId);
  EXPECT_EQ(Profile().wood, 1000);
}

TEST_F(BuildingSystemTest, ExperienceGoesToTheCharacterOfTheUserNowLoggedIn) {
  const auto first = LogIn();
  // An instant creation completes level 0 in the same step, so it earns that level's 10 points at
  // once, unlike a timed creation.
  ASSERT_EQ(system->CreateInstantly("t1", "TAVERN", true), ErrorCodes::BuildingsNone);
  EXPECT_EQ(first->ExperiencePoints(), 10);
  // The restart after another login replaces the record and its character.
  const auto second = LogIn();
  // The upgrade to level 1 earns entry 1, which is 20. The second hero has exactly 20 and the
  // first keeps 10, so the character must be looked up for the operation: one remembered from the
  // first login would end with 30.
  ASSERT_EQ(system->BuildInstantly("t1", 0, true), ErrorCodes::BuildingsNone);
  EXPECT_EQ(second->ExperiencePoints(), 20);
  EXPECT_EQ(first->ExperiencePoints(), 10);
}

TEST_F(BuildingSystemTest, ACancelRefundsOnlyUpToTheCapacity) {
  PutBuilding("t1", "TAVERN", 0);
  system->Init();
  // The argument is the current level, so the upgrade pays entry 1 of the cost lists: 200 wood and
  // 20 gold, leaving 800 and 980.
  ASSERT_EQ(system->Build("t1", 0, true), ErrorCodes::BuildingsNone);
  EXPECT_EQ(Profile().wood, 800);
  EXPECT_EQ(Profile().gold, 980);
  ASSERT_TRUE(Answered("BuildingService/LevelUp"));
  EXPECT_EQ(Sent("BuildingService/LevelUp"), Json::parse(R"({"Id": "t1", "Time": ")" + std::to_string(NOW) + R"("})"));
  EXPECT_EQ(ResourceEvents(), (std::vector<std::string>{"Substraction Build Tavern 200 wood",
                                                        "Substraction Build Tavern 20 gold"}));
  Analytics().Clear();

  // Wood comes back only to its capacity of 1000; gold has room for all of it.
  profile->resources["wood"].SetValue(950);
  // Wood has room for 1000 - 950 = 50, so 50 of the 200 come back. Gold goes from 980 to 1000,
  // well below its capacity of 2000.
  ASSERT_EQ(system->CancelBuild("t1"), ErrorCodes::BuildingsNone);
  EXPECT_EQ(Profile().wood, 1000);
  EXPECT_EQ(Profile().gold, 1000);
  ASSERT_TRUE(Answered("BuildingService/CancelLevelUp"));
  // The events carry the full 200 wood of the engine's record, not the 50 that found room in the
  // profile. A cancel's event also names the template id, TAVERN, where a cost event has the
  // display name, Tavern.
  EXPECT_EQ(ResourceEvents(), (std::vector<std::string>{"Addition Cancel TAVERN 200 wood",
                                                        "Addition Cancel TAVERN 20 gold"}));

  // Above the capacity a cancel gives nothing back, and takes nothing away.
  SetResources({100, 1500, 1000});
  ASSERT_EQ(system->Build("t1", 0, true), ErrorCodes::BuildingsNone);
  EXPECT_EQ(Profile().wood, 1300);
  // At 1300 wood the room is 1000 - 1300 = -300. Added as it stands it would take wood away, so it
  // counts as nothing, while the 20 gold still come back.
  ASSERT_EQ(system->CancelBuild("t1"), ErrorCodes::BuildingsNone);
  EXPECT_EQ(Profile().wood, 1300);
  EXPECT_EQ(Profile().gold, 1000);
}

TEST_F(BuildingSystemTest, CollectingReturnsTheAmountAndLeavesTheProfile) {
  PutBuilding("t1", "TAVERN", 0);
  system->Init();
  MoveClock(3 * 3600);
  EXPECT_EQ(system->CollectResources("t1"), 20);  // ten an hour, stored up to 20
  // The collected amount is the return value; the operation does not add it to the profile, so
  // gold stays at 1000 although 20 were collected.
  EXPECT_EQ(Profile().gold, 1000);
  ASSERT_TRUE(Answered("BuildingService/Collect"));
  EXPECT_EQ(Sent("BuildingService/Collect"),
            Json::parse(R"({"Id": "t1", "Time": ")" + std::to_string(NOW + 3 * 3600) + R"("})"));
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"Addition Collect TAVERN 20 gold"});

  // An id that names no building: 0, nothing sent, a log line.
  EXPECT_EQ(system->CollectResources("nothing"), 0);
  EXPECT_EQ(system->ProduceAndCollectResources("nothing"), 0);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "No building nothing"));
  // Gives a request sent by mistake some frames to reach the server; without them the counts below
  // could pass too early.
  Step(3);
  EXPECT_EQ(server.RequestCount("BuildingService/Collect"), 1u);
  EXPECT_EQ(server.RequestCount("BuildingService/Produce"), 0u);

  // Three hours after the first collection, enough to fill the storage of 20 again.
  MoveClock(6 * 3600);
  EXPECT_EQ(system->ProduceAndCollectResources("t1"), 20);
  // This is the second Collect in this test, hence the count. One ProduceAndCollectResources sends
  // a Produce and a Collect.
  ASSERT_TRUE(Answered("BuildingService/Collect", 2));
  EXPECT_EQ(server.RequestCount("BuildingService/Produce"), 1u);
}

TEST_F(BuildingSystemTest, BoostingAlwaysPaysItsPremiumCost) {
  PutBuilding("t1", "TAVERN", 0);
  system->Init();
  ASSERT_EQ(system->BoostProduction("t1"), ErrorCodes::BuildingsNone);
  // Entry 0 of boost_cost, 5 coins from 100. BoostProduction has no spendResources argument, so a
  // caller cannot ask for a free boost.
  EXPECT_EQ(Profile().coins, 95);
  EXPECT_TRUE(system->UpdateBoostState("t1"));
  // The whole boost_duration, since the clock has not moved since the boost.
  EXPECT_EQ(system->CalculateRemainingBoostTime("t1"), 3600);
  ASSERT_TRUE(Answered("BuildingService/Boost"));
  EXPECT_EQ(Sent("BuildingService/Boost"), Json::parse(R"({"Id": "t1", "Time": ")" + std::to_string(NOW) + R"("})"));
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"Substraction Boost BOOST-Tavern 5 coins"});
}

TEST_F(BuildingSystemTest, EngineRefusalsSendNothingAndRefusedCallsSendTheirErrorEvent) {
  // 50 wood is below the 100 the creation needs, while gold would suffice. The refusal must leave
  // the 50 untouched.
  SetResources({0, 50, 1000});
  EXPECT_EQ(system->Create("t1", "TAVERN", true), ErrorCodes::BuildingsNoResources);
  EXPECT_EQ(system->CancelBuild("nothing"), ErrorCodes::BuildingsInvalidInstanceId);
  EXPECT_EQ(system->FinishBuild("nothing", true), ErrorCodes::BuildingsInvalidInstanceId);
  EXPECT_EQ(Profile().wood, 50);
  EXPECT_EQ(buildingRegistry->Find("t1"), nullptr);
  Step(3);
  // Holds for the whole request log: neither the setup nor the three refused operations sent
  // anything.
  EXPECT_TRUE(server.Requests().empty());

  SetResources({});
  PutBuilding("t1", "TAVERN", 0);
  system->Init();
  // Makes the server refuse a command. The engine does not know of it, so the operations below
  // still succeed locally and answer BuildingsNone.
  const auto refuse = [&](const std::string& command) {
    server.AddFault(command, testing::Fault::Refuse(ErrorCodes::BuildingsInvalidOperation));
  };
  refuse("BuildingService/Create");
  refuse("BuildingService/LevelUp");
  refuse("BuildingService/Collect");
  ASSERT_EQ(system->Create("t2", "TAVERN", true), ErrorCodes::BuildingsNone);
  ASSERT_EQ(system->Build("t1", 0, true), ErrorCodes::BuildingsNone);
  // An hour of production gives 10 gold, so there is something to collect.
  MoveClock(3600);
  system->CollectResources("t1");
  // Collect is sent last, and Answered also waits for the call engine to be lazy, so the errors of
  // all three calls are there to compare.
  ASSERT_TRUE(Answered("BuildingService/Collect"));
  const std::string code = std::to_string(ErrorCodes::BuildingsInvalidOperation);
  EXPECT_EQ(BuildingErrors(),
            (std::vector<std::string>{
                "BUILDING_CREATE_FAILED: Failed to create building of type TAVERN with error code " + code,
                "BUILDING_BUILD_FAILED: Failed to upgrade building t1(TAVERN) to level 0 with error code " + code,
                "BUILDING_COLLECT_FAILED: Failed to collect resources from building t1(TAVERN) with error code " +
                    code}));
  // The costs were taken locally, but a refused call sends its error event and no resource events.
  EXPECT_TRUE(ResourceEvents().empty());
  // The local change stays.
  EXPECT_NE(buildingRegistry->Find("t2"), nullptr);
}

TEST_F(BuildingSystemTest, InstantOperationsPayPremiumEarnExperienceAndReportTheReply) {
  const auto hero = LogIn();
  // Gives the "Time" pair as JSON text, to be put into the expected parameters of the calls below.
  const auto at = [](int64_t seconds) { return "\"Time\": \"" + std::to_string(NOW + seconds) + "\""; };

  // Level 0 at once: 60 s (6 coins) and 100 wood (1 coin); gold converts to nothing.
  ASSERT_EQ(system->CreateInstantly("t1", "TAVERN", true), ErrorCodes::BuildingsNone);
  // The time price is on its step at 60 s, 6 coins, and 100 wood adds 1, so 7 of the 100 coins go.
  // The coins replace the wood and gold costs, which is why wood stays at 1000.
  EXPECT_EQ(Profile().coins, 93);
  EXPECT_EQ(Profile().wood, 1000);
  EXPECT_EQ(hero->ExperiencePoints(), 10);
  ASSERT_NE(buildingRegistry->Find("t1"), nullptr);
  EXPECT_FALSE(buildingRegistry->Find("t1")->IsBuilding());
  ASSERT_TRUE(Answered("BuildingService/CreateInstantly"));
  EXPECT_EQ(Sent("BuildingService/CreateInstantly"),
            Json::parse(R"({"templateId": "TAVERN", "Id": "t1", )" + at(0) + "}"));
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"Substraction Build Tavern 7 coins"});
  Analytics().Clear();

  // Level 1 at once: 60 s and 200 wood.
  ASSERT_EQ(system->BuildInstantly("t1", 0, true), ErrorCodes::BuildingsNone);
  // 6 coins for 60 s and 2 for 200 wood, so 93 becomes 85. Experience grows by the 20 of level 1,
  // from 10 to 30.
  EXPECT_EQ(Profile().coins, 85);
  EXPECT_EQ(hero->ExperiencePoints(), 30);
  EXPECT_EQ(dynamicModel->GetBuilding("t1")->level, 1);
  ASSERT_TRUE(Answered("BuildingService/LevelUpInstantly"));
  EXPECT_EQ(Sent("BuildingService/LevelUpInstantly"), Json::parse(R"({"Id": "t1", )" + at(0) + "}"));
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"Substraction Build Tavern 8 coins"});
  Analytics().Clear();

  // A timed start finished early: the 40 s left cost a coin.
  ASSERT_EQ(system->Create("t2", "TAVERN", true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/Create"));
  // Drops the wood and gold events of the timed creation, so that the list below holds the finish
  // alone.
  Analytics().Clear();
  MoveClock(20);
  ASSERT_EQ(system->FinishBuildInstantly("t2", true), ErrorCodes::BuildingsNone);
  // 40 s lie between the steps at 10 and 60. Time is not interpolated, so the lower step's price
  // of 1 coin applies and 85 becomes 84. The materials were already paid at the start.
  EXPECT_EQ(Profile().coins, 84);
  EXPECT_EQ(hero->ExperiencePoints(), 40);
  EXPECT_EQ(dynamicModel->GetBuilding("t2")->bIsBuilding, 0);
  ASSERT_TRUE(Answered("BuildingService/FinishLevelUpInstantly"));
  EXPECT_EQ(Sent("BuildingService/FinishLevelUpInstantly"), Json::parse(R"({"Id": "t2", )" + at(20) + "}"));
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"Substraction Build Tavern 1 coins"});
}

TEST_F(BuildingSystemTest, EachRefusedCallSendsItsOwnErrorText) {
  PutBuilding("t1", "TAVERN", 0);
  system->Init();
  // The engine accepts each operation below and the server refuses it, so one run brings out the
  // error text of each command. LevelUp and Collect are not in this list.
  for (const char* command :
       {"BuildingService/CreateInstantly", "BuildingService/LevelUpInstantly", "BuildingService/CancelLevelUp",
        "BuildingService/FinishLevelUpInstantly", "BuildingService/FinishLevelUp", "BuildingService/Boost",
        "BuildingService/Produce"})
    server.AddFault(command, testing::Fault::Refuse(ErrorCodes::BuildingsInvalidOperation));
  ASSERT_EQ(system->CreateInstantly("t2", "TAVERN", true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/CreateInstantly"));
  ASSERT_EQ(system->BuildInstantly("t1", 0, true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/LevelUpInstantly"));
  // Each start's reply settles its record before the next operation on it.
  ASSERT_EQ(system->Build("MAIN_BUILDING", 0, true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/LevelUp"));
  ASSERT_EQ(system->CancelBuild("MAIN_BUILDING"), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/CancelLevelUp"));
  ASSERT_EQ(system->Build("MAIN_BUILDING", 0, true), ErrorCodes::BuildingsNone);
  // Counts add up over the test: this is the second LevelUp, and the one for t2 below is the
  // third. A smaller count would already be met by the earlier request.
  ASSERT_TRUE(Answered("BuildingService/LevelUp", 2));
  ASSERT_EQ(system->FinishBuildInstantly("MAIN_BUILDING", true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/FinishLevelUpInstantly"));
  // t2 can be upgraded although the server refused its creation, because the local building stays
  // after a refusal.
  ASSERT_EQ(system->Build("t2", 0, true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/LevelUp", 3));
  // Past the 60 s of t2's upgrade to level 1, so the engine lets the ordinary finish through.
  MoveClock(61);
  ASSERT_EQ(system->FinishBuild("t2", true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/FinishLevelUp"));
  ASSERT_EQ(system->BoostProduction("t1"), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/Boost"));
  system->ProduceAndCollectResources("t1");
  ASSERT_TRUE(Answered("BuildingService/Collect"));
  const std::string code = " with error code " + std::to_string(ErrorCodes::BuildingsInvalidOperation);
  // The server, which kept its own state through the refusals, refuses the later starts
  // too; their text is tested above.
  std::vector<std::string> errors = BuildingErrors();
  // The prefix includes the colon, so the lines of BUILDING_BUILD_INSTANTLY_FAILED are kept.
  std::erase_if(errors, [](const std::string& line) { return line.rfind("BUILDING_BUILD_FAILED: ", 0) == 0; });
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                "BUILDING_CREATE_INSTANTLY_FAILED: Failed to create building of type TAVERN using premium" + code,
                "BUILDING_BUILD_INSTANTLY_FAILED: Failed to upgrade building t1(TAVERN) to level 0 using premium" + code,
                "BUILDING_CANCEL_FAILED: Failed to cancel construction of building MAIN_BUILDING(MAIN)" + code,
                "BUILDING_FINISH_INSTANTLY_FAILED: Failed to finish building MAIN_BUILDING(MAIN) using premium" + code,
                "BUILDING_FINISH_FAILED: Failed to finish construction of building t2(TAVERN)" + code,
                "BUILDING_BOOST_FAILED: Failed to boost production of building t1(TAVERN)" + code,
                "BUILDING_PRODUCE_FAILED: Failed to produce resources from building t1(TAVERN)" + code}));
}

TEST_F(BuildingSystemTest, AnOperationWithoutItsCallIsNotImplementedAndChangesNothing) {
  // A container without bindings gives the system no call factory. An operation without its call
  // must stop with NotImplemented before it changes anything, or the client would hold a change
  // the server is never told of.
  platform::di::Container bare;
  BuildingSystem lone;
  lone.Inject(bare);
  lone.Init();
  EXPECT_EQ(lone.Create("MAIN_BUILDING", "MAIN", true), ErrorCodes::NotImplemented);
  EXPECT_EQ(lone.BoostProduction("MAIN_BUILDING"), ErrorCodes::NotImplemented);
  EXPECT_TRUE(lone.Buildings().empty());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "No call is registered"));
}

TEST_F(BuildingSystemTest, InitRegistersRecordsTheRegistryLacksAndSkipsThoseWithoutTemplate) {
  PutBuilding("t1", "TAVERN", 1);
  PutBuilding("x1", "CASTLE", 0);
  // Stands for a building the registry already has. Init must list this very object and not make a
  // second one from the record; the pointer comparison below checks that.
  auto kept = std::make_shared<Building>(staticModel->GetBuilding("MAIN"), dynamicModel->GetBuilding("MAIN_BUILDING"));
  buildingRegistry->Clear();
  buildingRegistry->Register("MAIN_BUILDING", kept);
  system->Init();
  // Three records are placed, but x1 names a template absent from GAME_DATA. It is skipped with an
  // error line, and the other two are still set up.
  ASSERT_EQ(system->Buildings().size(), 2u);
  EXPECT_EQ(system->Buildings()[0], kept);
  EXPECT_EQ(system->Buildings()[1]->Id(), "t1");
  EXPECT_EQ(system->Buildings()[1]->Level(), 1);
  EXPECT_EQ(buildingRegistry->Find("t1"), system->Buildings()[1]);
  EXPECT_EQ(buildingRegistry->Find("x1"), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "x1 names no template CASTLE"));
}

TEST_F(BuildingSystemTest, ProfileAndBuildingSystemHoldEachOther) {
  // Injected by hand after SetUp has resolved the system, so the user must receive that same
  // instance.
  user->Inject(Container());
  EXPECT_EQ(user->_buildingSystem, system);
  // 150 lies between 100 for 1 coin and 200 for 2, and wood does not interpolate, so the lower
  // step's price holds. A negative amount costs 0.
  EXPECT_EQ(system->GetPremiumForResource("wood", 150), 1);  // the step at 100
  EXPECT_EQ(user->_buildingSystem->GetPremiumForResource("wood", -5), 0);
  // No placed building stores gold here, so the definition's minimum of 2000 is the larger value.
  EXPECT_EQ(system->GetMaxCapacity("gold"), 2000);
}


// The profile's conversion pays the rules kernel's price, fractions rounded up, and keeps
// a balance that only equals the price.
TEST_F(BuildingSystemTest, PremiumConversionPaysTheRulesKernelsPriceRoundedUp) {
  user->Inject(Container());
  struct Case {
    int32_t amount, price;
  };
  // The price points are 60 for 1, 600 for 5 and 3600 for 20. An amount of 61 gives 1 + 4 * 1 /
  // 540, rounded up to 2; 330 gives exactly 3; 2100 gives 5 + 15 * 1500 / 3000 = 12.5, so 13.
  // Beyond the last point the last slope goes on: 5100 gives 27.5, so 28.
  const Case cases[] = {{30, 1}, {61, 2}, {330, 3}, {2100, 13}, {5100, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    SetResources({});
    // SetResources does not touch stone, so it is reset here for each case.
    profile->resources["stone"].SetValue(0);
    EXPECT_TRUE(user->ConvertResourcesFromPremium("coins", "stone", c.amount));
    EXPECT_EQ(Profile().coins, 100 - c.price);
    EXPECT_EQ(profile->resources["stone"].Value(), c.amount);
  }
  ASSERT_TRUE(StepUntil([&] { return server.RequestCount("User/ConvertResource") >= std::size(cases); }));
  EXPECT_EQ(Sent("User/ConvertResource"), Json({{"resource", "stone"}, {"amount", 5100}}));

  // 2100 stone costs 13, exactly the balance. The conversion needs more than the price, so it is
  // refused, and stone stays at the 5100 of the last case.
  SetResources({.coins = 13});
  EXPECT_FALSE(user->ConvertResourcesFromPremium("coins", "stone", 2100));
  EXPECT_EQ(Profile().coins, 13);
  EXPECT_EQ(profile->resources["stone"].Value(), 5100);
}

// The dispatcher over the same registry and building system: "created id" and
// "finished id" lines in the order the bus carried them.
class BuildingsEventsDispatcherTest : public BuildingSystemTest {
 public:
  void SetUp() override {
    // The base setup comes first: the dispatcher takes its registry and building system from the
    // container that it fills.
    BuildingSystemTest::SetUp();
    dispatcher = std::make_shared<BuildingsEventsDispatcher>();
    dispatcher->Inject(Container());
    onCreated = Bus().ConnectToGlobalBus<BuildingCreatedEvent>(this, &BuildingsEventsDispatcherTest::OnCreated);
    onFinished = Bus().ConnectToGlobalBus<BuildingFinishedEvent>(this, &BuildingsEventsDispatcherTest::OnFinished);
  }
  void OnCreated(const BuildingCreatedEvent& e) { lines.push_back("created " + e.building->Id()); }
  void OnFinished(const BuildingFinishedEvent& e) { lines.push_back("finished " + e.building->Id()); }

  // Frames of frame time, the dispatcher ticked after each, as the container would.
  void Run(float seconds) {
    // Each frame steps the fixture before the dispatcher ticks, so replies and clock changes of
    // the frame are visible to that tick.
    for (float t = 0; t < seconds; t += DT) {
      Step();
      dispatcher->Tick();
    }
  }

  std::shared_ptr<BuildingsEventsDispatcher> dispatcher;
  std::vector<std::string> lines;
  platform::Connection onCreated, onFinished;
};

TEST_F(BuildingsEventsDispatcherTest, AnnouncesNewBuildingsAndFinishesRunOutConstructionsOnce) {
  dispatcher->Initialize();  // MAIN_BUILDING is known from here on
  ASSERT_EQ(system->Create("t1", "TAVERN", true), ErrorCodes::BuildingsNone);
  ASSERT_TRUE(Answered("BuildingService/Create"));  // its reply merges into the record
  dispatcher->Enable();
  Run(1.2f);
  EXPECT_EQ(lines, (std::vector<std::string>{"created t1"}));  // not examined for finishing yet
  MoveClock(61);
  Run(1.2f);
  EXPECT_EQ(lines, (std::vector<std::string>{"created t1", "finished t1"}));
  // The test never calls FinishBuild: the dispatcher itself finished the construction through the
  // building system, and the FinishLevelUp request below confirms it.
  EXPECT_FALSE(buildingRegistry->Find("t1")->IsBuilding());
  ASSERT_TRUE(Answered("BuildingService/FinishLevelUp"));
  Run(3.0f);
  EXPECT_EQ(lines.size(), 2u);  // its history says finished now
}

TEST_F(BuildingsEventsDispatcherTest, AnUpgradeFinishesWhenItsOwnLevelsTimeRunsOutAndOnlyIfTheFinishPasses) {
  PutBuilding("t1", "TAVERN", 0);
  system->Init();
  // Gives the two levels very different durations, so that a check using the current level's entry
  // instead of the next level's would finish the upgrade an hour early.
  engine->GetTemplate("TAVERN")->build_duration = {10, 3600};
  dispatcher->Initialize();
  dispatcher->Enable();
  ASSERT_EQ(system->Build("t1", 0, true), ErrorCodes::BuildingsNone);  // an hour towards level 1
  MoveClock(20);  // past the ten seconds of level 0, not the hour of level 1
  Run(3.0f);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(engine->GetData("t1")->bIsBuilding == 1);
  EXPECT_EQ(server.RequestCount("BuildingService/FinishLevelUp"), 0u);
  // The hour is over, but the finish is refused (the data lost the level's entries).
  engine->GetTemplate("TAVERN")->experience_reward = {10};
  // Counted from NOW, when the upgrade began, so exactly its 3600 s have passed.
  MoveClock(3600);
  Run(3.0f);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(engine->GetData("t1")->bIsBuilding == 1);
  // With the entry back, a later check tries the finish again and succeeds. A refused finish must
  // therefore not be noted as done, or the building would stay under construction.
  engine->GetTemplate("TAVERN")->experience_reward = {10, 20};
  Run(1.2f);
  EXPECT_EQ(lines, (std::vector<std::string>{"finished t1"}));
  EXPECT_EQ(engine->GetData("t1")->level, 1);
}

TEST_F(BuildingsEventsDispatcherTest, PostsNothingUntilEnabledNorAfterDisable) {
  dispatcher->Initialize();
  ASSERT_EQ(system->Create("t1", "TAVERN", true), ErrorCodes::BuildingsNone);
  // The ticks run, but without Enable they must neither announce t1 nor note it as known, since it
  // is announced after the later Enable.
  Run(3.0f);
  EXPECT_TRUE(lines.empty());
  dispatcher->Enable();
  dispatcher->Disable();
  Run(3.0f);
  EXPECT_TRUE(lines.empty());
  // Initialising again keeps the history: t1 is still new to it.
  dispatcher->Initialize();
  dispatcher->Enable();
  Run(1.2f);
  // MAIN_BUILDING is missing here because the first Initialize already took it into the history.
  EXPECT_EQ(lines, (std::vector<std::string>{"created t1"}));
}

TEST_F(BuildingsEventsDispatcherTest, TicksAllocateNothingInSteadyState) {
  // At 29 characters the id does not fit the small-string buffer of the common standard libraries,
  // so a copy of it made during a tick would allocate and be counted.
  PutBuilding("ID_A_LONG_BUILDING_IDENTIFIER", "TAVERN", 0);
  system->Init();
  dispatcher->Initialize();
  dispatcher->Enable();
  dispatcher->checkCycle = 0.0f;  // a check every tick
  // One tick before the counter exists, so that allocations made once, on the first check, are not
  // counted against the ten that follow.
  dispatcher->Tick();
  platform::testing::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) dispatcher->Tick();
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace framework
