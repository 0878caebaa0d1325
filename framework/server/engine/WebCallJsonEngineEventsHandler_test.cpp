// The calls' analytics trail: each call event on the bus, as the analytics it leaves,
// against the loopback reference server.
#include "framework/server/engine/WebCallJsonEngineEventsHandler.h"

#include <gtest/gtest.h>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/engine/CallEcho.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

using testing::Fault;

// Runs calls against the fixture's server and reads the recorded analytics back as short lines, so
// that a table row can state a whole trail in order.
class CallTrail : public testing::ServerFixture {
 protected:
  // The analytics since `from`, as "D <name> <categories>" and "E <name>" lines; the call's
  // own copy of a refusal ("RESULT …") is left out.
  std::vector<std::string> Trail(size_t from) {
    std::vector<std::string> lines;
    const auto& recorded = Analytics().Events();
    for (size_t i = from; i < recorded.size(); ++i) {
      if (const auto* design = dynamic_cast<const DesignEvent*>(recorded[i].get())) {
        std::string line = "D " + design->Name;
        for (const std::string& category : design->Categories) line += " " + category;
        lines.push_back(line);
      } else if (const auto* error = dynamic_cast<const ErrorEvent*>(recorded[i].get())) {
        // rfind with position 0 is a prefix test: only names that start with "RESULT" are left
        // out, not those that contain it further on.
        if (error->Name.rfind("RESULT", 0) != 0) lines.push_back("E " + error->Name);
      }
    }
    return lines;
  }
};

TEST_F(CallTrail, EachCallEventLeavesItsAnalytics) {
  struct Row {
    const char* name;
    std::vector<Fault> faults;
    std::vector<std::string> trail;
  };
  const std::string started = "D ECHO Server Calls Started";
  // A success code leaves the same trail as an accepted call, and the link codes stop after the
  // start event. Junk counts as a connection error on the server side, while a lone brace counts
  // as a failure of the client to read the reply.
  const std::vector<Row> rows = {
      {"accepted", {}, {started, "D ECHO Server Calls Success"}},
      {"refused", {Fault::Refuse(ErrorCodes::SaleNotFound)},
       {started, "E ASSERTION_FAILED", "D SaleNotFound Server Calls Server Failure ECHO"}},
      {"refused with a success code", {Fault::Refuse(ErrorCodes::ItemsNone)}, {started, "D ECHO Server Calls Success"}},
      {"refused with a link code", {Fault::Refuse(ErrorCodes::SocialNetworkLinkNone)}, {started}},
      {"refused with another link code", {Fault::Refuse(ErrorCodes::SocialNetworkLinkDoesNotExist)}, {started}},
      {"unreadable", {Fault::Junk()},
       {started, "E ASSERTION_FAILED", "D ConnectionError Server Calls Server Failure ECHO"}},
      {"a proxy's page", {Fault::Html()},
       {started, "E ASSERTION_FAILED", "D PROXY_ERROR Server Calls Proxy Error ECHO"}},
      {"a reply the client cannot read", {Fault::Brace()},
       {started, "E CLIENT_ERROR_echo", "D ECHO Server Calls Client Critical Failure"}},
  };
  Build();
  for (const Row& row : rows) {
    for (const Fault& fault : row.faults) server.AddFault("echo", fault);
    // The recorder keeps the events of earlier rows, so each row compares only what comes after
    // this index.
    const size_t from = Analytics().Events().size();
    auto call = Create<CallEcho>();
    call->voice("hi");
    // Distinctive values, so that finding one in an event at the end can only mean that it leaked
    // through.
    call->AddParameter("session", "s-91c2-session");
    call->AddParameter("id_user", "u-5e7a-user");
    call->Call(nullptr, nullptr);
    // An ended call is not enough: its last event may follow the callback, so the engine has to be
    // idle too.
    ASSERT_TRUE(StepUntil([&] { return call->HasEnded() && CallEngine().IsLazy(); })) << row.name;
    EXPECT_EQ(Trail(from), row.trail) << row.name;
  }
  // Covers the events of all rows at once, error events included.
  for (const auto& event : Analytics().Events()) {
    const std::string line = DescribeEvent(*event);
    EXPECT_EQ(line.find("s-91c2-session"), std::string::npos) << line;
    EXPECT_EQ(line.find("u-5e7a-user"), std::string::npos) << line;
  }
}

TEST(CallTrailNames, CommandsBecomeCallNames) {
  // Only the front underscore goes, so "_Debug/Reset" keeps its inner one. Capitals inside a word
  // add no separator.
  const std::pair<const char*, const char*> cases[] = {
      {"User/Login", "USER_LOGIN"}, {"ABTests/ForceABTest", "ABTESTS_FORCEABTEST"}, {"_Debug/Reset", "DEBUG_RESET"},
      {"echo", "ECHO"},
  };
  for (auto& [command, name] : cases) EXPECT_EQ(WebCallJsonEngineEventsHandler::CallName(command), name);
}

}  // namespace
}  // namespace framework
