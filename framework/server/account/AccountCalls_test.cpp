// The account and attribution calls as the reference server receives them: command, keys,
// JSON types, and whether the session is the one current at creation or at send.
#include "framework/server/account/AccountCalls.h"

#include <gtest/gtest.h>

#include "framework/server/account/AttributionCalls.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

using platform::serial::Json;

class CatalogueCalls : public testing::ServerFixture {};

// Each row's call is made under one session and sent under another, so the session that reaches
// the server tells when the call read it. The rows list the keys that must be present with their
// JSON types; values are not compared, and a further parameter would not fail the test.
TEST_F(CatalogueCalls, EachCallSendsItsCommandKeysAndSession) {
  // Creation belongs to the calls declared with eSession::Hook or eSession::Constructor, Send to
  // those with eSession::Send.
  enum class At { Creation, Send };
  struct Row {
    // Written without a leading slash even where COMMAND has one: "/User/SetCampaign" is expected
    // as "User/SetCampaign".
    const char* command;  // as the server routes it
    // A function rather than a finished call, because the call must be created inside the loop,
    // after the first session is set.
    std::function<std::shared_ptr<CallBase>()> make;
    std::vector<std::pair<const char*, Json::value_t>> keys;
    At session;
  };
  using T = Json::value_t;
  const std::vector<Row> rows = {
      {"User/UpdateNick",
       [this] {
         auto c = Create<CallUpdateNick>();
         c->nick("Viper");
         return c;
       },
       {{"nick", T::string}},
       At::Creation},
      {"User/ChangeAvatar",
       [this] {
         auto c = Create<CallChangeAvatar>();
         c->Avatar("avatar_3");
         return c;
       },
       {{"avatar", T::string}},
       At::Creation},
      {"User/ConvertResource",
       [this] {
         auto c = Create<CallUserConvertResource>();
         c->resource("coins");
         c->amount(25);
         return c;
       },
       {{"resource", T::string}, {"amount", T::number_integer}},
       At::Send},
      {"User/FillWarehouse",
       [this] {
         auto c = Create<CallUserFillWarehouse>();
         c->resource("lives");
         // A fraction, so the value cannot be mistaken for a whole number when its type is read
         // back.
         c->percentage(0.5f);
         return c;
       },
       {{"resource", T::string}, {"percentage", T::number_float}},
       At::Send},
      {"User/CheckLink",
       [this] {
         auto c = Create<CallCheckLink>();
         c->id("platform-7");
         return c;
       },
       {{"id", T::string}},
       At::Creation},
      {"User/UpdateLink",
       [this] {
         auto c = Create<CallUpdateLink>();
         // Four of the call's setters are used here, so this row says nothing about idUser,
         // realName, email or extra.
         c->id("platform-7");
         c->socialNetwork("GooglePlay");
         c->forceOverride(true);
         c->authCode("code-1");
         return c;
       },
       {{"id", T::string}, {"socialNetwork", T::string}, {"forceOverride", T::boolean}, {"authCode", T::string}},
       At::Creation},
      {"User/UpdateToken",
       [this] {
         // The row also expects "id_user" and "platform", which no setter here adds: they come
         // from OnCreated.
         auto c = Create<CallUserUpdateToken>();
         c->token("push-token");
         c->language("es");
         return c;
       },
       {{"id_user", T::string}, {"platform", T::string}, {"token", T::string}, {"language", T::string}},
       At::Creation},
      {"User/ResolveAttribution",
       [this] {
         auto c = Create<CallResolveAttribution>();
         c->AppsFlyerId("af-1");
         c->ResolveTestAB(1);
         return c;
       },
       {{"appsflyer_id", T::string}, {"resolve_test_ab", T::number_integer}},
       At::Creation},
      {"User/SetCampaign",
       [this] {
         auto c = Create<CallSetCampaign>();
         c->Campaign("spring");
         return c;
       },
       {{"campaign", T::string}},
       At::Send},
      {"ABTests/AssignClientSide",
       [this] {
         auto c = Create<CallAssignClientSideABTest>();
         c->ABTest("shop_layout");
         c->Campaign("spring");
         return c;
       },
       {{"abTest", T::string}, {"campaign", T::string}},
       At::Send},
      {"ABTests/ForceABTest",
       [this] {
         auto c = Create<CallForceABTest>();
         c->ABTest("shop_layout");
         c->Variant("B");
         return c;
       },
       {{"abTest", T::string}, {"variant", T::string}},
       At::Send},
  };
  Game();
  Build();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    // Drops the requests of the row before, so that the count of one and index 0 below refer to
    // this call alone.
    server.ClearRequests();
    Settings().SetSession("session-at-creation");
    std::shared_ptr<CallBase> call = row.make();
    ASSERT_TRUE(call);
    // Changed after the parameters are set but before Call, the one moment that separates the two
    // kinds of session.
    Settings().SetSession("session-at-send");
    // No callbacks are needed, as the result is read from what the server received.
    call->Call(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([&] { return call->HasEnded(); }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, row.command);
    const Json& sent = requests[0].parameters;
    for (const auto& [key, type] : row.keys) {
      ASSERT_TRUE(sent.contains(key)) << key << " in " << sent.dump();
      // Whole numbers read back signed or unsigned; either is a whole number.
      const T got = sent[key].type() == T::number_unsigned ? T::number_integer : sent[key].type();
      EXPECT_EQ(got, type) << key << " in " << sent.dump();
    }
    EXPECT_EQ(requests[0].session, row.session == At::Creation ? "session-at-creation" : "session-at-send");
  }
}

// CallSetCampaign serves as the control: it takes its session at send too, but does not override
// ShouldSendBiGameEvents. Its request must carry the queued event, which shows that the event is
// missing from the forced call because of the override and not because nothing was queued.
TEST_F(CatalogueCalls, ForcingATestGroupCarriesNoQueuedTelemetry) {
  Game();
  Build();
  for (bool force : {false, true}) {
    SCOPED_TRACE(force ? "ForceABTest" : "SetCampaign");
    server.ClearRequests();
    // Queued afresh in each pass, since the first pass sends its event away.
    Telemetry().EnqueueEvent(BiGameEventModel{});
    std::shared_ptr<CallBase> call;
    // An if rather than a conditional expression, because the two calls have unrelated pointer
    // types that meet only in CallBase.
    if (force) call = Create<CallForceABTest>();
    else call = Create<CallSetCampaign>();
    call->Call(nullptr, nullptr);
    // Waits for the telemetry too, so that the second pass does not begin while the first is still
    // sending.
    ASSERT_TRUE(StepUntil([&] { return call->HasEnded() && !Telemetry().SendingEvents(); }));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].parameters.contains("analytics_events"), !force);
  }
}

}  // namespace
}  // namespace framework
