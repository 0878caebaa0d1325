// The call object: common and telemetry parameters, result handling, the session-bound
// variant. Sent through the engine to a scripted transport.
#include "framework/server/engine/CallBase.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "framework/server/ErrorCodes.h"
#include "framework/server/engine/CallEcho.h"
#include "framework/server/testing/ServerFixture.h"
#include "framework/services/telemetry/IBiGameEventModelProvider.h"

namespace framework {
namespace {

using platform::serial::Json;

// Fixed answers for the telemetry context. The tests below look for these same values in the sent
// parameters, as with ads viewed 4 and variant 2.
class Context : public IBiGameEventModelProvider {
 public:
  std::string GetCurrentGoal() override { return "PROGRESS_1"; }
  std::vector<std::string> GetCurrentSubGoals() override { return {"A", "B"}; }
  bool GetNoAds() override { return true; }
  int32_t GetAdsViewed() override { return 4; }
  std::vector<std::string> GetPlayerTags() override { return {}; }
  int32_t GetVariant() override { return 2; }
  std::map<std::string, double> GetCurrentResources() override { return {{"coins", 10.5}}; }
  BiGameEventModel CreateEventModelBase() override { return {}; }
  bool ShouldStoreUniqueEvent(const std::string&) override { return false; }
};

// Runs the engine against a scripted transport instead of a server: replies are queued in advance,
// and each request's body can be read back afterwards.
class ServerCallObjects : public testing::ServerFixture {
 protected:
  ServerCallObjects() {
    // Set in the constructor because the tests call Build() in their bodies, after this has run.
    startServer = false;
    scripted = std::make_shared<testing::ScriptedTransport>();
  }

  // Sends an echo answered by `reply`; answers the parameters it went out with.
  Json Send(const std::string& reply, std::vector<std::string>* outcome = nullptr) {
    // Queued before the call goes out, so the transport has an answer ready when the engine sends.
    scripted->Reply(reply);
    auto echo = Create<CallEcho>();
    echo->Call(
        [outcome](CallBase&) {
          if (outcome) outcome->push_back("ok");
        },
        [outcome](CallBase&) {
          if (outcome) outcome->push_back("fail");
        });
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning Json cannot do.
    EXPECT_TRUE(StepUntil([&] { return echo->HasEnded(); }));
    // The last request is this call's own, so a test can use Send repeatedly.
    return Json::parse(scripted->SentRequests().back().data);
  }
  // Answers the names in the order the members are visited, which lets a test check the order of
  // parameters as well as their presence.
  static std::vector<std::string> Keys(const Json& parameters) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : platform::serial::Members(parameters)) keys.push_back(key);
    return keys;
  }
  // Result 1 ends the call well even beside a nonzero error code: the telemetry test sees its
  // events leave the queue after this reply.
  static constexpr const char* OK = R"({"result":1,"errorCode":99})";
};

// Sends four calls without stepping the engine in between, then compares the first and last
// bodies.
TEST_F(ServerCallObjects, EveryRequestCarriesTheCommonParametersInOrderAndTsCountsCalls) {
  Build();
  // 19800 seconds are five and a half hours; "time_zone_diff" is expected as 5, so the half hour
  // is dropped.
  engine.SetLocalTimeOffset(5 * 3600 + 1800);
  auto echo = Create<CallEcho>();
  echo->AddParameter("os", "overwritten");  // keeps its place, takes the common value
  echo->voice("hi");
  const auto sentAt = static_cast<float>(platform::Time::TimeSinceStart());
  for (int i = 0; i < 4; ++i) {
    scripted->Reply(OK);
    // The first pass sends the call prepared above, the later ones a fresh echo each.
    auto call = i == 0 ? echo : Create<CallEcho>();
    call->Call(nullptr, nullptr);
  }
  // Waits for the requests and not for the calls' ends, since only the sent bodies are compared.
  ASSERT_TRUE(StepUntil([&] { return scripted->SentRequests().size() == 4; }));
  const Json first = Json::parse(scripted->SentRequests()[0].data);
  EXPECT_EQ(Keys(first), (std::vector<std::string>{"os", "voice", "version", "protocol_version", "ts", "time_zone_diff",
                                                   "analytics_events"}));
  EXPECT_EQ(first["os"], "ANDROID");
  EXPECT_EQ(first["protocol_version"], 2);
  EXPECT_EQ(first["time_zone_diff"], 5);
  EXPECT_TRUE(first["version"].is_number_float());
  // Index 3 has three calls before it, so its "ts" is the shared game time plus 3.
  const Json fourth = Json::parse(scripted->SentRequests()[3].data);
  // All four were sent at the same game time.
  EXPECT_FLOAT_EQ(fourth["ts"].get<float>() - first["ts"].get<float>(), 3.0f);
  EXPECT_FLOAT_EQ(first["ts"].get<float>(), sentAt);  // the first call of the process: game time alone
}

// Follows one queue through four states: sent and accepted, sent and refused, already in flight,
// and inactive.
TEST_F(ServerCallObjects, TelemetryRidesAlongOnlyWhileActiveAndNotInFlight) {
  Build();
  BiGameEventSystem& queue = Telemetry();
  queue.SetDataProvider(std::make_shared<Context>());
  BiGameEventModel sink;
  sink.event_name = "sink";
  queue.EnqueueEvent(sink);

  // Success: the events ride along, then leave the queue.
  Json sent = Send(OK);
  // The events travel as JSON text inside a string parameter, hence the search for the quoted name
  // instead of a lookup by key.
  EXPECT_NE(sent["analytics_events"].get<std::string>().find("\"sink\""), std::string::npos);
  EXPECT_EQ(sent["current_goal"], "PROGRESS_1");
  // Lists and maps are likewise sent as text, while the numbers and the flag beside them keep
  // their JSON types.
  EXPECT_EQ(sent["current_subgoals"], R"(["A","B"])");
  EXPECT_EQ(sent["ads_viewed"], 4);
  EXPECT_EQ(sent["noads"], true);
  EXPECT_EQ(sent["current_resources"], R"({"coins":10.5})");
  EXPECT_EQ(sent["variant"], 2);
  EXPECT_TRUE(queue.Queued().empty());
  EXPECT_FALSE(queue.SendingEvents());

  // Failure: they stay for the next call.
  queue.EnqueueEvent(sink);
  sent = Send(R"({"result":2,"errorCode":1302})");
  EXPECT_NE(sent["analytics_events"].get<std::string>().find("\"sink\""), std::string::npos);
  // One and not two: the first "sink" left with the accepted call, and the refused one was kept.
  EXPECT_EQ(queue.Queued().size(), 1u);
  EXPECT_FALSE(queue.SendingEvents());

  // Another call carries them: no "analytics_events", still the context.
  queue.SetSendingFlag(true);
  sent = Send(OK);
  EXPECT_FALSE(sent.contains("analytics_events"));
  EXPECT_EQ(sent["current_goal"], "PROGRESS_1");
  // This call ended well but did not carry the event, so it must not remove it.
  EXPECT_EQ(queue.Queued().size(), 1u);
  EXPECT_TRUE(queue.SendingEvents());  // not this call's to clear

  // Inactive: none of the seven.
  queue.SetSendingFlag(false);
  queue.SetActive(false);
  sent = Send(OK);
  for (const char* key :
       {"analytics_events", "current_goal", "current_subgoals", "ads_viewed", "noads", "current_resources", "variant"})
    EXPECT_FALSE(sent.contains(key)) << key;
}

// Checks the error event made from a refused call: its message is a JSON copy of the parameters,
// with "session" and "id_user" emptied.
TEST_F(ServerCallObjects, ARefusalIsCopiedToAnalyticsWithTheSecretsBlanked) {
  Build();
  scripted->Reply(R"({"result":2,"errorCode":1302})");
  auto echo = Create<CallEcho>();
  // Both values contain "secret", so the one search of the log at the end covers them together.
  echo->AddParameter("session", "s-secret");
  echo->AddParameter("id_user", "u-secret");
  echo->AddParameter("list", std::vector<std::string>{"x"});
  echo->Call(nullptr, nullptr);
  ASSERT_TRUE(StepUntil([&] { return echo->HasEnded(); }));
  // Beside the calls' analytics trail (its assertion), the call's own copy of the refusal.
  std::vector<std::shared_ptr<const ErrorEvent>> errors;
  // Keeps only the events named after the result; the refusal may leave other error events in the
  // trail.
  for (const auto& error : Analytics().EventsOf<ErrorEvent>())
    if (error->Name.starts_with("RESULT")) errors.push_back(error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]->Name, "RESULT 2 ON CALL echo");
  EXPECT_EQ(errors[0]->Severity, ErrorEvent::ESeverity::Warning);
  const Json copy = Json::parse(errors[0]->Message);
  // The key stays with an empty value, which still shows that the parameter was sent.
  EXPECT_EQ(copy["session"], "");
  EXPECT_EQ(copy["id_user"], "");
  // In the copy a list is reduced to its type name and a number becomes text, so protocol version
  // 2 reads "2".
  EXPECT_EQ(copy["list"], "List<String>");
  EXPECT_EQ(copy["protocol_version"], "2");
  EXPECT_EQ(LogText().find("secret"), std::string::npos) << LogText();
}

// Error code 101 means the session is in use on another device. The kernel setting decides whether
// the fail callback runs, but the bus events are posted in both cases.
TEST_F(ServerCallObjects, AnotherDeviceCallsBackOnlyWhenTheKernelAllowsIt) {
  Build();
  for (bool block : {true, false}) {
    events.Clear();
    // Back to the defaults on each pass; the blocking pass changes nothing afterwards, so blocking
    // is the default.
    BoundKernelSettings() = KernelSettings();
    if (!block) {
      ASSERT_TRUE(
          platform::serial::PopulateText(BoundKernelSettings(), R"({"_blockCallOnInvalidSession":false})").ok());
    }
    // Gives the call an event to carry, so that the check of the sending flag below has something
    // to show.
    Telemetry().EnqueueEvent(BiGameEventModel{});
    scripted->Reply(R"({"result":2,"errorCode":101})");
    auto echo = Create<CallEcho>();
    CallBase::eEnd ended = CallBase::eEnd::None;
    // The hook reports how the call ended even when neither callback runs, which is how a blocked
    // call is told from a failed one.
    echo->SetEndHook([&](CallBase&, CallBase::eEnd end) { ended = end; });
    echo->Call([&](CallBase&) { events.Note("callback ok"); }, [&](CallBase&) { events.Note("callback fail"); });
    ASSERT_TRUE(StepUntil([&] { return echo->HasEnded(); }));
    // The order matters: the another-device event comes before the callback, and the server error
    // after it.
    std::vector<std::string> expected = {"started echo", "another-device echo"};
    if (!block) expected.push_back("callback fail");
    expected.push_back("server-error echo 101");
    EXPECT_EQ(events.Lines(), expected) << block;
    EXPECT_EQ(ended, block ? CallBase::eEnd::Blocked : CallBase::eEnd::Failed);
    EXPECT_FALSE(Telemetry().SendingEvents());  // released either way
    const auto errors = Analytics().EventsOf<ErrorEvent>();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const auto& e) { return e->Name == "RESULT 2 ANOTHER DEVICE SESSION"; }));
  }
}

// With no settings to ask, the call behaves as under the default settings: it ends as blocked and
// the fail callback stays silent.
TEST_F(ServerCallObjects, AnotherDeviceIsBlockedWhenNoKernelSettingsAreBound) {
  // Must come before Build(), which sets up the container.
  bindKernelSettings = false;
  Build();
  scripted->Reply(R"({"result":2,"errorCode":101})");
  auto echo = Create<CallEcho>();
  CallBase::eEnd ended = CallBase::eEnd::None;
  echo->SetEndHook([&](CallBase&, CallBase::eEnd end) { ended = end; });
  echo->Call(nullptr, [&](CallBase&) { events.Note("callback fail"); });
  ASSERT_TRUE(StepUntil([&] { return echo->HasEnded(); }));
  EXPECT_EQ(ended, CallBase::eEnd::Blocked);
  EXPECT_EQ(std::count(events.Lines().begin(), events.Lines().end(), "callback fail"), 0) << ::testing::PrintToString(events.Lines());
}

// A minimal session-bound call, with no parameters or reply members of its own.
class SessionCall : public CallClass<SessionCall, CallSessionBinded> {
 public:
  using Factory = CallCreator<SessionCall>;
  static void Describe(platform::serial::Fields<SessionCall>& f) { f.Base<CallSessionBinded>(); }

 protected:
  // The leading slash is there for the test, which expects the address to hold a single one before
  // "Clan".
  void OnInject() override { command = "/Clan/Info"; }
};

TEST_F(ServerCallObjects, ASessionBoundCallTakesTheSessionWhenSentAndDropsOneLeadingSlash) {
  // The class exists only in this file, so its creator is bound here; without it Create would
  // answer null.
  extraInstallers = [](platform::di::Container& c) { c.Bind<SessionCall::Factory>().AsSingle().NonLazy(); };
  Build();
  auto call = Create<SessionCall>();
  // Set after the call was created: finding "s-now" in the body proves that the session is read at
  // sending.
  Settings().SetSession("s-now");
  scripted->Reply(OK);
  call->Call(nullptr, nullptr);
  ASSERT_TRUE(StepUntil([&] { return call->HasEnded(); }));
  const auto& sent = scripted->SentRequests().back();
  EXPECT_EQ(Json::parse(sent.data)["session"], "s-now");
  // The session goes ahead of the common parameters.
  EXPECT_EQ(Keys(Json::parse(sent.data)).front(), "session");
  EXPECT_EQ(sent.request.url, "http://127.0.0.1:9/index.php/Clan/Info");
}

}  // namespace
}  // namespace framework
