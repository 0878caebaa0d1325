// The web call engine against a scripted transport: every kind of reply, the queues, the
// payload cipher, the ways a call ends without a reply.
#include "framework/server/engine/WebCallJsonEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/server/ErrorCodes.h"
#include "framework/server/engine/CallEcho.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/crypto/Crypto.h"
#include "platform/testing/AllocationCounter.h"

namespace framework {
namespace {

using platform::serial::Json;

// A result of 1 is what makes this an accepted reply; the refused rows below carry 2.
constexpr const char* OK = R"({"result":1,"errorCode":99,"message":"hi"})";
constexpr const char* HTML = "<!DOCTYPE html>\n<html><body>Maintenance</body></html>";

// The priority is set after the base class has done its own injection, so this one is the one that
// stays.
class UrgentEcho : public CallEcho {
 protected:
  void OnInject() override {
    CallEcho::OnInject();
    SetPriority(ePriority::PRIORITY_URGENT);
  }
};

class NowEcho : public CallEcho {
 protected:
  void OnInject() override {
    CallEcho::OnInject();
    SetPriority(ePriority::PRIORITY_NOW);
  }
};

// Replaces the real server with a scripted transport. The constructor only prepares the settings;
// each test calls Build itself, and has to do so before it sends anything.
class ServerCallEngine : public testing::ServerFixture {
 protected:
  ServerCallEngine() {
    startServer = false;
    scripted = std::make_shared<testing::ScriptedTransport>();
    extraInstallers = [](platform::di::Container& c) {
      c.Bind<CallCreator<UrgentEcho>>().AsSingle().NonLazy();
      c.Bind<CallCreator<NowEcho>>().AsSingle().NonLazy();
    };
  }

  // The callbacks write into the same log as the bus events, so a test can check the order of the
  // two against each other. The call is returned for a look at its final state.
  template <class C = CallEcho>
  std::shared_ptr<C> Send(const std::string& voice = "hi") {
    auto call = Create<C>();
    call->voice(voice);
    call->Call([this](CallBase&) { events.Note("callback ok"); }, [this](CallBase&) { events.Note("callback fail"); });
    return call;
  }
};

// One answer of the transport: either a network failure, where status and body play no part, or a
// body with its HTTP status.
struct Scripted {
  bool network = false;
  int status = 200;
  std::string body;
};
Scripted Net() { return {true}; }
Scripted Body(std::string body, int status = 200) { return {false, status, std::move(body)}; }

// The timeline is the exact log expected for the row; result and errorCode are what the call
// object holds at the end.
struct Row {
  const char* name;
  std::vector<Scripted> script;
  std::vector<std::string> timeline;
  int32_t result;
  int32_t errorCode;
};

// Runs one call per row through its scripted answers and checks log, codes and number of requests.
// The callback does not always come last: accepted, refused and network-failed calls call back
// before their closing event, while unread bodies, proxy pages and client errors raise the event
// first.
TEST_F(ServerCallEngine, EveryKindOfReplyEndsInExactlyOneCallbackAndOneCallEvent) {
  const std::vector<std::string> accepted = {"started echo", "ok echo", "callback ok", "success echo"};
  const std::vector<std::string> unread = {"started echo", "server-error echo 4", "callback fail"};
  // Only network failures are retried, up to three sends, each with its own "started" line. The
  // HTTP status does not decide the outcome: a JSON refusal with status 500 is still read as a
  // refusal. A member of the wrong type leaves result at 0 although the reply says 1, so a
  // half-read reply is not taken over.
  const std::vector<Row> rows = {
      {"accepted", {Body(OK)}, accepted, 1, 99},
      {"keys in another case", {Body(R"({"Result":1,"ErrorCode":99,"Message":"hi"})")}, accepted, 1, 99},
      {"two network failures, then accepted",
       {Net(), Net(), Body(OK)},
       {"started echo", "started echo", "started echo", "ok echo", "callback ok", "success echo"},
       1,
       99},
      {"three network failures",
       {Net(), Net(), Net()},
       {"started echo", "started echo", "started echo", "callback fail", "server-error echo 4"},
       0,
       ErrorCodes::ConnectionError},
      {"a proxy's page",
       {Body(HTML)},
       {"started echo", "proxy-error echo 4", "callback fail"},
       0,
       ErrorCodes::ProxyError},
      {"HTTP 500 with a page",
       {Body(HTML, 500)},
       {"started echo", "proxy-error echo 4", "callback fail"},
       0,
       ErrorCodes::ProxyError},
      {"an empty body", {Body("")}, unread, 0, ErrorCodes::ConnectionError},
      {"HTTP 500 without a body", {Body("", 500)}, unread, 0, ErrorCodes::ConnectionError},
      {"garbage", {Body("garbage \x01")}, unread, 0, ErrorCodes::ConnectionError},
      {"a broken brace", {Body("{")}, {"started echo", "client-error echo", "callback fail"}, 0, -1},
      {"a member of the wrong type",
       {Body(R"({"result":1,"message":5})")},
       {"started echo", "client-error echo", "callback fail"},
       0,
       -1},
      {"refused",
       {Body(R"({"result":2,"errorCode":1302})")},
       {"started echo", "callback fail", "server-error echo 1302"},
       2,
       1302},
      {"refused with a code that counts as success",
       {Body(R"({"result":2,"errorCode":200})")},
       {"started echo", "callback fail", "success echo"},
       2,
       200},
      {"a refusal with HTTP 500",
       {Body(R"({"result":2,"errorCode":13})", 500)},
       {"started echo", "callback fail", "server-error echo 13"},
       2,
       13},
  };
  Build();
  for (const Row& row : rows) {
    events.Clear();
    // The transport's list grows over all rows, so the row's own requests are counted from here.
    const size_t before = scripted->SentRequests().size();
    for (const Scripted& s : row.script) {
      if (s.network)
        scripted->FailNetwork();
      else
        scripted->Reply(s.body, s.status);
    }
    auto call = Send();
    // Waits for the idle engine as well, because "success" and some "server-error" lines are
    // logged after the callback.
    ASSERT_TRUE(StepUntil([&] { return call->HasEnded() && CallEngine().IsLazy(); })) << row.name;
    Step(10);  // nothing more comes
    EXPECT_EQ(events.Lines(), row.timeline) << row.name;
    EXPECT_EQ(call->result, row.result) << row.name;
    EXPECT_EQ(call->errorCode, row.errorCode) << row.name;
    // One request per scripted answer: this shows that nothing was sent again without need and
    // that no answer is left for the next row.
    EXPECT_EQ(scripted->SentRequests().size() - before, row.script.size()) << row.name;
  }
}

TEST_F(ServerCallEngine, UrgentCallsGoFirstAndNowCallsAtOnceBesideTheQueue) {
  Build();
  for (int i = 0; i < 4; ++i) scripted->Reply(OK);
  // All three are sent before the first step, so they wait together and the queue order decides,
  // not the order of sending.
  Send("normal 1");
  Send("normal 2");
  Send<UrgentEcho>("urgent");
  ASSERT_TRUE(StepUntil([&] { return scripted->SentRequests().size() == 3; }));
  std::vector<std::string> order;
  for (const auto& sent : scripted->SentRequests()) order.push_back(Json::parse(sent.data)["voice"]);
  EXPECT_EQ(order, (std::vector<std::string>{"urgent", "normal 1", "normal 2"}));

  // A queued call in flight keeps the engine busy; a call sent now does not wait for it.
  ASSERT_TRUE(StepUntil([&] { return CallEngine().IsLazy(); }));
  scripted->Hold();
  auto held = Send("held");
  // Busy at once, before the request has gone out: a call that is only queued counts too.
  EXPECT_FALSE(CallEngine().IsLazy());
  ASSERT_TRUE(StepUntil([&] { return scripted->SentRequests().size() == 4; }));
  EXPECT_FALSE(CallEngine().IsLazy());
  auto now = Send<NowEcho>("now");
  // No step lies between sending and this check, so the request must have gone out inside Call
  // itself.
  EXPECT_EQ(scripted->SentRequests().size(), 5u);  // the same frame
  EXPECT_TRUE(now->HasEnded());
  // Index 3 is the held call, the fourth request; the later one at index 4 belongs to the call
  // that went past it.
  scripted->Answer(3, {false, 200, OK, {}});
  ASSERT_TRUE(StepUntil([&] { return held->HasEnded() && CallEngine().IsLazy(); }));
}

TEST_F(ServerCallEngine, DataIsTheSignedJsonOrItsCipherTextAndRepliesAreDecipheredOnlyWhenTheyAreBase64) {
  Build();
  const std::string salt = Settings().serverHash();
  scripted->Reply(OK);
  auto plain = Send();
  ASSERT_TRUE(StepUntil([&] { return plain->HasEnded(); }));
  const auto& first = scripted->SentRequests().back();
  // The signature is the MD5 of the JSON text followed by the salt.
  EXPECT_EQ(first.data2, platform::crypto::Md5Hex(first.data + salt));
  EXPECT_EQ(Json::parse(first.data)["voice"], "hi");

  // Switched on while the engine runs; the calls sent from here on are enciphered.
  Settings()._encryptedCalls = true;
  const std::string key = Settings().PayloadKey();
  const std::string iv = Settings().PayloadIV();
  scripted->Reply(platform::crypto::Base64Encode(
      platform::crypto::AesCbcEncrypt(key, iv, R"({"result":1,"errorCode":99,"message":"sealed"})")));
  scripted->Reply(OK);  // plain JSON is read as it is
  auto sealed = Send();
  auto open = Send();
  ASSERT_TRUE(StepUntil([&] { return sealed->HasEnded() && open->HasEnded(); }));
  const auto& second = scripted->SentRequests()[1];
  const std::string json = platform::crypto::AesCbcDecrypt(key, iv, platform::crypto::Base64Decode(second.data));
  EXPECT_EQ(Json::parse(json)["voice"], "hi");
  // Even for an enciphered call the signature covers the plain JSON, not the cipher text, so it
  // has to be deciphered before the check.
  EXPECT_EQ(second.data2, platform::crypto::Md5Hex(json + salt));
  EXPECT_EQ(sealed->message, "sealed");
  EXPECT_EQ(open->message, "hi");
  EXPECT_EQ(sealed->result, 1);
  EXPECT_EQ(open->result, 1);

  // Base64 that does not decipher is a client error.
  scripted->Reply("QUJDREVGR0hJSktMTU5PUA==");
  auto broken = Send();
  ASSERT_TRUE(StepUntil([&] { return broken->HasEnded(); }));
  EXPECT_EQ(events.Lines().back(), "callback fail");
  // The log is not cleared in this test, so a count of one also says that none of the earlier
  // calls raised a client error.
  EXPECT_EQ(events.Count("client-error"), 1u);
}

TEST_F(ServerCallEngine, WithoutAnAddressOrWithASaltThatDoesNotDecipherNothingGoesOut) {
  Build();
  // With no address the call still goes through its three attempts, each logged as started, and
  // ends like a network failure without the transport being asked.
  Settings().serverList.clear();
  auto offline = Send();
  ASSERT_TRUE(StepUntil([&] { return offline->HasEnded(); }));
  EXPECT_TRUE(scripted->SentRequests().empty());
  EXPECT_EQ(offline->errorCode, ErrorCodes::ConnectionError);
  EXPECT_EQ(events.Count("started"), 3u);
  EXPECT_EQ(events.Lines().back(), "server-error echo 4");

  events.Clear();
  // The address is put back so that only the salt can fail. Clearing the decrypted data matters:
  // values deciphered with the right phrase would otherwise still be there.
  Settings().serverList[CoreServerSettings::eSelectedServer::production] = "http://127.0.0.1:9/";
  Settings()._passPhrase = "NotThePassPhrase0000";
  Settings().ClearDecryptedData();
  auto unsigned_ = Send();
  ASSERT_TRUE(StepUntil([&] { return unsigned_->HasEnded(); }));
  EXPECT_TRUE(scripted->SentRequests().empty());
  // No "started" line: the call fails while its data is being prepared, before any attempt to
  // send.
  EXPECT_EQ(events.Lines(), (std::vector<std::string>{"client-error echo", "callback fail"}));
  EXPECT_EQ(unsigned_->result, 0);
}

// The ok callback throws. The call keeps its Ok end and its result of 1, "client-error" takes the
// place of "success", and the fail callback stays silent.
TEST_F(ServerCallEngine, AFailureAfterTheOkPathIsReportedButNeverStartsTheFailPath) {
  Build();
  scripted->Reply(OK);
  auto call = Create<CallEcho>();
  call->Call(
      [this](CallBase&) {
        events.Note("callback ok");
        throw std::runtime_error("the screen that asked is gone");
      },
      [this](CallBase&) { events.Note("callback fail"); });
  ASSERT_TRUE(StepUntil([&] { return call->HasEnded() && CallEngine().IsLazy(); }));
  Step(10);
  EXPECT_EQ(events.Lines(), (std::vector<std::string>{"started echo", "ok echo", "callback ok", "client-error echo"}));
  EXPECT_EQ(call->Ended(), CallBase::eEnd::Ok);
  EXPECT_EQ(call->result, 1);
}

// Covers three states at once: a call in flight, one waiting behind it and one sent beside the
// queue.
TEST_F(ServerCallEngine, StopDropsEveryCallWithoutCallbacksButTellsTheirOwnersAndFreesTheQueue) {
  Build();
  Telemetry().EnqueueEvent(BiGameEventModel{});
  scripted->Hold();
  scripted->Hold();
  std::vector<CallBase::eEnd> ends;
  auto hook = [&](CallBase&, CallBase::eEnd end) { ends.push_back(end); };
  auto inFlight = Send();
  inFlight->SetEndHook(hook);
  ASSERT_TRUE(StepUntil([&] { return scripted->SentRequests().size() == 1; }));
  EXPECT_TRUE(Telemetry().SendingEvents());
  auto queued = Send();
  queued->SetEndHook(hook);
  auto now = Send<NowEcho>();
  now->SetEndHook(hook);
  // The waiting call is not a running request, so three calls make two here.
  EXPECT_EQ(CallEngine().RunningRequests(), 2u);
  CallEngine().Stop();
  // The end hooks run for all three, the waiting one included, which is how an owner learns of a
  // drop when no callback comes.
  EXPECT_EQ(ends, (std::vector<CallBase::eEnd>(3, CallBase::eEnd::Dropped)));
  EXPECT_TRUE(CallEngine().IsLazy());
  EXPECT_EQ(CallEngine().RunningRequests(), 0u);
  EXPECT_TRUE(scripted->SentRequests()[0].operation->IsCancelled());
  EXPECT_FALSE(Telemetry().SendingEvents());
  Step(20);
  // Counts both kinds, "callback ok" and "callback fail". The steps before it give a late callback
  // time to show up.
  EXPECT_EQ(events.Count("callback"), 0u);

  // The engine goes on.
  scripted->Reply(OK);
  auto after = Send();
  ASSERT_TRUE(StepUntil([&] { return after->HasEnded(); }));
  EXPECT_EQ(after->result, 1);
}

TEST_F(ServerCallEngine, ACallQueuedBeforeASceneChangeCallsBackOnceAfterIt) {
  Build();
  engine.RegisterScene("Elsewhere", [](platform::Scene& s) { s.CreateObject("Level"); });
  scripted->Hold();
  auto call = Send();
  ASSERT_TRUE(StepUntil([&] { return scripted->SentRequests().size() == 1; }));
  engine.LoadScene("Elsewhere");
  // Lets the scene change take place before the answer arrives.
  Step(3);
  scripted->Answer(0, {false, 200, OK, {}});
  ASSERT_TRUE(StepUntil([&] { return call->HasEnded(); }));
  Step(10);
  EXPECT_EQ(events.Count("callback ok"), 1u);
  // The wider count equals the one above, so no fail callback came along with the ok one.
  EXPECT_EQ(events.Count("callback"), 1u);
}

TEST_F(ServerCallEngine, AnIdleEngineAllocatesNothingAFrame) {
  Build();
  // Lets one-time work of the first frames pass, so that the counter sees only the steady state.
  Step(30);
  platform::testing::AllocationCounter counter;
  Step(120);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace framework
