// Every meta-game call of the catalogue against the reference server, driven by the one
// table both read (assets/ServerData/Catalogue.json): the request as recorded (command,
// keys in order, JSON types, the session of creation or of sending across a login in
// between) and the reply filled into the call object and the live models.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/meta/chests/ChestCalls.h"
#include "framework/meta/friends/CallAccept.h"
#include "framework/meta/friends/CallCancel.h"
#include "framework/meta/friends/CallInvite.h"
#include "framework/meta/friends/CallRefresh.h"
#include "framework/meta/friends/CallRemove.h"
#include "framework/meta/friends/CallSendGift.h"
#include "framework/server/catalogue/ChatCalls.h"
#include "framework/server/catalogue/InBoxCalls.h"
#include "framework/server/catalogue/QuestCalls.h"
#include "framework/server/consent/CallAdvertisingTrackingRequest.h"
#include "framework/server/goals/ProgressGoalCalls.h"
#include "framework/server/meta/CallBoost.h"
#include "framework/server/meta/CallCancelLevelUp.h"
#include "framework/server/meta/CallCharacterEvolve.h"
#include "framework/server/meta/CallCollect.h"
#include "framework/server/meta/CallCraftItem.h"
#include "framework/server/meta/CallCreate.h"
#include "framework/server/meta/CallCreateInstantly.h"
#include "framework/server/meta/CallCreateMainBuilding.h"
#include "framework/server/meta/CallFinishLevelUp.h"
#include "framework/server/meta/CallFinishLevelUpInstantly.h"
#include "framework/server/meta/CallImproveItem.h"
#include "framework/server/meta/CallLevelUp.h"
#include "framework/server/meta/CallLevelUpInstantly.h"
#include "framework/server/meta/CallMove.h"
#include "framework/server/meta/CallProduce.h"
#include "framework/server/meta/CallRemove.h"
#include "framework/server/meta/CallSwap.h"
#include "framework/server/ranking/RankingController.h"
#include "framework/server/testing/CatalogueServer.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

using platform::serial::Json;
using testing::CatalogueRow;

// A made call and its own members as JSON, read after the reply.
struct Made {
  // Null when the class name has no maker or nothing could create the call; the table test asserts
  // on it before use.
  std::shared_ptr<CallBase> call;
  // A function rather than a ready value, because the members have to be read after the reply has
  // filled them.
  std::function<Json()> written;
};

// Keeps the concrete class for serialising: once the call is held as CallBase, its own type is no
// longer known, so the lambda remembers it through C.
template <class C>
Made Wrap(std::shared_ptr<C> call) {
  // The lambda borrows the pointer without owning it, so written may be run just while the call is
  // alive; Made keeps both together.
  C* raw = call.get();
  return {call, [raw] { return raw ? platform::serial::Write(*raw) : Json(); }};
}

// Whether every member of `expected` is in `actual` with the same value, recursively.
::testing::AssertionResult Holds(const Json& expected, const Json& actual, const std::string& path = "") {
  // Objects are compared one way: members found just in the actual value are ignored, so the table
  // may list a part of a model. The path grows with the recursion, so a wrong second element of a
  // list "a" is reported as ".a[1]".
  if (expected.is_object()) {
    if (!actual.is_object()) return ::testing::AssertionFailure() << path << " is not an object: " << actual.dump();
    for (const auto& [key, value] : expected.items()) {
      const Json* got = platform::serial::FindMember(actual, key);
      if (!got) return ::testing::AssertionFailure() << path << "." << key << " is missing in " << actual.dump();
      // Stops at the first mismatch and hands up the deepest message, which already carries the
      // full path.
      if (auto r = Holds(value, *got, path + "." + key); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (expected.is_array()) {
    // Arrays are stricter than objects: the lengths must agree and elements are paired by index,
    // so an extra or reordered element fails. Objects inside the elements are still compared one
    // way.
    if (!actual.is_array() || actual.size() != expected.size())
      return ::testing::AssertionFailure() << path << ": " << actual.dump() << " for " << expected.dump();
    for (size_t i = 0; i < expected.size(); ++i)
      if (auto r = Holds(expected[i], actual[i], path + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  // Compared by value across number types, so 2 in the table matches a member written as 2.0. The
  // check of exact JSON types is made separately, through JsonType, on the request.
  if (expected.is_number() && actual.is_number() && expected.get<double>() == actual.get<double>())
    return ::testing::AssertionSuccess();
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << ": " << actual.dump() << " for " << expected.dump();
}

// Names types in the table's words. The library's own type_name says "number" for integers and
// floats alike, which would hide the difference the table is checking.
std::string JsonType(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return "string";
    // Signed and unsigned are one type here: a parser may store 2 as unsigned while code that
    // writes an int32_t stores it as signed.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer";
    case Json::value_t::number_float: return "float";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::array: return "array";
    default: return value.type_name();
  }
}

// Binds the same model objects the test holds, so what a reply changes through the container can
// be read directly from profile and dynamicData.
class Catalogue : public testing::ServerFixture {
 protected:
  Catalogue() {
    // The lambda is just stored here and reads the members when it is run, so the fixture has to
    // outlive that run.
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<UserModel>().FromInstance(profile);
      c.Bind<IGameDynamicModel>().FromInstance(dynamicData);
      c.Bind<RankingSettings>().FromInstance(std::make_shared<RankingSettings>());
      // Bound under its own type as well as its interfaces, because the table test resolves the
      // concrete controller to read the rankings.
      c.BindInterfacesAndSelfTo<RankingController<RankingModel>>().AsSingle().NonLazy();
      // The creators subsystem 8's installers register, and those nobody registers.
      c.Bind<CallCreate::Factory>().AsSingle().NonLazy();
      c.Bind<CallCreateInstantly::Factory>().AsSingle().NonLazy();
      c.Bind<CallCreateMainBuilding::Factory>().AsSingle().NonLazy();
      c.Bind<CallLevelUp::Factory>().AsSingle().NonLazy();
      c.Bind<CallLevelUpInstantly::Factory>().AsSingle().NonLazy();
      c.Bind<CallCancelLevelUp::Factory>().AsSingle().NonLazy();
      c.Bind<CallFinishLevelUp::Factory>().AsSingle().NonLazy();
      c.Bind<CallFinishLevelUpInstantly::Factory>().AsSingle().NonLazy();
      c.Bind<CallProduce::Factory>().AsSingle().NonLazy();
      c.Bind<CallCollect::Factory>().AsSingle().NonLazy();
      c.Bind<CallBoost::Factory>().AsSingle().NonLazy();
      c.Bind<CallCharacterEvolve::Factory>().AsSingle().NonLazy();
      c.Bind<CallStartOpen::Factory>().AsSingle().NonLazy();
      c.Bind<CallOpenInstantly::Factory>().AsSingle().NonLazy();
      c.Bind<CallFinishOpen::Factory>().AsSingle().NonLazy();
      c.Bind<CallFinishOpenFree::Factory>().AsSingle().NonLazy();
      c.Bind<CallFinishOpenInstantly::Factory>().AsSingle().NonLazy();
      c.Bind<CallSpinLaunch::Factory>().AsSingle().NonLazy();
      c.Bind<CallMove::Factory>().AsSingle().NonLazy();
      c.Bind<CallSwap::Factory>().AsSingle().NonLazy();
      // Two classes are called CallRemove, one for inventories and one for friends. The namespace
      // tells them apart here, in the makers' keys and in the table.
      c.Bind<Calls::CallRemove::Factory>().AsSingle().NonLazy();
      c.Bind<CallCraftItem::Factory>().AsSingle().NonLazy();
      c.Bind<CallImproveItem::Factory>().AsSingle().NonLazy();
      c.Bind<CallInvite::Factory>().AsSingle().NonLazy();
      c.Bind<CallAccept::Factory>().AsSingle().NonLazy();
      c.Bind<CallCancel::Factory>().AsSingle().NonLazy();
      c.Bind<Friends::CallRefresh::Factory>().AsSingle().NonLazy();
      c.Bind<Friends::CallRemove::Factory>().AsSingle().NonLazy();
      c.Bind<CallSendGift::Factory>().AsSingle().NonLazy();
      c.Bind<CallAdvertisingTrackingRequest::Factory>().AsSingle().NonLazy();
    };
  }

  // Each class made with its setters called in the table's order.
  Made Make(const std::string& className) {
    // The pointer argument is a tag that picks C and is never read, which is why the makers pass a
    // null pointer cast to the class. Returns the bare call, not a Made, so that more setters can
    // follow.
    auto building = [this]<class C>(C*) {
      auto c = Create<C>();
      // The order of setters matters throughout these helpers: the table test checks that the keys
      // arrive in the order the table lists them.
      c->Time(1700000000);
      c->Id("b-1");
      return c;
    };
    // Adds the static id after the setters of building, so that it comes third, behind the time
    // and the id.
    auto created = [&]<class C>(C* tag) {
      auto c = building(tag);
      c->StaticId("house");
      return Wrap(c);
    };
    auto chest = [this]<class C>(C*) {
      auto c = Create<C>();
      c->Time(1700000000);
      c->Id("chest-1");
      return Wrap(c);
    };
    // Accepting and cancelling take the same two values, so they share this helper.
    auto friendly = [this]<class C>(C*) {
      auto c = Create<C>();
      c->MessageId("m-1");
      c->FullNick("Bo#2");
      return Wrap(c);
    };
    // For calls without setters. The result goes straight to Wrap, which accepts null, so a
    // missing creator shows up as a null call in the test's own assertion.
    auto plain = [this]<class C>(C*) { return Wrap(Create<C>()); };
    // The two goal calls differ in the name of their first setter, so the caller passes that step
    // in; it runs first to keep its key ahead of the shared ones.
    auto goal = [this]<class C>(C*, auto setId) {
      auto c = Create<C>();
      setId(*c);
      c->ExtraData("{}");
      c->PlayerTag1("default");
      c->PlayerTag2("t2");
      c->PlayerTag3("t3");
      c->PlayerTag4("t4");
      return Wrap(c);
    };
    // The keys must equal the table's class names, and there is one entry for each of the 42 rows
    // the test expects. The lambdas refer to the local helpers above, so they must not be kept
    // beyond this call.
    const std::map<std::string, std::function<Made()>> makers = {
        {"CallCreate", [&] { return created(static_cast<CallCreate*>(nullptr)); }},
        {"CallCreateInstantly", [&] { return created(static_cast<CallCreateInstantly*>(nullptr)); }},
        {"CallCreateMainBuilding", [&] { return Wrap(building(static_cast<CallCreateMainBuilding*>(nullptr))); }},
        {"CallLevelUp", [&] { return Wrap(building(static_cast<CallLevelUp*>(nullptr))); }},
        {"CallLevelUpInstantly", [&] { return Wrap(building(static_cast<CallLevelUpInstantly*>(nullptr))); }},
        {"CallCancelLevelUp", [&] { return Wrap(building(static_cast<CallCancelLevelUp*>(nullptr))); }},
        {"CallFinishLevelUp", [&] { return Wrap(building(static_cast<CallFinishLevelUp*>(nullptr))); }},
        {"CallFinishLevelUpInstantly", [&] { return Wrap(building(static_cast<CallFinishLevelUpInstantly*>(nullptr))); }},
        {"CallProduce", [&] { return Wrap(building(static_cast<CallProduce*>(nullptr))); }},
        {"CallCollect", [&] { return Wrap(building(static_cast<CallCollect*>(nullptr))); }},
        {"CallBoost", [&] { return Wrap(building(static_cast<CallBoost*>(nullptr))); }},
        {"CallCharacterEvolve",
         [&] {
           auto c = Create<CallCharacterEvolve>();
           c->Time(1700000000);
           c->Id("hero-1");
           return Wrap(c);
         }},
        {"CallAddMessage",
         [&] {
           auto c = Create<CallAddMessage>();
           c->channel("global");
           c->message("hi");
           return Wrap(c);
         }},
        {"CallGetHistory",
         [&] {
           auto c = Create<CallGetHistory>();
           c->channel("global");
           return Wrap(c);
         }},
        {"CallStartOpen", [&] { return chest(static_cast<CallStartOpen*>(nullptr)); }},
        {"CallOpenInstantly", [&] { return chest(static_cast<CallOpenInstantly*>(nullptr)); }},
        {"CallFinishOpen", [&] { return chest(static_cast<CallFinishOpen*>(nullptr)); }},
        {"CallFinishOpenFree", [&] { return chest(static_cast<CallFinishOpenFree*>(nullptr)); }},
        {"CallFinishOpenInstantly", [&] { return chest(static_cast<CallFinishOpenInstantly*>(nullptr)); }},
        {"CallSpinLaunch",
         [&] {
           auto c = Create<CallSpinLaunch>();
           c->spin("wheel");
           c->variant(2);
           return Wrap(c);
         }},
        {"CallInBoxRefresh", [&] { return plain(static_cast<CallInBoxRefresh*>(nullptr)); }},
        {"CallInBoxClaim",
         [&] {
           auto c = Create<CallInBoxClaim>();
           c->MessageId("m-1");
           return Wrap(c);
         }},
        {"CallInBoxDelete",
         [&] {
           auto c = Create<CallInBoxDelete>();
           c->MessageId("m-1");
           return Wrap(c);
         }},
        {"CallMove",
         [&] {
           auto c = Create<CallMove>();
           c->SourceInventoryId("bag-1");
           c->Time(1700000000);
           // Slot 0 is a valid position and not an absent one, so the key has to be sent like that
           // of any other slot.
           c->SoruceSlotID(0);
           c->TargetInventoryId("bag-2");
           c->TargetSlotID(3);
           return Wrap(c);
         }},
        {"CallSwap",
         [&] {
           // Both slots lie in one inventory, so unlike CallMove there is no target inventory to
           // set.
           auto c = Create<CallSwap>();
           c->SourceInventoryId("bag-1");
           c->Time(1700000000);
           c->SoruceSlotID(0);
           c->TargetSlotID(1);
           return Wrap(c);
         }},
        {"Calls::CallRemove",
         [&] {
           auto c = Create<Calls::CallRemove>();
           c->SourceInventoryId("bag-1");
           c->Time(1700000000);
           // Given as a number here but sent as the text "2"; CallCraftItem takes the same 2 and
           // sends a number. A separate test below holds the two apart.
           c->Quantity(2);
           c->ItemId("item-1");
           return Wrap(c);
         }},
        {"CallCraftItem",
         [&] {
           auto c = Create<CallCraftItem>();
           c->Time(1700000000);
           c->DynamicItemId("item-9");
           c->StaticItemId("sword");
           c->Quantity(2);
           c->TargetInventory("bag-1");
           return Wrap(c);
         }},
        {"CallImproveItem",
         [&] {
           auto c = Create<CallImproveItem>();
           c->Time(1700000000);
           c->DynamicItemId("item-1");
           return Wrap(c);
         }},
        {"CallQuestsRefresh", [&] { return plain(static_cast<CallQuestsRefresh*>(nullptr)); }},
        {"CallQuestsClaim",
         [&] {
           auto c = Create<CallQuestsClaim>();
           c->QuestGroup("daily");
           c->QuestId("q-1");
           c->variant("A");
           return Wrap(c);
         }},
        {"CallInvite",
         [&] {
           auto c = Create<CallInvite>();
           c->FullNick("Bo#2");
           return Wrap(c);
         }},
        {"CallAccept", [&] { return friendly(static_cast<CallAccept*>(nullptr)); }},
        {"CallCancel", [&] { return friendly(static_cast<CallCancel*>(nullptr)); }},
        {"Friends::CallRefresh", [&] { return plain(static_cast<Friends::CallRefresh*>(nullptr)); }},
        {"Friends::CallRemove",
         [&] {
           auto c = Create<Friends::CallRemove>();
           c->FriendsNicks({"Bo#2", "Cy#3"});
           return Wrap(c);
         }},
        {"CallSendGift",
         [&] {
           auto c = Create<CallSendGift>();
           c->FullNick("Bo#2");
           return Wrap(c);
         }},
        {"CallProgressGoalReached",
         [&] { return goal(static_cast<CallProgressGoalReached*>(nullptr), [](auto& c) { c.Goal("CORE_GOAL"); }); }},
        {"CallEventGoalCompleted",
         [&] { return goal(static_cast<CallEventGoalCompleted*>(nullptr), [](auto& c) { c.Event("EVENT_1"); }); }},
        {"CallAdViewed",
         [&] {
           auto c = Create<CallAdViewed>();
           // A value with a fraction that binary floating point holds exactly, so it is neither
           // rounded nor mistaken for an integer.
           c->Revenue(0.25);
           c->ExtraInfo("");
           return Wrap(c);
         }},
        {"CallNoAdsConverted", [&] { return plain(static_cast<CallNoAdsConverted*>(nullptr)); }},
        {"CallRefreshRanking", [&] { return plain(static_cast<CallRefreshRanking*>(nullptr)); }},
        {"CallAdvertisingTrackingRequest", [&] { return plain(static_cast<CallAdvertisingTrackingRequest*>(nullptr)); }},
    };
    auto it = makers.find(className);
    // An unknown class gives an empty Made, whose null call the caller must check before using it.
    if (it == makers.end()) return {};
    return it->second();
  }

  struct GachaListener {
    // Points at the same list the callbacks write to, so the order of the event and the success
    // callback can be compared. The list must outlive the listener.
    std::vector<std::string>* timeline;
    void On(const EventGachaCallSuccessful& e) { timeline->push_back("gacha " + std::to_string(e.prizes.size())); }
  };

  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();
  std::shared_ptr<GameDynamicModel> dynamicData = std::make_shared<GameDynamicModel>();
  // Built on the base fixture's server, which exists before the members of this class are
  // initialised.
  testing::CatalogueServer catalogue{server};
};

TEST_F(Catalogue, EveryCommandSendsWhatTheTableSaysAndFillsItsReplyInPlace) {
  std::vector<std::string> timeline;
  GachaListener listener{&timeline};
  // Declared after the list and the listener, so it is destroyed before them and does not outlast
  // what it points to.
  const platform::Connection gacha = Bus().ConnectToGlobalBus<EventGachaCallSuccessful>(&listener, &GachaListener::On);
  std::vector<int32_t> heardCounts;
  // Holds the original record, both to compare its identity after a reply and because the
  // subscription below hangs on this very object.
  const auto friendsRecord = dynamicData->friends;
  platform::Connection counts =
      friendsRecord->friendsCount.Subscribe([&](const int32_t& n) { heardCounts.push_back(n); });
  auto& rankings = *Container().Resolve<RankingController<RankingModel>>();

  // Keeps the loop from passing on an empty or shortened table. A new row needs this count raised
  // and a maker added.
  ASSERT_EQ(catalogue.Rows().size(), 42u);
  for (const CatalogueRow& row : catalogue.Rows()) {
    SCOPED_TRACE(row.className);
    server.ClearRequests();
    // The list is shared by all rows, so it is emptied before each comparison.
    timeline.clear();
    // A login between creation and sending: the server knows both sessions.
    const std::string atCreation = server.OpenSession();
    const std::string atSend = server.OpenSession();
    // The call is made under the first session and sent under the second. A call that stores its
    // session when made sends atCreation, one that reads it when sent sends atSend, and the row
    // says which is expected.
    Settings().SetSession(atCreation);
    Made made = Make(row.className);
    ASSERT_TRUE(made.call) << "no maker or no creator";
    Settings().SetSession(atSend);
    made.call->Call([&](CallBase&) { timeline.push_back("ok"); }, [&](CallBase&) { timeline.push_back("fail"); });
    // The checks below read the request and the filled members, which are complete just once the
    // call has ended.
    ASSERT_TRUE(StepUntil([&] { return made.call->HasEnded(); }));

    const auto requests = server.Requests();
    // Exactly one request: a repeated or additional one would fail here, and the lookups below
    // rely on the first element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, row.Route());
    const Json& sent = requests[0].parameters;
    if (row.session == "none") EXPECT_FALSE(sent.contains("session"));
    else EXPECT_EQ(requests[0].session, row.SessionAtCreation() ? atCreation : atSend);
    // The setters' keys in their order, each of its JSON type.
    std::vector<std::string> sentKeys;
    for (const auto& [key, value] : sent.items()) sentKeys.push_back(key);
    // Position of the last key found. If time, id is listed and session, time, id was sent, the
    // positions are 1 and 2, which passes; id before time would give 2 and then 1 and fail. Keys
    // the table does not list may stand in between.
    size_t next = 0;
    for (const testing::CatalogueParameter& p : row.parameters) {
      SCOPED_TRACE(p.key);
      const auto at = std::find(sentKeys.begin(), sentKeys.end(), p.key);
      // Must stop the test here: the position and the read by key below are meaningful just for a
      // key that was sent.
      ASSERT_NE(at, sentKeys.end()) << sent.dump();
      EXPECT_GE(static_cast<size_t>(at - sentKeys.begin()), next) << "out of order in " << sent.dump();
      next = static_cast<size_t>(at - sentKeys.begin());
      EXPECT_EQ(JsonType(sent[p.key]), p.type) << sent.dump();
    }

    EXPECT_EQ(made.call->result, CallBase::RESULT_OK);
    // A gacha row must post its event before the success callback runs. A reply with three prizes
    // gives "gacha 3", "ok", and one without a prizes member counts as an empty list and gives
    // "gacha 0", "ok".
    const std::vector<std::string> expectedTimeline =
        row.ok == "gacha" ? std::vector<std::string>{"gacha " + std::to_string(row.reply.value("prizes", Json::array()).size()), "ok"}
                          : std::vector<std::string>{"ok"};
    EXPECT_EQ(timeline, expectedTimeline);

    // Taken after the call has ended, so it shows the call's own members as the reply left them.
    const Json own = made.written();
    for (const auto& [member, value] : row.reply.items()) {
      SCOPED_TRACE(member);
      // Both names are compared with the one user profile, since the replies use either for it.
      if (member == "player" || member == "model") {
        EXPECT_TRUE(Holds(value, platform::serial::Write(*profile)));
      } else if (member == "dynamicData") {
        EXPECT_TRUE(Holds(value, platform::serial::Write(*dynamicData)));
        // The reply has to be written into the existing record. A new object with equal values
        // would pass the comparison above but leave subscribers attached to the old one.
        EXPECT_EQ(dynamicData->friends, friendsRecord);
        EXPECT_EQ(heardCounts.back(), value["friends"]["friendsCount"].get<int32_t>());
      } else if (member == "rankingData") {
        // Unlike the other branches, the expected values are written out here, so they have to
        // change together with the table's ranking reply.
        const IRankingModel* weekly = rankings.GetRanking("weekly");
        ASSERT_NE(weekly, nullptr);
        ASSERT_EQ(weekly->GetRankingCount(), 2);
        EXPECT_EQ(weekly->GetRankingItem(0)->score, 1234.5);
        EXPECT_EQ(weekly->GetRankingItem(1)->nick, "Bo#2");
        EXPECT_EQ(weekly->position(), 2);
      } else {
        // Wraps the member in an object of its own, so a failure names it in the path and the
        // call's other members are ignored.
        EXPECT_TRUE(Holds(Json{{member, value}}, own));
      }
    }
  }
}

TEST_F(Catalogue, GachaCallsPostTheirEventAlsoWithoutPrizes) {
  std::vector<std::string> timeline;
  GachaListener listener{&timeline};
  const platform::Connection gacha = Bus().ConnectToGlobalBus<EventGachaCallSuccessful>(&listener, &GachaListener::On);
  Settings().SetSession(server.OpenSession());
  // One chest call and one spin, so both kinds that post the event are tried.
  for (const char* name : {"CallFinishOpen", "CallSpinLaunch"}) {
    SCOPED_TRACE(name);
    const CatalogueRow* row = catalogue.Find(name);
    ASSERT_NE(row, nullptr);
    // Answers this route with a bare success, so the reply brings no prizes for the call to count.
    server.AddCommand(
        row->Route(), [](const testing::ServerRequest&, testing::ReferenceServer&) { return testing::ServerReply::Ok(); },
        true);
    timeline.clear();
    Made made = Make(name);
    // No failure callback is needed: a failed call would leave out "ok" and the comparison below
    // would notice.
    made.call->Call([&](CallBase&) { timeline.push_back("ok"); }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return made.call->HasEnded(); }));
    EXPECT_EQ(timeline, (std::vector<std::string>{"gacha 0", "ok"}));
  }
}

TEST_F(Catalogue, QuantityIsTextForTheInventoryAndANumberForCrafting) {
  Settings().SetSession(server.OpenSession());
  for (const char* name : {"Calls::CallRemove", "CallCraftItem"}) {
    SCOPED_TRACE(name);
    // Makes the first recorded request the one of the current call and not that of the previous
    // name.
    server.ClearRequests();
    Made made = Make(name);
    made.call->Call(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([&] { return made.call->HasEnded(); }));
    const Json quantity = server.Requests().at(0).parameters["quantity"];
    // Both calls were given the number 2. The comparison tells types apart: Json("2") is text and
    // does not equal Json(2).
    EXPECT_EQ(quantity, std::string(name) == "CallCraftItem" ? Json(2) : Json("2"));
  }
}

TEST_F(Catalogue, FriendsNicksGoAsAPlainArray) {
  Settings().SetSession(server.OpenSession());
  Made made = Make("Friends::CallRemove");
  made.call->Call(nullptr, nullptr);
  ASSERT_TRUE(StepUntil([&] { return made.call->HasEnded(); }));
  // Compared as parsed JSON, so the nicks must arrive as an array of strings in the given order;
  // one string holding the same characters would fail.
  EXPECT_EQ(server.Requests().at(0).parameters["nicks"], Json::parse(R"(["Bo#2", "Cy#3"])"));
}

}  // namespace
}  // namespace framework
