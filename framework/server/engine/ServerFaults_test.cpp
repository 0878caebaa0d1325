// The call engine against the loopback reference server: the real wire protocol, every
// fault the server can be told to make, and the logs they leave.
#include <gtest/gtest.h>

#include "framework/server/ErrorCodes.h"
#include "framework/server/StringCipher.h"
#include "framework/server/engine/CallEcho.h"
#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/server/testing/ServerFixture.h"
#include "framework/services/telemetry/BiGameEventModel.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"

namespace framework {
namespace {

using testing::Fault;
using testing::ReferenceServer;
using testing::ServerReply;

class ServerFaults : public testing::ServerFixture {
 protected:
  // Queues an echo call under the given command, with a session and a user id among its parameters
  // so that the log checks have something to look for. Both callbacks write into the same event
  // list as the bus events, which lets a test compare their relative order. The call is returned
  // still pending; the caller has to step until it has ended.
  std::shared_ptr<CallEcho> Send(const std::string& voice = "hi", const std::string& command = "echo") {
    auto call = Create<CallEcho>();
    call->command = command;
    call->voice(voice);
    call->AddParameter("session", std::string(SESSION));
    call->AddParameter("id_user", std::string(USER));
    call->Call([this](CallBase&) { events.Note("callback ok"); }, [this](CallBase&) { events.Note("callback fail"); });
    return call;
  }
  // Distinctive values, so that finding one in a log cannot be a chance match.
  static constexpr const char* SESSION = "s-7d1e0c-session-value";
  static constexpr const char* USER = "u-4f2b9a-user-value";
};

// One scenario of the table: the faults to queue, then what the call, the events and the server
// must show afterwards.
struct FaultRow {
  const char* name;
  std::vector<Fault> faults;  // in order, for "echo"
  std::vector<std::string> timeline;
  int32_t result;
  int32_t errorCode;
  // Requests the server counted, not attempts by the client: a refused connection shows three
  // "started" events and 0 here.
  size_t tries;
  bool refusedAddress = false;
  std::string command = "echo";  // answered like echo; "Buy/InGame" spends
};

TEST_F(ServerFaults, EachFaultEndsInOneCallbackWithItsResultCodeEventsAndTries) {
  const std::vector<std::string> accepted = {"started echo", "ok echo", "callback ok", "success echo"};
  // "started" is sent once per attempt, so one retry shows it twice while the callback still runs
  // once.
  const std::vector<std::string> retriedOnce = {"started echo", "started echo", "ok echo", "callback ok",
                                                "success echo"};
  // With no reply after the last try, the engine runs the fail callback first and sends the
  // server-error event after it.
  const std::vector<std::string> noReply = {"started echo", "started echo", "started echo", "callback fail",
                                            "server-error echo 4"};
  // A reply that arrives but cannot be read gives the opposite order, event before callback, and
  // is not retried.
  const std::vector<std::string> unread = {"started echo", "server-error echo 4", "callback fail"};
  // Result 1 is an accepted reply, 2 a refusal the client could read, and 0 a failure the engine
  // set itself. A refusal with 300 still runs the fail callback, yet ends in a success event
  // because that code is on the engine's success list; 1302 is not, so it ends in a server-error
  // event. The broken brace expects -1 because the engine assigns no error code on that path.
  const std::vector<FaultRow> rows = {
      {"no fault", {}, accepted, 1, 99, 1},
      {"one reply past the time limit", {Fault::Delay(1.0)}, retriedOnce, 1, 99, 2},
      {"every reply past the time limit", {Fault::Delay(1.0), Fault::Delay(1.0), Fault::Delay(1.0)}, noReply, 0, 4, 3},
      {"one dropped connection", {Fault::Drop()}, retriedOnce, 1, 99, 2},
      {"dropped connections", {Fault::Drop(), Fault::Drop(), Fault::Drop()}, noReply, 0, 4, 3},
      {"refused connections", {}, noReply, 0, 4, 0, true},
      {"HTTP 500 without a body", {Fault::Status(500)}, unread, 0, 4, 1},
      {"HTTP 500 with a text", {Fault::Status(500, "Internal Server Error")}, unread, 0, 4, 1},
      {"a proxy's page", {Fault::Html()}, {"started echo", "proxy-error echo 4", "callback fail"}, 0, 7, 1},
      {"garbage", {Fault::Junk()}, unread, 0, 4, 1},
      {"a broken brace", {Fault::Brace()}, {"started echo", "client-error echo", "callback fail"}, 0, -1, 1},
      {"refused: sale not found",
       {Fault::Refuse(ErrorCodes::SaleNotFound)},
       {"started echo", "callback fail", "server-error echo 1302"},
       2,
       1302,
       1},
      {"refused: under maintenance",
       {Fault::Refuse(ErrorCodes::ServerUnderMaintenance)},
       {"started echo", "callback fail", "server-error echo 13"},
       2,
       13,
       1},
      {"refused with a code that counts as success",
       {Fault::Refuse(ErrorCodes::ItemsNone)},
       {"started echo", "callback fail", "success echo"},
       2,
       300,
       1},
      {"refused: session on another device (dropped by default)",
       {Fault::Refuse(ErrorCodes::ResultSessionAnotherDevice)},
       {"started echo", "another-device echo", "server-error echo 101"},
       2,
       101,
       1},
      // A purchase is sent once when it may have reached the server: a second copy would
      // charge twice. One that never left is sent again.
      {"a purchase whose reply is past the time limit",
       {Fault::Delay(1.0)},
       {"started Buy/InGame", "callback fail", "server-error Buy/InGame 4"},
       0,
       4,
       1,
       false,
       "Buy/InGame"},
      {"a purchase whose reply is cut off",
       {Fault::CutOff(8)},
       {"started Buy/InGame", "callback fail", "server-error Buy/InGame 4"},
       0,
       4,
       1,
       false,
       "Buy/InGame"},
      {"a purchase whose connection drops",
       {Fault::Drop()},
       {"started Buy/InGame", "callback fail", "server-error Buy/InGame 4"},
       0,
       4,
       1,
       false,
       "Buy/InGame"},
      {"a purchase whose connection is refused",
       {},
       {"started Buy/InGame", "started Buy/InGame", "started Buy/InGame", "callback fail",
        "server-error Buy/InGame 4"},
       0,
       4,
       0,
       true,
       "Buy/InGame"},
  };
  Build();
  // Replies in the same shape as echo, so the purchase rows can use the same call class.
  server.AddCommand("Buy/InGame", [](const testing::ServerRequest& request, ReferenceServer&) {
    platform::serial::Json members = platform::serial::Json::object();
    platform::serial::AppendMember(members, "message", request.parameters["voice"]);
    return ServerReply::Ok(std::move(members));
  });
  // Well under the one second of the delay faults, so a delayed reply is sure to miss it.
  Settings()._requestTimeLimit = 0.25f;
  const std::string address = Settings().serverList[CoreServerSettings::eSelectedServer::production];
  for (const FaultRow& row : rows) {
    events.Clear();
    // Set anew for each row, which also restores the real address after a row that used the
    // refusing one.
    Settings().serverList[CoreServerSettings::eSelectedServer::production] =
        row.refusedAddress ? ReferenceServer::RefusingBaseUrl() : address;
    // Faults wait in the server per command until a request takes them. A row must therefore use
    // up what it queues, or the rest would hit the next row with that command; three delays need
    // three tries. The rows with a refused address queue none, as no request would arrive to take
    // them.
    for (const Fault& fault : row.faults) server.AddFault(row.command, fault);
    // The server lives through the whole table, so tries are counted as a difference.
    const size_t before = server.RequestCount(row.command);
    auto call = Send("hi", row.command);
    // The end of the call is not enough: on some paths the last event follows the callback, and
    // the send loop clears its busy flag only after that.
    ASSERT_TRUE(StepUntil([&] { return call->HasEnded() && CallEngine().IsLazy(); })) << row.name;
    // A few more steps give a surplus callback or event the chance to show up in the timeline.
    Step(10);
    EXPECT_EQ(events.Lines(), row.timeline) << row.name;
    EXPECT_EQ(call->result, row.result) << row.name;
    EXPECT_EQ(call->errorCode, row.errorCode) << row.name;
    EXPECT_EQ(server.RequestCount(row.command) - before, row.tries) << row.name;
    if (row.result == 1) {
      EXPECT_EQ(call->message, "hi") << row.name;
    }
  }

  // Nothing secret reached the log on the way.
  const std::string logged = LogText();
  // Proves that the engine did log, since the searches below would also pass on an empty text.
  ASSERT_NE(logged.find("#Server#"), std::string::npos);
  const CoreServerSettings& s = Settings();
  // Covers the salt both enciphered and deciphered, and the keys both as configured and as used.
  // The failure message leaves the value itself out.
  for (const std::string& secret : {s.cryptoKey, s.cryptoIV, s.PayloadKey(), s.PayloadIV(), s._passPhrase,
                                    s.serverHash(), s._serverHash, std::string(SESSION), std::string(USER)})
    EXPECT_EQ(logged.find(secret), std::string::npos) << "the log shows a secret";
}

// Through the whole trail: the request line, the reply line, the analytics copies.
TEST_F(ServerFaults, NoSessionUserIdOrAuthCodeReachesALogLineOrAnAnalyticsCopy) {
  Build();
  const std::string authCode = "a-93c1e7-auth-code";
  BiGameEventModel record;
  record.event_name = "probe";
  // The session sits inside JSON text that is itself the value of a field, so the blanking has to
  // reach into nested text.
  record.custom_event_data = std::string(R"({"session":")") + SESSION + R"("})";
  Telemetry().EnqueueEvent(record);
  auto telemetry = Send();
  auto report = Create<CallEcho>();
  report->command = "GameDataEvents/SendEventsAnonymous";
  // The user id travels under three names in this test: id_user from Send, user_id here and idUser
  // below.
  report->AddParameter("user_id", std::string(USER));
  report->Call(nullptr, nullptr);
  auto link = Create<CallEcho>();
  link->command = "User/UpdateLink";
  link->AddParameter("idUser", std::string(USER));
  link->AddParameter("authCode", authCode);
  link->Call(nullptr, nullptr);
  // A reply that ends midway, its session in it.
  server.AddFault("echo", Fault::Status(200, std::string(R"({"result":1,"errorCode":0,"session":")") + SESSION +
                                                 R"(","player":{"id_user":")" + USER));
  // The fault belongs to the command, not to this call: the next echo request to arrive takes it,
  // and the checks hold whichever of the two echo calls that is.
  auto cutOff = Send();
  ASSERT_TRUE(StepUntil([&] {
    return telemetry->HasEnded() && report->HasEnded() && link->HasEnded() && cutOff->HasEnded();
  }));
  ASSERT_FALSE(server.TelemetryRecords().empty()) << "the record went out";

  // Log lines and analytics events are joined into one text, so each value is searched for once.
  std::string copies = LogText();
  for (const auto& event : Analytics().Events()) copies += DescribeEvent(*event) + "\n";
  // These two finds show that the report call and the telemetry are present in the text, without
  // which the searches for the values would prove nothing.
  ASSERT_NE(copies.find("GameDataEvents/SendEventsAnonymous"), std::string::npos);
  ASSERT_NE(copies.find("analytics_events"), std::string::npos);
  for (const std::string& secret : {std::string(SESSION), std::string(USER), authCode})
    EXPECT_EQ(copies.find(secret), std::string::npos) << secret << " in\n" << copies;
}

TEST_F(ServerFaults, PlainAndEncipheredCallsRoundTrip) {
  for (bool sealed : {false, true}) {
    Build();
    // Both sides are switched together; a mismatch is a case of its own, tested below.
    server.SetEncryptedCalls(sealed);
    Settings()._encryptedCalls = sealed;
    auto call = Send(sealed ? "sealed" : "plain");
    ASSERT_TRUE(StepUntil([&] { return call->HasEnded(); }));
    EXPECT_EQ(call->result, 1);
    EXPECT_EQ(call->message, sealed ? "sealed" : "plain");
    const auto requests = server.Requests();
    EXPECT_EQ(requests.back().parameters["voice"], sealed ? "sealed" : "plain");
    // Only the enciphered round puts this to the test, as the plain round sends the word "plain"
    // instead.
    EXPECT_EQ(requests.back().data.find("sealed"), std::string::npos);  // enciphered on the wire
  }
}

TEST_F(ServerFaults, TheServerRefusesWrongSignaturesMissingSessionsAndUnknownCommands) {
  Build();
  // The client deciphers a salt of its own: the server's does not match.
  Settings()._serverHash = StringCipher::Encrypt("another salt", Settings()._passPhrase);
  // Drops a salt that was already deciphered, so that the next signature uses the one just set.
  Settings().ClearDecryptedData();
  auto badSign = Send();
  ASSERT_TRUE(StepUntil([&] { return badSign->HasEnded(); }));
  // Result 2 shows that the refusal itself was read, as opposed to a failure on the client.
  EXPECT_EQ(badSign->result, 2);
  EXPECT_EQ(badSign->errorCode, ErrorCodes::BadSign);

  // A payload enciphered on one side only is not read: the server refuses it, in a reply
  // the client cannot read.
  Settings() = *platform::Resources::Load<CoreServerSettings>("Settings/CoreServerSettings");
  // Reloading replaced every setting, so the address and the selected server have to point at the
  // test server again.
  Settings().serverList[CoreServerSettings::eSelectedServer::production] = server.BaseUrl();
  Settings()._selectedServer = Settings()._productionServer = CoreServerSettings::eSelectedServer::production;
  server.SetEncryptedCalls(true);
  auto plainToSealed = Send();
  ASSERT_TRUE(StepUntil([&] { return plainToSealed->HasEnded(); }));
  // The reply is text that is neither a JSON object nor a page, which the engine reports as a
  // connection error although a reply did arrive.
  EXPECT_EQ(plainToSealed->errorCode, ErrorCodes::ConnectionError);
  EXPECT_TRUE(server.Requests().back().parameters.is_null());
  // Back to plain, or the calls below would not be read either.
  server.SetEncryptedCalls(false);

  // A command that needs a session.
  server.AddCommand(
      "Clan/Info",
      [](const testing::ServerRequest& request, ReferenceServer&) {
        platform::serial::Json members = platform::serial::Json::object();
        // Echoing the session back proves that it reached the handler.
        platform::serial::AppendMember(members, "message", "member of " + request.session);
        return ServerReply::Ok(std::move(members));
      },
      true);
  auto clanCall = [&](const std::string& session) {
    auto call = Create<CallEcho>();
    call->command = "Clan/Info";
    call->AddParameter("session", session);
    call->Call(nullptr, nullptr);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
    // this lambda returns the call.
    EXPECT_TRUE(StepUntil([&] { return call->HasEnded(); }));
    return call;
  };
  EXPECT_EQ(clanCall("s-unknown")->errorCode, ErrorCodes::ResultSessionNotFound);
  const std::string session = server.OpenSession();
  auto member = clanCall(session);
  EXPECT_EQ(member->result, 1);
  EXPECT_EQ(member->message, "member of " + session);

  auto unknown = Create<CallEcho>();
  unknown->command = "No/Such";
  unknown->Call(nullptr, nullptr);
  ASSERT_TRUE(StepUntil([&] { return unknown->HasEnded(); }));
  EXPECT_EQ(unknown->result, 2);
  // Here the code comes from the server; SendCall reports the same one without sending anything
  // when the registry cannot make a class.
  EXPECT_EQ(unknown->errorCode, ErrorCodes::NotImplemented);
}

}  // namespace
}  // namespace framework
