// The meta game's installers beside the server layer, and the start-up task they serve,
// over a registration reply of the loopback reference server that carries buildings,
// items, inventories, characters, players, chests, progress and statistics.
#include "framework/meta/installers/MetaInstallers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/meta/buildings/BuildingSystem.h"
#include "framework/meta/chests/DIChestInstaller.h"
#include "framework/meta/clans/ClanSystem.h"
#include "framework/meta/clans/DiClanSystemInstaller.h"
#include "framework/meta/friends/CallSendGift.h"
#include "framework/meta/friends/DIFriendSystemInstaller.h"
#include "framework/meta/friends/FriendsSystem.h"
#include "framework/meta/items/DIItemServiceInstallers.h"
#include "framework/meta/items/ItemSystem.h"
#include "framework/meta/warehouses/TaskInitWarehouses.h"
#include "framework/meta/warehouses/Warehouses.h"
#include "framework/server/meta/CallCraftItem.h"
#include "framework/server/meta/CallImproveItem.h"
#include "framework/server/meta/CallMove.h"
#include "framework/server/meta/CallRemove.h"
#include "framework/server/meta/CallSwap.h"
#include "framework/server/sales/DISalesInstaller.h"
#include "framework/server/sales/Sale.h"
#include "framework/server/session/UserSession.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/serial/Serial.h"
#include "platform/system/Preferences.h"

namespace framework {
namespace {

using Json = platform::serial::Json;

// An evolution_target is a character's id, not a template's: HERO_EVO points at c1 from the
// dynamic data, and HERO_LOST at an id no record has. Arenas appear only here, since their
// registry is filled from the game data and not from player records.
const char* const TEMPLATES = R"({
  "buildings": {"TAVERN": {"id": "TAVERN", "name": "Tavern", "build_duration": [60, 60]}},
  "items": {"SWORD": {"id": "SWORD", "type": "ITEM", "categories": ["WEAPON"]}},
  "inventories": {"BAG": {"id": "BAG", "size": [4], "slot_groups": ["WEAPON"]}},
  "characters": {"HERO": {"id": "HERO", "hp": [10, 20]},
                 "HERO_EVO": {"id": "HERO_EVO", "hp": [10, 20], "evolution_target": "c1"},
                 "HERO_LOST": {"id": "HERO_LOST", "hp": [10, 20], "evolution_target": "nobody"}},
  "chests": {"WOOD": {"id": "WOOD"}},
  "arenas": {"A1": {"id": "A1", "min_elo": 0, "max_elo": 1000}, "A2": {"id": "A2", "min_elo": 1000, "max_elo": 2000}}
})";

// b2, i2, c3 and ch2 name templates the game data lacks; p1 owns a character nobody has.
const char* const DYNAMIC_DATA = R"({
  "main_player_id": "MAIN_PLAYER",
  "main_player": {"id": "MAIN_PLAYER", "templateId": "HERO", "level": 3},
  "buildings": {"b1": {"id": "b1", "templateId": "TAVERN", "level": 0},
                "b2": {"id": "b2", "templateId": "MISSING_BUILDING"}},
  "items": {"i1": {"id": "i1", "templateId": "SWORD", "quantity": 1, "inventory": "inv1"},
            "i2": {"id": "i2", "templateId": "MISSING_ITEM"}},
  "inventories": {"inv1": {"id": "inv1", "templateId": "BAG", "slots": [{"position": 0, "itemId": "i1"}]}},
  "characters": {"c1": {"id": "c1", "templateId": "HERO", "inventories": ["inv1"]},
                 "c2": {"id": "c2", "templateId": "HERO_EVO"},
                 "c3": {"id": "c3", "templateId": "MISSING_CHARACTER"},
                 "c4": {"id": "c4", "templateId": "HERO_LOST"}},
  "players": {"p1": {"ownedCharactersId": ["c1", "c2", "ghost"]}, "p2": {"ownedCharactersId": ["c1"]}},
  "playerChests": {"ch1": {"id": "ch1", "templateId": "WOOD"}, "ch2": {"id": "ch2", "templateId": "MISSING_CHEST"}},
  "freeChests": {"ch3": {"id": "ch3", "templateId": "WOOD"}},
  "progress": {"KILLS": {"id": "KILLS", "currentLevel": 4}},
  "statistics": {"games": {"id": "games", "int_value": 42}},
  "sales": {"s1": {"id": "s1", "in_app": "coins"}},
  "incrementalSales": {"is1": {"id": "is1", "prize": "gold", "amount": 5}}
})";

// Installs the full set of meta installers beside the fixture's server layer. Most tests first
// call RegisterWithMetaData to fill the models through a real registration, then have the task
// rebuild the registries, then compare what the registries hold.
class MetaInstallersTest : public testing::ServerFixture {
 protected:
  MetaInstallersTest() {
    // Clears the stored preferences first, so that nothing saved by an earlier test takes part in
    // the registration.
    platform::Preferences::Current().DeleteAll();
    user = &Make("UserController").AddComponent<UserController>();
    user->Show(profile);
    // The models are bound as the very instances the fixture holds, so data that arrives later,
    // from the reply or from TEMPLATES, is seen by everything that was resolved from the
    // container.
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameStaticModel>().FromInstance(gameData);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      c.Bind<UserModel>().FromInstance(profile);
      c.Bind<UserController>().FromInstance(user);
      DiClanSystemInstaller().InstallBindings(c);
      Core::DIWarehousesInstaller().InstallBindings(c);
      DIFactoriesInstaller().InstallBindings(c);
      DIBuildingInstaller().InstallBindings(c);
      DICharacterInstaller().InstallBindings(c);
      // DIItemServiceInstaller is not in this list, so the item calls' creators depend on this
      // installer adding them when CallMove::Factory has no binding.
      DIItemInstaller().InstallBindings(c);
      DIInventoryServiceInstaller().InstallBindings(c);
      DIPlayerInstaller().InstallBindings(c);
      // The warehouses installer has already bound ChestWarehouse at this point, so this order
      // covers the chest installer coming second.
      DIChestInstaller().InstallBindings(c);
      DIGachaInstaller().InstallBindings(c);
      DIFriendSystemInstaller().InstallBindings(c);
      DISalesInstaller().InstallBindings(c);
    };
  }

  // Registers with the reference server, whose reply carries DYNAMIC_DATA; then the
  // templates join the bundle's game data.
  void RegisterWithMetaData() {
    // Must precede the registration below, as the reply is what carries this data to the client.
    Game().SetDynamicData(Json::parse(DYNAMIC_DATA));
    Build();
    // Points the bundle download at the loopback server, so the registration needs no outside
    // network.
    Settings()._S3BucketURL = server.BaseUrl() + testing::ReferenceGame::BUNDLE_PATH;
    // Either callback sets ended, but only success sets completed. A refused registration
    // therefore fails at once with the log text instead of running into the timeout.
    bool ended = false, completed = false;
    Container().Resolve<CallUserController>()->Register([&] { ended = completed = true; },
                                                        [&](int32_t, int32_t) { ended = true; }, GeoIpResult{"ES"});
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    ASSERT_TRUE(completed) << LogText();
    ASSERT_TRUE(platform::serial::PopulateText(*gameData, TEMPLATES).ok());
  }

  // Made on first use and then kept, so repeated rebuilds run on one task. The first call also
  // takes the container, so the bindings have to be in place by then.
  TaskInitWarehouses& Task() {
    if (!_task) {
      _task = &Make("TaskInitWarehouses").AddComponent<TaskInitWarehouses>();
      _task->Inject(Container());
    }
    return *_task;
  }

  // Lists ids in the registry's own order, which makes the comparisons in the tests sensitive to
  // order as well as to duplicates. It resolves through IWarehouse, so the interface binding is
  // exercised too.
  template <class T>
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const auto& entity : Container().Resolve<IWarehouse<T>>()->All()) ids.push_back(entity->Id());
    return ids;
  }

  std::shared_ptr<GameStaticModel<>> gameData = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();
  // Set in the constructor; the component lives on the object made there, and this pointer does
  // not own it.
  UserController* user = nullptr;

 private:
  TaskInitWarehouses* _task = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(MetaInstallersTest, EveryInstallerBesideTheServerLayerResolvesTheLoginRoadAndTheCalls) {
  Build();
  // The login call can be created only if its whole chain resolves, including the profile
  // controller, which takes the building system and the character registry.
  EXPECT_NE(Calls().Create<CallUserLogin>(), nullptr);
  const auto buildingSystem = Container().Resolve<BuildingSystem>();
  EXPECT_EQ(Container().Resolve<IPremiumPriceSource>(), buildingSystem);
  // The controller was created as a component before the container existed, so it gets its
  // dependencies by an explicit Inject.
  user->Inject(Container());
  EXPECT_EQ(user->_buildingSystem, buildingSystem);
  EXPECT_NE(Container().Resolve<UserController>(), nullptr);
  EXPECT_NE(Container().Resolve<FriendsSystem>(), nullptr);
  EXPECT_NE(Container().Resolve<ItemSystem>(), nullptr);
  EXPECT_NE(Container().Resolve<Core::Player>(), nullptr);
  // Each registry under its type and its interface, one instance.
  EXPECT_EQ(Container().Resolve<IWarehouse<Character>>(), Container().Resolve<CharacterWarehouse>());
  // Two installers offer this registry; a second binding would show up here as a failed or
  // differing resolve.
  EXPECT_EQ(Container().Resolve<IWarehouse<ChestModel>>(), Container().Resolve<ChestWarehouse>());
  EXPECT_EQ(Container().Resolve<IWarehouse<Statistic>>(), Container().Resolve<StatisticsWarehouse>());
  EXPECT_NE(Calls().Create<CallSendGift>(), nullptr);
  EXPECT_NE(Calls().Create<CallMove>(), nullptr);
  EXPECT_NE(Calls().Create<CallSwap>(), nullptr);
  EXPECT_NE(Calls().Create<Calls::CallRemove>(), nullptr);
  EXPECT_NE(Calls().Create<CallCraftItem>(), nullptr);
  EXPECT_NE(Calls().Create<CallImproveItem>(), nullptr);
}

TEST_F(MetaInstallersTest, TheTaskFillsEveryRegistryFromTheLoginReplyAndTwiceLeavesOneEntityPerId) {
  RegisterWithMetaData();
  // The second pass runs over registries that are already full. An entity added again would show
  // as a repeated id, for example b1 twice.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(Task().Rebuild());
    // b2 is left out because its template is missing; the same goes for i2, c3 and ch2 in the
    // lists below.
    EXPECT_EQ(Ids<Building>(), (Names{"b1"}));
    EXPECT_EQ(Ids<Item>(), (Names{"i1"}));
    EXPECT_EQ(Ids<Inventory>(), (Names{"inv1"}));
    // The main player's record joins the characters, after those from the map. c4 is listed
    // although its evolution target does not exist: a missing template keeps a character out, an
    // unresolved reference does not.
    EXPECT_EQ(Ids<Character>(), (Names{"c1", "c2", "c4", "MAIN_PLAYER"}));
    // The player records carry no id field, so these ids come from their keys in the map.
    EXPECT_EQ(Ids<Core::Player>(), (Names{"p1", "p2"}));
    EXPECT_EQ(Ids<Arena>(), (Names{"A1", "A2"}));
    // One registry takes both maps: ch1 comes from playerChests and ch3 from freeChests.
    EXPECT_EQ(Ids<ChestModel>(), (Names{"ch1", "ch3"}));
    EXPECT_EQ(Ids<Progress>(), (Names{"KILLS"}));
    EXPECT_EQ(Ids<Statistic>(), (Names{"games"}));
    // The sales registries are resolved by their own classes, so they are listed here without Ids.
    Names sales, incremental;
    for (const auto& sale : Container().Resolve<SalesWarehouse>()->All()) sales.push_back(sale->Id());
    for (const auto& sale : Container().Resolve<IncrementalSalesWarehouse>()->All()) incremental.push_back(sale->Id());
    EXPECT_EQ(sales, (Names{"s1"}));
    EXPECT_EQ(incremental, (Names{"is1"}));
  }
  EXPECT_EQ(Container().Resolve<IncrementalSalesWarehouse>()->Find("is1")->Data(),
            dynamicData->GetIncrementalSale("is1"));
  const auto characters = Container().Resolve<IWarehouse<Character>>();
  // c2 uses HERO_EVO, whose target is "c1". The reference leads to the registered entity itself,
  // not to a copy of it.
  EXPECT_EQ(characters->Find("c2")->EvolutionTarget, characters->Find("c1"));
  EXPECT_EQ(characters->Find("MAIN_PLAYER")->Level(), 3);
  EXPECT_EQ(Container().Resolve<IWarehouse<Progress>>()->Find("KILLS")->CurrentLevel(), 4);
  // The record holds the integer 42, which is answered as text.
  EXPECT_EQ(Container().Resolve<IWarehouse<Statistic>>()->Find("games")->GetStringValue(), "42");
  EXPECT_EQ(Container().Resolve<IWarehouse<Arena>>()->Find("A2")->MinElo(), 1000);
  // The chest entity holds this run's record.
  EXPECT_EQ(Container().Resolve<IWarehouse<ChestModel>>()->Find("ch1")->data, dynamicData->GetPlayerChest("ch1"));
  // Each record left out for its missing template is named with it.
  for (const char* line :
       {"MISSING_BUILDING for building b2", "MISSING_ITEM for item i2", "MISSING_CHARACTER for character c3"})
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, line)) << line;
}

TEST_F(MetaInstallersTest, PlayersHoldEachFoundCharacterOnceAndStayUnresolvedForAMissingOne) {
  RegisterWithMetaData();
  ASSERT_TRUE(Task().Rebuild());
  const auto players = Container().Resolve<IWarehouse<Core::Player>>();
  const auto characters = Container().Resolve<IWarehouse<Character>>();
  // Resolving again (one more pass) does not append again.
  EXPECT_FALSE(players->ResolveAllReferences());
  const auto p1 = players->Find("p1");
  // p1 lists c1, c2 and ghost. The unknown id adds no entry, not even a null one, and the extra
  // pass above has not turned two entries into four.
  ASSERT_EQ(p1->OwnedCharacters.size(), 2u);
  EXPECT_EQ(p1->OwnedCharacters[0], characters->Find("c1"));
  EXPECT_EQ(p1->OwnedCharacters[1], characters->Find("c2"));
  // Success is reported per player: p1 fails because of ghost, while p2, which owns only c1,
  // resolves. One unresolved player is enough to make ResolveAllReferences answer false.
  EXPECT_FALSE(players->ResolveReferences(p1));
  EXPECT_TRUE(players->ResolveReferences(players->Find("p2")));
  // A character whose evolution target is not registered stays unresolved, without one.
  EXPECT_FALSE(characters->ResolveReferences(characters->Find("c4")));
  EXPECT_EQ(characters->Find("c4")->EvolutionTarget, nullptr);
}

TEST_F(MetaInstallersTest, TheClanAndProfileLevelsComeFromTheMainCharacterInTheRegistry) {
  RegisterWithMetaData();
  const auto characters = Container().Resolve<IWarehouse<Character>>();
  auto record = std::make_shared<CharacterDynamicModel>();
  // The main character is looked up under "MAIN_PLAYER-" followed by the user's id, so the record
  // can be built only once the registration has filled in the profile.
  record->id = "MAIN_PLAYER-" + profile->id_user;
  record->level.SetValue(7);
  // Registered by hand without running the task, so the level 7 can come only from this entity and
  // not from the main_player record, which has level 3.
  characters->Register(record->id, Character::Make(gameData->GetCharacter("HERO"), record, {}, {}));
  const auto clans = Container().Resolve<ClanSystem>();
  // Checked before it is called, as the function is something the clan system has to be given.
  ASSERT_TRUE(clans->characterLevel);
  EXPECT_EQ(clans->characterLevel(record->id), 7);
  // An unknown character gives no value here, whereas the user controller answers -1 in the same
  // situation.
  EXPECT_EQ(clans->characterLevel("nobody"), std::nullopt);
  user->Inject(Container());
  EXPECT_EQ(user->GetUserCurrentLevel(), 7);
  // The level is read from the registry on each call and not remembered, so removing the character
  // shows at once.
  characters->Unregister(record->id);
  EXPECT_EQ(user->GetUserCurrentLevel(), -1) << "no main character registered";
}

TEST_F(MetaInstallersTest, WithoutTheModelsTheTaskSaysWhatIsMissingAndStillCompletes) {
  // A separate task, because Task() would inject the fixture's container, which has the models
  // bound.
  auto& task = Make("Lonely").AddComponent<TaskInitWarehouses>();
  // Nothing is bound here, so the injection itself must cope with absent models; the lack is
  // reported only by Rebuild, through its false result and the error line.
  platform::di::Container empty;
  task.Inject(empty);
  EXPECT_FALSE(task.Rebuild());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "can't rebuild the registries"));
}

}  // namespace
}  // namespace framework
