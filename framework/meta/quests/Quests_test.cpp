// Quests over a run of replies: registries rebuilt after each successful call, records
// rebound, completions announced once; the goal checks as one table over the nine types,
// the arena index, LOCAL contexts and availability by the server clock; claims and
// refreshes against the reference server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/meta/installers/MetaInstallers.h"
#include "framework/meta/items/DIItemServiceInstallers.h"
#include "framework/meta/quests/DIQuestsSystemInstaller.h"
#include "framework/meta/quests/QuestsSystem.h"
#include "framework/meta/warehouses/TaskInitWarehouses.h"
#include "framework/meta/warehouses/Warehouses.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/catalogue/QuestCalls.h"
#include "framework/server/engine/CallEvents.h"
#include "framework/server/testing/CatalogueServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

// The group template G runs from 1699990000 to 1700090000, so this moment lies 10000 s after its
// start and 90000 s before its end, while OLD ended long before.
constexpr int64_t NOW = 1700000000;

// Q_GOLD is judged by the client against 100 gold and pays 5. Q_SERVER asks for 1000000 gold, more
// than these tests hand out, so it can pass only through its completed flag. The elo ranges of A0
// and A1 overlap from 500 to 1000 so that a value can fit two arenas.
const char* const GAME_DATA = R"({
  "quests": {
    "Q_GOLD": {"id": "Q_GOLD", "goal_check": ["CHECK_RESOURCE_AMOUNT"], "goal_context": ["GLOBAL"],
               "goal_parameter": ["gold"], "goal_value": [100], "reward_resource": ["gold"], "reward_amount": [5]},
    "Q_SERVER": {"id": "Q_SERVER", "resolved_at_server": true, "goal_check": ["CHECK_RESOURCE_AMOUNT"],
                 "goal_parameter": ["gold"], "goal_value": [1000000]}
  },
  "questGroups": {
    "G": {"id": "G", "start_date": 1699990000, "end_date": 1700090000},
    "OLD": {"id": "OLD", "start_date": 1, "end_date": 2}
  },
  "arenas": {"A0": {"id": "A0", "min_elo": 0, "max_elo": 1000}, "A1": {"id": "A1", "min_elo": 500, "max_elo": 2000},
             "A2": {"id": "A2", "min_elo": 2000, "max_elo": 3000}},
  "buildings": {"FARM": {"id": "FARM", "name": "Farm", "build_duration": [1, 1, 1]}},
  "characters": {"HERO": {"id": "HERO", "hp": [10, 20]}},
  "items": {"GEM": {"id": "GEM", "type": "ITEM"}}
})";

// The registries, factories and the quests system, over bindings of the data, the profile,
// the clock and the bus made by the caller.
void BindQuestMachinery(platform::di::Container& container) {
  Core::DIWarehousesInstaller().InstallBindings(container);
  DICharacterInstaller().InstallBindings(container);
  DIInventoryServiceInstaller().InstallBindings(container);
  // A building is made from its static template and its dynamic record, and the item factory below
  // takes the same pair.
  container
      .BindFactory<Building, std::shared_ptr<const Building::StaticModel>, std::shared_ptr<Building::DynamicModel>>();
  container.BindFactory<Item, std::shared_ptr<const ItemStaticModel>, std::shared_ptr<ItemDynamicModel>>();
  container.Bind<ChestFactory>().AsSingle();
  DIQuestsSystemInstaller().InstallBindings(container);
}

// Drives the system without a server: a test fills the dynamic data itself and posts the success
// announcement that the system listens for.
class QuestsTest : public platform::testing::EngineTest {
 protected:
  QuestsTest() {
    EXPECT_TRUE(platform::serial::PopulateText(*gameData, GAME_DATA).ok());
    clock->SetReferenceTime(NOW);
    user = &Make("UserController").AddComponent<UserController>();
    user->Show(profile);
    profile->resources["gold"].SetValue(40);
    // The container gets the fixture's own objects, so gold, clock or records changed later by a
    // test are what the system reads.
    container.Bind<IGameStaticModel>().FromInstance(gameData);
    container.Bind<IGameDynamicModel>().FromInstance(dynamicData);
    container.Bind<UserModel>().FromInstance(profile);
    container.Bind<UserController>().FromInstance(user);
    container.Bind<ServerTimeController>().FromInstance(clock);
    DIMessageBusInstaller().InstallBindings(container);
    BindQuestMachinery(container);
    // The system subscribes to successful calls in its Initialize, so this must run before the
    // first Reply, or the announcement would reach nobody.
    container.Initialize();
    system = container.Resolve<QuestsSystem>();
    bus = container.Resolve<IMessageBusGlobalSubscriber>();
    onCompleted = bus->ConnectToGlobalBus<EventQuestCompleted>(this, &QuestsTest::OnCompleted);
  }

  void OnCompleted(const EventQuestCompleted& e) { announced.push_back(e.IdQuestCompleted); }

  // A successful call whose reply carried this dynamic data.
  void Reply(const std::string& dynamic) {
    // The text is merged into the existing data: entries the reply does not name stay, which is
    // why later replies can list a single quest and keep the group.
    ASSERT_TRUE(platform::serial::PopulateText(*dynamicData, dynamic).ok());
    // The event carries no call here; the rebuild works from the dynamic data, which must
    // therefore be filled before the announcement is posted.
    bus->Notify(OnCallBaseOk(nullptr));
  }
  // Goes through the start-up task instead of a reply, because the goal checks also need
  // buildings, characters, items, progress and statistics, while the quests system's own rebuild
  // consolidates quests and groups.
  void Rebuild(const std::string& dynamic) {
    ASSERT_TRUE(platform::serial::PopulateText(*dynamicData, dynamic).ok());
    auto& task = Make("Task").AddComponent<TaskInitWarehouses>();
    task.Inject(container);
    ASSERT_TRUE(task.Rebuild());
  }
  // A client quest of one goal.
  Quest OneGoal(const std::string& check, const std::string& parameter, int32_t target,
                const std::string& context = "GLOBAL", int32_t start = 0) {
    // The goal lists run in parallel, so one entry in each of them, and one start amount in the
    // record, describe a single goal. The quest is built directly and not registered, so checking
    // it leaves the registries alone.
    auto templateModel = std::make_shared<QuestStaticModel>();
    templateModel->goal_check = {check};
    templateModel->goal_parameter = {parameter};
    templateModel->goal_value = {target};
    templateModel->goal_context = {context};
    auto record = std::make_shared<QuestDynamicModel>();
    record->goal_start_amount = {start};
    return Quest(templateModel, record);
  }

  platform::testing::LogCapture log;
  platform::di::Container container;
  std::shared_ptr<GameStaticModel<>> gameData = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();
  std::shared_ptr<ServerTimeController> clock = std::make_shared<ServerTimeController>();
  UserController* user = nullptr;
  std::shared_ptr<QuestsSystem> system;
  std::shared_ptr<IMessageBusGlobalSubscriber> bus;
  std::vector<std::string> announced;
  platform::Connection onCompleted;
};

using Names = std::vector<std::string>;

// The steps share one set of data, so each expectation depends on the replies before it; the
// announced list only grows and shows both what was posted and in which order.
TEST_F(QuestsTest, ARunOfRepliesAnnouncesEachCompletionOnceAndFollowsNewRecords) {
  Reply(R"({"quests": {"q1": {"id": "q1", "template_id": "Q_GOLD"},
                       "q2": {"id": "q2", "template_id": "Q_SERVER", "is_completed": true}},
            "questGroups": {"g1": {"id": "g1", "template_id": "G", "quests": ["q1", "q2", "q3"]}}})");
  EXPECT_EQ(announced, (Names{"q2"}));  // arrived completed
  const auto quests = container.Resolve<IWarehouse<Quest>>();
  const auto groups = container.Resolve<IWarehouse<QuestGroup>>();
  ASSERT_NE(quests->Find("q1"), nullptr);
  // Compares pointers: the registered quest must hold the very record of the dynamic data, not an
  // equal copy, or later changes to that record would not show in it.
  EXPECT_EQ(quests->Find("q1")->Data, dynamicData->GetQuest("q1"));
  // The group lists three ids but q3 has no record yet, so only q1 and q2 are linked.
  EXPECT_EQ(groups->Find("g1")->Quests.size(), 2u);
  // The result is false while a listed id cannot be found; the quests already linked stay in the
  // group.
  EXPECT_FALSE(groups->ResolveReferences(groups->Find("g1")));  // q3 is not registered yet

  // Later replies: q2 stays complete (no second announcement), q1 completes once, q3 arrives.
  Reply(R"({"quests": {"q2": {"id": "q2", "template_id": "Q_SERVER", "is_completed": true}}})");
  // q1 turns from open to completed and must add one name. The next reply repeats the completed
  // state and must add none, so the list ends as q2, q1.
  Reply(R"({"quests": {"q1": {"id": "q1", "template_id": "Q_GOLD", "is_completed": true},
                       "q3": {"id": "q3", "template_id": "Q_GOLD"}}})");
  Reply(R"({"quests": {"q1": {"id": "q1", "template_id": "Q_GOLD", "is_completed": true}}})");
  EXPECT_EQ(announced, (Names{"q2", "q1"}));
  EXPECT_TRUE(groups->ResolveReferences(groups->Find("g1")));
  // The group's own record was not sent again; q3 joins because the reply that brought it also
  // resolved the references once more.
  EXPECT_EQ(groups->Find("g1")->Quests.size(), 3u);

  // A record replaced by a new object: the entity follows it, and its completion is heard
  // through the new record only.
  auto fresh = std::make_shared<QuestDynamicModel>();
  fresh->id = "q3";
  fresh->template_id = "Q_GOLD";
  // Keeps the replaced record alive so that it can still be changed below, which shows whether
  // anything still listens to it.
  const auto old = dynamicData->GetQuest("q3");
  dynamicData->SetQuest("q3", fresh);
  // No new text is merged this time; the announcement alone makes the system compare the data with
  // its watches and move the one for q3 to the fresh record.
  bus->Notify(OnCallBaseOk(nullptr));
  EXPECT_EQ(quests->Find("q3")->Data, fresh);
  old->is_completed.SetValue(true);
  // The list still has two names, since the subscription to the old record was dropped when the
  // record was replaced.
  EXPECT_EQ(announced.size(), 2u);
  fresh->is_completed.SetValue(true);
  EXPECT_EQ(announced, (Names{"q2", "q1", "q3"}));

  // Missing records and templates are named.
  Reply(R"({"quests": {"q9": {"id": "q9", "template_id": "NOPE"}}})");
  // The record is valid but its template id is not in the game data; the log must name both the
  // template and the quest.
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "No template with id NOPE found for quest q9"));
}

// The expected numbers show how each type measures: levels come out one above the stored value
// (FARM has 2 and 0 and gives 3, HERO has 4 and gives 5), items are counted by record (two GEM
// give 2), and collected gold is read from the progress entry "gold_COLLECTED".
TEST_F(QuestsTest, GoalChecksOverTheNineTypes) {
  Rebuild(R"({
    "buildings": {"b1": {"id": "b1", "templateId": "FARM", "level": 2}, "b2": {"id": "b2", "templateId": "FARM", "level": 0}},
    "characters": {"c1": {"id": "c1", "templateId": "HERO", "level": 4}},
    "items": {"i1": {"id": "i1", "templateId": "GEM"}, "i2": {"id": "i2", "templateId": "GEM"}},
    "progress": {"KILLS": {"id": "KILLS", "currentLevel": 7}, "gold_COLLECTED": {"id": "gold_COLLECTED", "currentLevel": 30}},
    "statistics": {"games": {"id": "games", "int_value": 12}}})");
  // Quests come in by a reply after the other registries are filled; CHECK_QUEST_COMPLETED looks
  // up "done" and "open" by quest id, not by template id.
  Reply(R"({"quests": {"done": {"id": "done", "template_id": "Q_SERVER", "is_completed": true},
                       "open": {"id": "open", "template_id": "Q_GOLD"}}})");
  profile->elo.SetValue(800);  // fits A0 and A1: the later one counts
  struct Case {
    const char* check;
    const char* parameter;
    int32_t current;
  };
  // The arena row expects a zero-based index, 1 for A1, and needs no parameter. Rows with an
  // unknown parameter, such as MILL or DEATHS, expect 0 and not a failure.
  const Case cases[] = {
      {"CHECK_RESOURCE_AMOUNT", "gold", 40}, {"CHECK_RESOURCE_AMOUNT", "silver", 0},
      {"CHECK_ARENA_LEVEL", "", 1},          {"CHECK_BUILDING_LEVEL", "FARM", 3},
      {"CHECK_BUILDING_LEVEL", "MILL", 0},   {"CHECK_RESOURCE_COLLECTION_AMOUNT", "gold", 30},
      {"CHECK_PROGRESS_AMOUNT", "KILLS", 7}, {"CHECK_PROGRESS_AMOUNT", "DEATHS", 0},
      {"CHECK_CHARACTER_LEVEL", "HERO", 5},  {"CHECK_ITEM_QUANTITY", "GEM", 2},
      {"CHECK_STATISTIC", "games", 12},      {"none", "gold", 0},
      {"CHECK_SOMETHING_ELSE", "gold", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.check) + " " + c.parameter);
    EXPECT_EQ(system->GetCurrentProgress(c.check, Quest::EContext::GLOBAL, c.parameter, 0), c.current);
    // An unknown type measures 0 and is given a target of 0, so comparing the numbers alone would
    // pass it; it must stay incomplete all the same. The rfind from position 0 tests for the
    // prefix, which rules out "none".
    const bool known = std::string(c.check).rfind("CHECK_", 0) == 0 && std::string(c.check) != "CHECK_SOMETHING_ELSE";
    EXPECT_EQ(system->CheckQuestCompletion(OneGoal(c.check, c.parameter, c.current)), known);
    // Together with the line above this fixes the boundary: a measure equal to the target is
    // enough and one short is not. For KILLS, 7 passes a target of 7 and fails 8.
    EXPECT_FALSE(system->CheckQuestCompletion(OneGoal(c.check, c.parameter, c.current + 1)));
  }
  // The target is 0 in all three lines, and the measure of this type is 0 too, so the outcome
  // comes from the named quest's state; a quest that is not registered counts as not completed.
  EXPECT_TRUE(system->CheckQuestCompletion(OneGoal("CHECK_QUEST_COMPLETED", "done", 0)));
  EXPECT_FALSE(system->CheckQuestCompletion(OneGoal("CHECK_QUEST_COMPLETED", "open", 0)));
  EXPECT_FALSE(system->CheckQuestCompletion(OneGoal("CHECK_QUEST_COMPLETED", "missing", 0)));
  // LOCAL counts from the goal's start: start 5, target 10, current 10.
  profile->resources["gold"].SetValue(10);
  EXPECT_TRUE(system->CheckQuestCompletion(OneGoal("CHECK_RESOURCE_AMOUNT", "gold", 10, "LOCAL", 5)));
  // With 10 gold and a start of 5 the reported progress is 10 - 5 = 5, although the goal of 10
  // above counts as met; the two results must not be mixed up.
  EXPECT_EQ(system->GetCurrentProgress("CHECK_RESOURCE_AMOUNT", Quest::ParseContext("local"), "gold", 5), 5);
  EXPECT_EQ(Quest::ParseContext("Local"), Quest::EContext::LOCAL);
  // An unrecognised context gives NONE and not one of the two real contexts.
  EXPECT_EQ(Quest::ParseContext("nearby"), Quest::EContext::NONE);
  // A server quest reads its flag whatever its goals.
  EXPECT_TRUE(system->CheckQuestCompletion(*container.Resolve<IWarehouse<Quest>>()->Find("done")));
}

// Moves the clock and the gold by hand; no reply follows the first one, so availability has to be
// worked out at the time of the question and not stored by the rebuild.
TEST_F(QuestsTest, AvailabilityFollowsTheServerClock) {
  Reply(R"({"quests": {"q1": {"id": "q1", "template_id": "Q_GOLD", "start_time": 1700000100},
                       "q2": {"id": "q2", "template_id": "Q_GOLD"}},
            "questGroups": {"g1": {"id": "g1", "template_id": "G", "quests": ["q1"]},
                            "old": {"id": "old", "template_id": "OLD", "quests": ["q2"]}}})");
  const auto groups = container.Resolve<IWarehouse<QuestGroup>>();
  const auto quests = container.Resolve<IWarehouse<Quest>>();
  const auto& g1 = *groups->Find("g1");
  EXPECT_TRUE(system->IsGroupAvailable(g1));
  EXPECT_FALSE(system->IsGroupAvailable(*groups->Find("old")));
  EXPECT_FALSE(system->IsQuestAvailable(g1, *quests->Find("q1")));  // starts in 100 s
  // The clock now stands exactly on the quest's start time, 1700000100, which already counts as
  // started.
  clock->SetReferenceTime(NOW + 100);
  EXPECT_TRUE(system->IsQuestAvailable(g1, *quests->Find("q1")));
  // The start time has passed and the group is still open, so the claimed flag alone makes the
  // quest unavailable.
  quests->Find("q1")->SetIsClaimed(true);
  EXPECT_FALSE(system->IsQuestAvailable(g1, *quests->Find("q1")));
  // The old group's unmet quest does not count; g1's does until gold reaches 100.
  EXPECT_FALSE(system->CheckQuestsCompletion());
  // Being claimed did not take q1 out of the group check: with 40 gold it failed above, and with
  // 100 it passes.
  profile->resources["gold"].SetValue(100);
  EXPECT_TRUE(system->CheckQuestsCompletion());
  // The time is now 1700200000, beyond G's end at 1700090000. With no group available there is
  // nothing left to fail, so the check passes even with 0 gold.
  clock->SetReferenceTime(NOW + 200000);  // past every group
  profile->resources["gold"].SetValue(0);
  EXPECT_TRUE(system->CheckQuestsCompletion());
}

using platform::serial::Json;
using testing::ReferenceServer;
using testing::ServerReply;
using testing::ServerRequest;

// Serves both as data loaded directly and as the body of a server reply, so both ways lead to the
// same quest and group.
constexpr const char* ONE_QUEST = R"({"quests": {"q1": {"id": "q1", "template_id": "Q_GOLD"}},
    "questGroups": {"g1": {"id": "g1", "template_id": "G", "quests": ["q1"]}}})";

// Runs claims and refreshes as real calls against the reference server. Results arrive only while
// the test steps, so the state right after a call can be checked before its reply.
class QuestCalls : public testing::ServerFixture {
 protected:
  QuestCalls() {
    EXPECT_TRUE(platform::serial::PopulateText(*gameData, GAME_DATA).ok());
    user = &Make("UserController").AddComponent<UserController>();
    user->Show(profile);
    profile->resources["gold"].SetValue(40);
    // Set before the container is first asked for below, so that the quest bindings can be part of
    // it. The clock and the bus are not bound here because the server fixture brings its own.
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<IGameStaticModel>().FromInstance(gameData);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      c.Bind<UserModel>().FromInstance(profile);
      c.Bind<UserController>().FromInstance(user);
      BindQuestMachinery(c);
    };
    system = Container().Resolve<QuestsSystem>();
    quests = Container().Resolve<IWarehouse<Quest>>();
    groups = Container().Resolve<IWarehouse<QuestGroup>>();
    // Sync errors go into the same list as the claim callbacks, so comparing that list also checks
    // their order.
    onSyncError = Bus().ConnectToGlobalBus<SyncErrorEvent>(this, &QuestCalls::OnSyncError);
    Settings().SetSession(server.OpenSession());
  }

  // The quests' own analytics lines, without the server layer's.
  Names QuestLines() {
    Names lines;
    // The trailing space in "itemType=Quest " keeps out item types that merely begin with that
    // word. The lines keep the order in which they were reported.
    for (const std::string& line : Analytics().Lines())
      if (line.find("categories=[Quests") != std::string::npos || line.find("itemType=Quest ") != std::string::npos)
        lines.push_back(line);
    return lines;
  }

  void OnSyncError(const SyncErrorEvent& e) { outcomes.push_back("sync error " + std::to_string(e.ErrorCode)); }
  // Rebuilds directly instead of through a reply, so the server's request count holds only the
  // calls under test.
  void Load(const std::string& dynamic) {
    ASSERT_TRUE(platform::serial::PopulateText(*dynamicData, dynamic).ok());
    system->Rebuild();
  }
  void Claim() {
    // The group and the quest are looked up at the moment of the call, so data must have been
    // loaded first.
    system->Claim(
        groups->Find("g1"), quests->Find("q1"), [this](CallQuestsClaim&) { outcomes.push_back("ok"); },
        [this](CallQuestsClaim& call) { outcomes.push_back("fail " + std::to_string(call.errorCode)); });
  }

  std::shared_ptr<GameStaticModel<>> gameData = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();
  UserController* user = nullptr;
  std::shared_ptr<QuestsSystem> system;
  std::shared_ptr<IWarehouse<Quest>> quests;
  std::shared_ptr<IWarehouse<QuestGroup>> groups;
  std::vector<std::string> outcomes;
  platform::Connection onSyncError;
  testing::CatalogueServer catalogue{server};
};

TEST_F(QuestCalls, AClaimPaysAndRemovesTheQuestAtOnceThenReportsTheRewards) {
  Load(ONE_QUEST);
  // Holding the pointer keeps the quest alive after the registry has dropped it, so its flag can
  // still be read.
  const std::shared_ptr<Quest> quest = quests->Find("q1");
  ASSERT_NE(quest, nullptr);
  Claim();
  // Before any reply: flagged, paid, and gone from the group, the registry and the data.
  EXPECT_TRUE(quest->IsClaimed());
  // The 40 gold from the fixture plus the reward of 5.
  EXPECT_EQ(profile->resources["gold"].Value(), 45);
  EXPECT_EQ(quests->Find("q1"), nullptr);
  EXPECT_EQ(groups->Find("g1")->Quests.size(), 0u);
  EXPECT_EQ(dynamicData->GetQuest("q1"), nullptr);
  // The claim has been applied locally, but neither callback may run before the reply.
  EXPECT_TRUE(outcomes.empty());

  ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, Names{"ok"});
  ASSERT_EQ(server.RequestCount("Quests/Claim"), 1u);
  const ServerRequest sent = server.Requests().back();
  EXPECT_EQ(sent.session, Settings().session());
  EXPECT_EQ(sent.parameters["quest_group"], "g1");
  EXPECT_EQ(sent.parameters["quest_id"], "q1");
  // Analytics name the template Q_GOLD and not the quest id q1, so different quests of one
  // template are reported alike.
  EXPECT_EQ(QuestLines(), (Names{"DesignEvent Q_GOLD value=none parameters={} categories=[Quests,Claimed]",
                                 "ResourceEvent Addition itemType=Quest itemId=Q_GOLD amount=5 resource=gold"}));
}

TEST_F(QuestCalls, ARefusedClaimPostsTheSyncErrorBeforeFailingAndKeepsWhatItTook) {
  // Makes the server turn the claim down with a known error code, so the same number can be looked
  // for in the event and in the callback.
  server.AddCommand(
      "Quests/Claim",
      [](const ServerRequest&, ReferenceServer&) {
        return ServerReply::Refused(ErrorCodes::QuestsUnableToClaimUnknown);
      },
      true);
  Load(ONE_QUEST);
  Claim();
  // Two entries are due, the event and the failure callback; waiting for the first alone would not
  // show their order.
  ASSERT_TRUE(StepUntil([&] { return outcomes.size() >= 2; }));
  const std::string code = std::to_string(ErrorCodes::QuestsUnableToClaimUnknown);
  EXPECT_EQ(outcomes, (Names{"sync error " + code, "fail " + code}));
  // Nothing is rolled back on refusal: the gold stays at 45 and the quest stays gone, since the
  // restart after the sync error is what restores the server's state.
  EXPECT_EQ(profile->resources["gold"].Value(), 45);
  EXPECT_EQ(quests->Find("q1"), nullptr);
  // The claim's analytics belong to an accepted claim, so a refused one must leave no line.
  EXPECT_TRUE(QuestLines().empty());
}

TEST_F(QuestCalls, ARefreshSendsItsCommandAndItsReplyRebuildsTheRegistriesBeforeItsCallback) {
  server.AddCommand(
      "Quests/Refresh",
      [](const ServerRequest&, ReferenceServer&) {
        // Nothing is loaded beforehand, so if q1 is registered later it can only have come from
        // this reply.
        return ServerReply::Ok(Json{{"dynamicData", Json::parse(ONE_QUEST)}});
      },
      true);
  bool seenInCallback = false;
  std::string outcome;
  // The registry is read inside the callback, not after it, because the point is that the rebuild
  // has already run when the caller hears the reply.
  system->Refresh([&](CallQuestsRefresh&) { outcome = "ok", seenInCallback = quests->Find("q1") != nullptr; },
                  [&](CallQuestsRefresh& call) { outcome = "fail " + std::to_string(call.errorCode); });
  ASSERT_TRUE(StepUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "ok");
  EXPECT_TRUE(seenInCallback);
  EXPECT_EQ(server.RequestCount("Quests/Refresh"), 1u);
  // Without callbacks the call still goes.
  system->Refresh(nullptr, nullptr);
  // Nothing reports back here, so the server's count rising from 1 to 2 is the only sign that the
  // call went out.
  EXPECT_TRUE(StepUntil([&] { return server.RequestCount("Quests/Refresh") == 2; }));
}

}  // namespace
}  // namespace framework
