// The clan system against a clan service on the reference server: local rules before any
// call, the registry filled from the dynamic data the replies bring, the cache of clans
// fetched in full, one callback per operation and the analytics of each outcome.
#include "framework/meta/clans/ClanSystem.h"

#include <gtest/gtest.h>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/meta/clans/DiClanSystemInstaller.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

using platform::serial::Json;
using testing::ReferenceServer;
using testing::ServerReply;
using testing::ServerRequest;

// Both clocks of the fixture start at this second, so waits come out exact and a clan created by
// u1 has the id CLAN_u1_1750000000.
constexpr int64_t NOW = 1'750'000'000;

// The server's side of the clans: records by id, members by user id; the caller is the
// session's user.
class ClanService {
 public:
  void Install(ReferenceServer& server) {
    // Wraps each handler so that it runs with the mutex held and gets the user from the session,
    // not from the request. The handlers must not call Put, which would lock the same
    // non-recursive mutex again.
    auto add = [&](const char* command, ServerReply (ClanService::*handler)(const ServerRequest&, const std::string&)) {
      server.AddCommand(
          command,
          [this, handler](const ServerRequest& request, ReferenceServer& s) {
            std::lock_guard lock(_mutex);
            return (this->*handler)(request, s.SessionUser(request.session));
          },
          true);
    };
    add("Clan/CreateClan", &ClanService::Create);
    add("Clan/FindClan", &ClanService::FindClan);
    add("Clan/FindSuggestions", &ClanService::Suggestions);
    add("Clan/GetClanInfo", &ClanService::Info);
    add("Clan/JoinClan", &ClanService::Join);
    add("Clan/LeaveClan", &ClanService::Leave);
    add("Clan/KickPlayer", &ClanService::Kick);
    add("Clan/UpdateClanVisuals", &ClanService::Update);
  }

  void Put(const std::string& id, Json record) {
    // Tests call this from their own thread, so it takes the lock itself.
    std::lock_guard lock(_mutex);
    _clans[id] = std::move(record);
  }

 private:
  static std::string Text(const ServerRequest& request, const char* key) {
    // A missing or non-string parameter reads as an empty string, which spares the handlers a
    // check of their own.
    const Json* value = platform::serial::FindMember(request.parameters, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
  }
  static Json Member(const std::string& user) { return {{"id", user}, {"nick", "Nick " + user}, {"elo", 1000}}; }
  Json Clans(std::initializer_list<std::string> ids) {
    Json clans = Json::object();
    // Indexing would add a null record for an unknown id, so Info and Join check that the clan
    // exists before they get here.
    for (const auto& id : ids) clans[id] = _clans[id];
    return {{"clans", clans}};
  }
  ServerReply Create(const ServerRequest& request, const std::string& user) {
    // Takes the request as it comes, with no check of cost or level: those rules are tested on the
    // client's side.
    const std::string id = Text(request, "clanId");
    _clans[id] = {{"id", id},
                  {"name", Text(request, "name")},
                  {"description", Text(request, "description")},
                  {"leaderId", user},
                  {"members", {{user, Member(user)}}},
                  {"membersCount", 1}};
    // Both halves are needed: the record fills the client's registry, and the player part sets the
    // profile's clan id. IsMember holds only once the two agree.
    return ServerReply::Ok({{"dynamicData", Clans({id})}, {"player", {{"clanId", id}}}});
  }
  ServerReply FindClan(const ServerRequest& request, const std::string&) {
    Json ids = Json::array();
    // Only id and name go back for a match. The match is a case-sensitive substring, so "ear"
    // finds "Bears" but not "Cats".
    Json partial = Json::object();
    for (auto& [id, clan] : _clans)
      if (clan["name"].get<std::string>().find(Text(request, "fuzzyName")) != std::string::npos) {
        ids.push_back(id);
        partial[id] = {{"id", id}, {"name", clan["name"]}};
      }
    return ServerReply::Ok({{"dynamicData", {{"clans", partial}}}, {"clanIds", ids}});
  }
  // Succeeds without any clanIds, which leaves the client's optional list unset.
  ServerReply Suggestions(const ServerRequest&, const std::string&) { return ServerReply::Ok(); }
  ServerReply Info(const ServerRequest& request, const std::string&) {
    const std::string id = Text(request, "clanId");
    // This code is the one the client receives as NoClanFound.
    if (!_clans.count(id)) return ServerReply::Refused(ErrorCodes::ClanDoesNotExists);
    return ServerReply::Ok({{"dynamicData", Clans({id})}});
  }
  ServerReply Join(const ServerRequest& request, const std::string& user) {
    const std::string id = Text(request, "clanId");
    if (!_clans.count(id)) return ServerReply::Refused(ErrorCodes::ClanDoesNotExists);
    Json& clan = _clans[id];
    // Two members make a clan full: its founder and one who joined.
    if (clan["membersCount"].get<int>() >= 2) return ServerReply::Refused(ErrorCodes::ClanJoinMemberLimitReached);
    clan["members"][user] = Member(user);
    // Counted anew from the map, so a user who joins twice is not counted twice.
    clan["membersCount"] = clan["members"].size();
    return ServerReply::Ok({{"dynamicData", Clans({id})}, {"player", {{"clanId", id}}}});
  }
  ServerReply Leave(const ServerRequest& request, const std::string& user) {
    const std::string id = Text(request, "clanId");
    _clans[id]["members"].erase(user);
    _clans[id]["membersCount"] = _clans[id]["members"].size();
    // Answers with the word "none" rather than an empty id, and with a leave date that starts the
    // wait to join again.
    return ServerReply::Ok({{"dynamicData", Clans({id})}, {"player", {{"clanId", "none"}, {"clanLeaveDate", NOW}}}});
  }
  ServerReply Kick(const ServerRequest& request, const std::string&) {
    const std::string id = Text(request, "clanId");
    _clans[id]["members"].erase(Text(request, "memberId"));
    _clans[id]["membersCount"] = _clans[id]["members"].size();
    return ServerReply::Ok({{"dynamicData", Clans({id})}});
  }
  ServerReply Update(const ServerRequest& request, const std::string& user) {
    // The request names no clan, so the clan is found by its leader; a caller who leads none is
    // refused.
    for (auto& [id, clan] : _clans)
      if (clan["leaderId"] == user) {
        // Only the keys that were sent change the record, which lets the tests see that an omitted
        // field keeps its value.
        if (const Json* d = platform::serial::FindMember(request.parameters, "description")) clan["description"] = *d;
        if (const Json* v = platform::serial::FindMember(request.parameters, "visuals"))
          clan["visuals"] = v->is_object() && v->contains("$type") ? Json::object() : *v;
        return ServerReply::Ok({{"dynamicData", Clans({id})}});
      }
    return ServerReply::Refused(ErrorCodes::ClanNotEnoughtPermissions);
  }

  std::mutex _mutex;  // the handlers run on the server's thread
  std::map<std::string, Json> _clans;
};

class Clans : public testing::ServerFixture {
 protected:
  Clans() {
    player->id_user = "u1";
    player->clanId = "none";
    // The three models are bound as instances, so the tests read and alter the very objects the
    // system works on. This has to be set before SetUp calls Build.
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<UserModel>().FromInstance(player);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      c.Bind<IGameStaticModel>().FromInstance(staticData);
      installer.InstallBindings(c);
    };
    service.Install(server);
  }
  void SetUp() override {
    Build();  // the static model starts from the shipped game data: the test's comes after
    // The figures that the cases below count on: 100 coins and level 3 to create, 24 hours of
    // waiting after leaving and 48 after an expulsion.
    ASSERT_TRUE(platform::serial::PopulateText(*staticData, R"({"config":{"config":{"id":"config",
        "clan_creation_resource":"coins","clan_creation_resource_amount":100,"clan_creation_min_level":3,
        "clan_join_min_hours":24,"clan_expel_min_hours":48}}})")
                    .ok());
    // The wall clock and the server time are set to the same second, so that dates written as NOW
    // minus some hours give whole remainders.
    engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(NOW));
    Container().Resolve<ServerTimeController>()->SetReferenceTime(NOW);
    Settings().SetSession(server.OpenSession("u1"));
    // Reads the level field at each question, so a test can change it at any time. Any id but u1's
    // main character gets no level, which also checks how the system builds the id.
    System().characterLevel = [this](const std::string& id) -> std::optional<int32_t> {
      if (id != "MAIN_PLAYER-u1") return std::nullopt;
      return level;
    };
  }

  ClanSystem& System() { return *Container().Resolve<ClanSystem>(); }
  IWarehouse<IClan>& Registry() { return *Container().Resolve<IWarehouse<IClan>>(); }
  void Coins(int32_t amount) { player->resources["coins"].SetValue(amount); }
  void Wait(int64_t seconds) {
    // Counts from NOW and not from the current time: calling Wait(61) twice still leaves the clock
    // at NOW + 61.
    engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(NOW + seconds));
  }

  // What a callback delivered. The calls counter is there to catch a callback that runs more than
  // once.
  struct Answer {
    bool done = false;
    std::shared_ptr<IClan> clan;
    std::vector<std::shared_ptr<IClan>> clans;
    EClanOperationError error = EClanOperationError::ServerUnknownError;
    int calls = 0;
  };
  IClanSystem::ClanReply Into(Answer& a) {
    return [&a](std::shared_ptr<IClan> clan, EClanOperationError error) {
      // The whole answer is replaced, yet the count survives because a.calls + 1 is worked out
      // before the assignment. The callback refers to the answer, so the answer must outlive the
      // operation.
      a = {true, std::move(clan), {}, error, a.calls + 1};
    };
  }
  IClanSystem::ClansReply IntoList(Answer& a) {
    return [&a](std::vector<std::shared_ptr<IClan>> clans, EClanOperationError error) {
      // Only the list is filled; a single clan left from an earlier answer is cleared.
      a = {true, nullptr, std::move(clans), error, a.calls + 1};
    };
  }
  IClanSystem::Reply IntoError(Answer& a) {
    return [&a](EClanOperationError error) { a = {true, nullptr, {}, error, a.calls + 1}; };
  }
  void Settle(Answer& a) {
    // Also fits an answer that came before the operation returned: the condition is then true from
    // the start.
    EXPECT_TRUE(StepUntil([&] { return a.done; }));
    EXPECT_EQ(a.calls, 1);
  }

  std::string LastError() {
    // Gives the latest error as name, severity and message in one line, so that a single
    // comparison covers all three.
    auto errors = Analytics().EventsOf<ErrorEvent>();
    // Soft assertions on failed calls belong to the server layer's trail, not to the clans.
    std::erase_if(errors, [](const auto& e) { return e->Name == "ASSERTION_FAILED"; });
    if (errors.empty()) return "";
    return errors.back()->Name + " " + std::string(*platform::serial::EnumToName(errors.back()->Severity)) + " " +
           errors.back()->Message;
  }
  std::string LastDesign() {
    auto events = Analytics().EventsOf<DesignEvent>();
    // Calls leave design events of their own under the category "Server"; without this the last
    // event could be one of those instead of the clan's.
    std::erase_if(events, [](const auto& e) { return !e->Categories.empty() && e->Categories.front() == "Server"; });
    if (events.empty()) return "";
    std::string line = events.back()->Name;
    for (const auto& [key, value] : events.back()->Parameters) line += " " + key + "=" + value;
    return line;
  }

  // Creates "CLAN_u1_<now>" as u1 with enough of everything.
  std::shared_ptr<IClan> CreateOwnClan() {
    // Exactly the configured cost, the smallest balance that passes.
    Coins(100);
    Answer a;
    EXPECT_TRUE(System().Create("Wolves", "We hunt", {{"flag", "red"}}, Into(a)));
    Settle(a);
    EXPECT_EQ(a.error, EClanOperationError::None);
    return a.clan;
  }

  ClanService service;
  // Above the configured minimum of 3, so level stands in the way only where a test lowers it.
  int32_t level = 5;
  std::shared_ptr<UserModel> player = std::make_shared<UserModel>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  std::shared_ptr<GameStaticModel<>> staticData = std::make_shared<GameStaticModel<>>();
  DiClanSystemInstaller& installer = Make("Clans").AddComponent<DiClanSystemInstaller>();
};

TEST_F(Clans, TheWaitToJoinCountsFromTheLaterOfLeavingAndBeingExpelled) {
  struct Case {
    int64_t leftAgo, expelledAgo;  // seconds before now; 0 for never
    int32_t remaining;
  };
  const std::vector<Case> cases = {
      {10 * 3600, 0, 14 * 3600},        // left 10 h ago, 24 h to wait
      {0, 0, 0},                        // never left nor expelled
      {0, 40 * 3600, 8 * 3600},         // expelled 40 h ago, 48 h to wait
      {30 * 3600, 50 * 3600, 0},        // both waits over
      {20 * 3600, 44 * 3600, 4 * 3600},  // equal deadlines in the future
  };
  for (const Case& c : cases) {
    // 0 stays 0 instead of becoming NOW, as a date of NOW would start a full wait.
    player->clanLeaveDate = c.leftAgo ? NOW - c.leftAgo : 0;
    player->clanExpelDate = c.expelledAgo ? NOW - c.expelledAgo : 0;
    EXPECT_EQ(System().CalculateRemainigTimeToJoin(), c.remaining) << c.leftAgo << " " << c.expelledAgo;
    // The profile's clan is "none" throughout, so the wait alone decides.
    EXPECT_EQ(System().CanJoin(), c.remaining == 0);
  }

  // The last case left no wait of 14 hours, so the dates are set again for the refusal that
  // follows.
  player->clanLeaveDate = NOW - 10 * 3600;
  player->clanExpelDate = 0;
  Answer a;
  EXPECT_FALSE(System().Join("CLAN_x", Into(a)));
  // Already done without stepping the engine: a local refusal answers inside Join.
  EXPECT_TRUE(a.done);
  EXPECT_EQ(a.error, EClanOperationError::ExitDelayNotExpired);
  // A Warning, because Join treats ExitDelayNotExpired as a rule refusal and reports those more
  // quietly.
  EXPECT_EQ(LastError(), "CLAN_JOIN_FAILED Warning Failed to join a clan with error ExitDelayNotExpired");
  EXPECT_EQ(server.RequestCount("Clan/JoinClan"), 0u);
}

TEST_F(Clans, LocalRulesRefuseWithoutACall) {
  // "none" is no clan: leaving, kicking and updating are refused.
  Answer leave, kick, update;
  EXPECT_FALSE(System().IsMember());
  EXPECT_FALSE(System().Leave("CLAN_x", IntoError(leave)));
  EXPECT_EQ(leave.error, EClanOperationError::NotInClan);
  // Leave has no quiet errors, so even a local refusal is reported as Error.
  EXPECT_EQ(LastError(), "CLAN_LEAVE_FAILED Error Failed to leave clan with error NotInClan");
  EXPECT_FALSE(System().KickPlayer("CLAN_x", "u2", IntoError(kick)));
  EXPECT_EQ(kick.error, EClanOperationError::NotInClan);
  EXPECT_FALSE(System().UpdateDescription("new", Into(update)));
  EXPECT_EQ(update.error, EClanOperationError::NotInClan);

  // Creation: resources, then level.
  struct Case {
    int32_t coins, level;
    EClanOperationError error;
  };
  // Each case breaks a single rule: 99 coins miss the cost by one with level to spare, and level 2
  // misses the minimum with the cost covered.
  for (const Case& c : {Case{99, 5, EClanOperationError::NotEnoughResources},
                        Case{100, 2, EClanOperationError::NotEnoughLevel}}) {
    Coins(c.coins);
    level = c.level;
    EXPECT_FALSE(System().CanCreate());
    Answer a;
    EXPECT_FALSE(System().Create("Wolves", "", {}, Into(a)));
    EXPECT_EQ(a.error, c.error);
    EXPECT_EQ(a.clan, nullptr);
  }
  // Create reports rule refusals as Debug, one of the differences from Join.
  EXPECT_EQ(LastError(), "CLAN_CREATION_FAILED Debug Failed to create clan with error NotEnoughLevel");
  // Counts requests of every kind, so it covers all the refusals above at once.
  EXPECT_EQ(server.Requests().size(), 0u);

  // Without a creation resource the cost passes whatever the amount.
  ASSERT_TRUE(platform::serial::PopulateText(
                  *staticData, R"({"config":{"config":{"id":"config","clan_creation_resource":"","clan_creation_min_level":3}}})")
                  .ok());
  Coins(0);
  // The loop above left the level at 2, which would refuse creation for another reason.
  level = 5;
  EXPECT_TRUE(System().CanCreate());
}

TEST_F(Clans, ACreatedClanIsRegisteredCachedAndAnsweredAgainWithoutACall) {
  auto clan = CreateOwnClan();
  ASSERT_NE(clan, nullptr);
  EXPECT_EQ(clan->Id(), "CLAN_u1_1750000000");
  EXPECT_EQ(clan->Name(), "Wolves");
  ASSERT_NE(clan->Leader(), nullptr);
  EXPECT_EQ(clan->Leader()->nick(), "Nick u1");
  EXPECT_EQ(player->clanId, "CLAN_u1_1750000000");
  // Depends on both parts of the reply: the clan id in the profile and the record that lists u1 as
  // a member.
  EXPECT_TRUE(System().IsMember());
  EXPECT_TRUE(System().IsLeader());
  EXPECT_TRUE(System().CanKickPlayers());
  EXPECT_EQ(LastDesign(), "CLAN_CREATION name=Wolves");
  // The cost is reported apart from the creation itself, once and with the configured amount.
  auto spent = Analytics().EventsOf<ResourceEvent>();
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0]->ResourceAmount, 100);
  EXPECT_EQ(spent[0]->ItemId, "Creation");
  const Json sent = server.Requests().back().parameters;
  EXPECT_EQ(sent["clanId"], "CLAN_u1_1750000000");
  EXPECT_EQ(sent["name"], "Wolves");

  // Within the cache's 60 s: no call. After: the server again.
  Answer again;
  EXPECT_TRUE(System().GetClan(clan->Id(), Into(again)));
  // No stepping is needed, as the cached answer arrives before GetClan returns.
  EXPECT_TRUE(again.done);
  EXPECT_EQ(again.clan, clan);
  EXPECT_EQ(server.RequestCount("Clan/GetClanInfo"), 0u);
  EXPECT_EQ(LastDesign(), "CLAN_GET_INFO clanId=CLAN_u1_1750000000");
  Wait(61);
  Answer late;
  System().GetClan(clan->Id(), Into(late));
  Settle(late);
  // The same entity as before: a second fetch re-associates the registered clan and makes no new
  // one.
  EXPECT_EQ(late.clan, clan);
  EXPECT_EQ(server.RequestCount("Clan/GetClanInfo"), 1u);

  // An unknown clan: the server's refusal as the clan error.
  Answer unknown;
  // The id is not registered, so there is nothing in the cache to answer from and the request goes
  // out.
  System().GetClan("CLAN_nobody", Into(unknown));
  Settle(unknown);
  EXPECT_EQ(unknown.error, EClanOperationError::NoClanFound);
  EXPECT_EQ(LastError(), "CLAN_GET_INFO_FAILED Error Failed to get info of a clan with error NoClanFound");
}

TEST_F(Clans, AClanListedByFindIsPartialSoGetClanAsksTheServer) {
  // Only "Bears" contains the search text; "Cats" is there to be left out.
  service.Put("CLAN_b", {{"id", "CLAN_b"}, {"name", "Bears"}, {"leaderId", "u9"}, {"membersCount", 1},
                         {"members", {{"u9", {{"id", "u9"}, {"nick", "Nine"}}}}}});
  service.Put("CLAN_c", {{"id", "CLAN_c"}, {"name", "Cats"}, {"leaderId", "u8"}, {"membersCount", 1}});
  Answer found;
  EXPECT_TRUE(System().Find("ear", IntoList(found)));
  Settle(found);
  ASSERT_EQ(found.clans.size(), 1u);
  EXPECT_EQ(found.clans[0]->Id(), "CLAN_b");
  EXPECT_EQ(found.clans[0]->Members().size(), 0u);  // the list carries no members
  EXPECT_EQ(LastDesign(), "CLAN_FIND name=ear");

  Answer info;
  System().GetClan("CLAN_b", Into(info));
  Settle(info);
  // One request, although the clan was listed a moment ago: a partial entry does not satisfy
  // GetClan.
  EXPECT_EQ(server.RequestCount("Clan/GetClanInfo"), 1u);
  // The full record reached the entity that Find had handed out, so the earlier list now sees the
  // member too.
  EXPECT_EQ(info.clan, found.clans[0]);
  EXPECT_EQ(info.clan->Members().size(), 1u);

  // A reply without a clan list: an empty answer, the cache untouched.
  Answer suggestions;
  EXPECT_TRUE(System().FindSuggestions(IntoList(suggestions)));
  Settle(suggestions);
  EXPECT_EQ(suggestions.error, EClanOperationError::None);
  EXPECT_TRUE(suggestions.clans.empty());
  EXPECT_EQ(server.Requests().back().parameters.count("clanId"), 0u);
}

TEST_F(Clans, JoiningAndLeavingAnnounceOnTheBusAndRefreshedRecordsReachTheRegisteredClans) {
  service.Put("CLAN_b", {{"id", "CLAN_b"}, {"name", "Bears"}, {"leaderId", "u9"}, {"membersCount", 1},
                         {"members", {{"u9", {{"id", "u9"}, {"nick", "Nine"}}}}}});
  std::vector<std::string> announced;
  struct Recorder {
    std::vector<std::string>* lines;
    void Joined(const ClanMemberJoinEvent& e) { lines->push_back("join " + e.ClanId); }
    void Left(const ClanMemberLeaveEvent& e) { lines->push_back("leave " + e.ClanId); }
  } recorder{&announced};
  Bus().SubscribeToGlobalBus<ClanMemberJoinEvent>(&recorder, &Recorder::Joined);
  Bus().SubscribeToGlobalBus<ClanMemberLeaveEvent>(&recorder, &Recorder::Left);

  Answer info;
  // Registers the clan before its record is swapped, so that the refresh has an existing entity to
  // re-associate.
  System().GetClan("CLAN_b", Into(info));
  Settle(info);
  auto bears = info.clan;
  EXPECT_EQ(bears->MembersCount(), 1);

  // The model is handed a new record for the clan (a host model may replace records): the
  // registered entity reads the new one after the next refresh.
  auto replaced = std::make_shared<ClanDynamicModel>(*dynamicData->GetClan("CLAN_b"));
  // Serves as a mark: since no reply sends a country code, finding "ES" later proves that the
  // entity reads this copy.
  replaced->countryCode = "ES";  // the replies leave it out
  dynamicData->clans().insert_or_assign("CLAN_b", replaced);

  Answer join;
  EXPECT_TRUE(System().Join("CLAN_b", Into(join)));
  Settle(join);
  EXPECT_EQ(join.error, EClanOperationError::None);
  EXPECT_EQ(join.clan, bears);
  // Together with the count of 2 below, this shows that the reply was written into the replacement
  // and that the entity followed it.
  EXPECT_EQ(bears->Data(), replaced);
  EXPECT_EQ(bears->CountryCode(), "ES");
  EXPECT_EQ(bears->MembersCount(), 2);
  EXPECT_EQ(player->clanId, "CLAN_b");
  EXPECT_TRUE(System().IsMember());
  EXPECT_FALSE(System().IsLeader());
  // The overload with ids takes the leader from the record, whoever the current player is.
  EXPECT_TRUE(System().IsLeader("u9", "CLAN_b"));
  EXPECT_EQ(LastDesign(), "CLAN_JOIN clanId=CLAN_b");

  // Not the leader: no kick, no update.
  Answer kick;
  // Refused before any call, because u1 is a member but u9 leads. KickPlayer reports missing
  // permission as a Warning.
  EXPECT_FALSE(System().KickPlayer("CLAN_b", "u9", IntoError(kick)));
  EXPECT_EQ(kick.error, EClanOperationError::NotEnoughPermissions);
  EXPECT_EQ(LastError(), "CLAN_KICK_PLAYER_FAILED Warning Failed to kick player from a clan with error NotEnoughPermissions");

  Answer leave;
  EXPECT_TRUE(System().Leave("CLAN_b", IntoError(leave)));
  Settle(leave);
  EXPECT_EQ(leave.error, EClanOperationError::None);
  EXPECT_EQ(player->clanId, "none");
  // The entity held since the first fetch shows the departure without being fetched again.
  EXPECT_EQ(bears->MembersCount(), 1);
  EXPECT_EQ(announced, (std::vector<std::string>{"join CLAN_b", "leave CLAN_b"}));
  // The reply dated the leaving at NOW, so the full 24 hours remain.
  EXPECT_EQ(System().CalculateRemainigTimeToJoin(), 24 * 3600);
}

TEST_F(Clans, TheLeaderKicksAndUpdatesAndTheServersRefusalsReachTheCallback) {
  auto clan = CreateOwnClan();
  ASSERT_NE(clan, nullptr);
  // A second member joins on the server's side.
  server.CloseSession(Settings().session());
  // The service knows the caller by session and the local rules know the player by profile, so the
  // two have to be switched together. This session is kept for the return to u1.
  const std::string mine = server.OpenSession("u1");
  Settings().SetSession(server.OpenSession("u2"));
  player->id_user = "u2";
  player->clanId = "none";
  Answer join;
  System().Join(clan->Id(), Into(join));
  Settle(join);
  EXPECT_EQ(clan->Members().size(), 2u);
  // Back to the leader, or LeadershipRefusal would stop the kick before it is sent.
  player->id_user = "u1";
  player->clanId = clan->Id();
  Settings().SetSession(mine);

  Answer kick;
  EXPECT_TRUE(System().KickPlayer(clan->Id(), "u2", IntoError(kick)));
  Settle(kick);
  EXPECT_EQ(kick.error, EClanOperationError::None);
  EXPECT_EQ(server.Requests().back().parameters["memberId"], "u2");
  // Read from the entity obtained at creation, which follows each reply.
  EXPECT_EQ(clan->Members().size(), 1u);
  EXPECT_EQ(LastDesign(), "CLAN_KICK_PLAYER clanId=" + clan->Id() + " userId=u2");

  // The description goes only when not empty, the visuals only when given.
  Answer update;
  EXPECT_TRUE(System().UpdateDescription("Howl", Into(update)));
  Settle(update);
  EXPECT_EQ(update.clan, clan);
  EXPECT_EQ(clan->Description(), "Howl");
  EXPECT_EQ(server.Requests().back().parameters.count("visuals"), 0u);
  Answer visuals;
  EXPECT_TRUE(System().UpdateVisuals({{"flag", "blue"}}, Into(visuals)));
  Settle(visuals);
  EXPECT_EQ(server.Requests().back().parameters.count("description"), 0u);
  EXPECT_EQ(server.Requests().back().parameters.count("visuals"), 1u);
  // The text from the earlier update is still there, so sending visuals alone did not overwrite
  // it.
  EXPECT_EQ(clan->Description(), "Howl");

  // The server's refusal: its code as the clan error, with the failure's analytics.
  server.AddFault("Clan/GetClanInfo", testing::Fault::Refuse(ErrorCodes::ClanJoinMemberLimitReached));
  // Takes the clock past the cache's lifetime. Otherwise GetClan would answer from the cache and
  // never meet the fault.
  Wait(61);
  Answer refused;
  System().GetClan(clan->Id(), Into(refused));
  Settle(refused);
  EXPECT_EQ(refused.error, EClanOperationError::MemberLimitReached);
  // A failed call hands over no clan, even though one is still registered under this id.
  EXPECT_EQ(refused.clan, nullptr);
  server.AddFault("Clan/FindClan", testing::Fault::Html());
  Answer broken;
  System().Find("W", IntoList(broken));
  Settle(broken);
  // A position of 0 means the line starts with this text. The error's name after it is left open,
  // since the test does not settle which code a reply in HTML gives.
  EXPECT_EQ(LastError().rfind("CLAN_FIND_FAILED Error Failed to find clan with error ", 0), 0u);
}

TEST_F(Clans, ErrorTextsAreTheServersNames) {
  EXPECT_EQ(ClanSystem::FromErrorToString(EClanOperationError::ServerUnknownError), "SERVER_UNKOWN_ERROR");
  EXPECT_EQ(ClanSystem::FromErrorToString(EClanOperationError::ExitDelayNotExpired), "EXIT_DELAY_NOT_EXPIRED");
  // 42 belongs to no enumerator, so it takes the fallback text.
  EXPECT_EQ(ClanSystem::FromErrorToString(static_cast<EClanOperationError>(42)), "UNKNOWN_ERROR");
}

}  // namespace
}  // namespace framework
