// The queue against the reference server: whatever happens to a send (a failure, a reply
// past the time limit, a connection closed after the request was read, the game killed
// while the server holds its reply), each record ends up on the server once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/server/testing/ServerFixture.h"
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "framework/services/telemetry/calls/BiGameEventHacks.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/system/Application.h"
#include "platform/system/TempFolder.h"

namespace framework {
namespace {

using testing::Fault;

constexpr const char* CHILD_URL = "SNAKE_TELEMETRY_CHILD_URL";
constexpr const char* CHILD_DIR = "SNAKE_TELEMETRY_CHILD_DIR";
constexpr const char* SEND = "GameDataEvents/SendEvents";

BiGameEventModel OneValueRecord(std::string name, double value) {
  BiGameEventModel record;
  record.event_name = std::move(name);
  record.event_values = {value};
  record.event_params = {"coins"};
  return record;
}

class BiGameEventServerTest : public testing::ServerFixture {
 protected:
  // The queue on `dataDir`, loaded from what is saved there, with three records queued
  // unless `fill` is false.
  BiGameEventSystem& Queue(const std::filesystem::path& dataDir, bool fill = true) {
    platform::Application::SetPersistentDataPath(dataDir);
    BiGameEventSystem& queue = Telemetry();
    queue.SetActive(true);
    queue.Initialize();
    if (fill) {
      queue.EnqueueEvent(OneValueRecord("end_game", 1));
      queue.EnqueueEvent(OneValueRecord("sink", 2));
      queue.EnqueueEvent(OneValueRecord("goal_reached", 3));
    }
    return queue;
  }

  // Forces a send and steps until its call has ended.
  bool SendAndWait(BiGameEventSystem& queue) {
    const size_t before = server.RequestCount(SEND);
    queue.ForceSendEvents();
    return StepUntil([&] { return server.RequestCount(SEND) > before && !queue.SendingEvents(); }, 20);
  }

  std::multiset<std::string> ServerIds() {
    std::multiset<std::string> ids;
    for (const auto& record : server.TelemetryRecords()) ids.insert(record.at("event_id").get<std::string>());
    return ids;
  }

  platform::testing::TempFolder folder;
};

TEST_F(BiGameEventServerTest, AFailedStalledOrCutSendLeavesTheRecordsQueuedAndTheServerCountsEachOnce) {
  struct Case {
    const char* name;
    Fault fault;
  };
  for (const Case& c : {Case{"a server error", Fault::Status(500)}, Case{"past the time limit", Fault::Delay(1.0)},
                        Case{"closed after reading", Fault::Drop()}, Case{"refused", Fault::Refuse(4)}}) {
    SCOPED_TRACE(c.name);
    Settings()._requestTimeLimit = 0.25f;
    BiGameEventSystem& queue = Queue(folder.Path());
    const size_t onServer = server.TelemetryRecords().size();
    server.AddFault(SEND, c.fault, 5);  // every try of the first send
    ASSERT_TRUE(SendAndWait(queue));
    EXPECT_EQ(queue.Queued().size(), 3u);
    EXPECT_TRUE(queue.Queued()[0].SendFlagActive);
    server.ClearFaults();
    ASSERT_TRUE(SendAndWait(queue));
    EXPECT_TRUE(queue.Queued().empty());
    const auto records = server.TelemetryRecords();
    ASSERT_EQ(records.size(), onServer + 3);
    for (size_t i = onServer; i < records.size(); ++i)
      EXPECT_GE(server.TelemetryArrivals(records[i].at("event_id").get<std::string>()), 2);
    EXPECT_EQ(records[onServer + 1].at("event_name"), "sink");
  }
  const auto ids = ServerIds();
  for (const auto& id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
}

TEST_F(BiGameEventServerTest, ASendWhileAnotherCarriesTheQueueGoesWithoutItAndTheFlagHoldsUntilTheReply) {
  BiGameEventSystem& queue = Queue(folder.Path(), false);
  server.AddFault(SEND, Fault::Delay(0.3));
  queue.EnqueueEvent(OneValueRecord("end_game", 1));
  queue.ForceSendEvents();
  EXPECT_TRUE(queue.SendingEvents());
  queue.ForceSendEvents();  // goes without the queue: another call carries it
  ASSERT_TRUE(StepUntil([&] { return server.RequestCount(SEND) == 2 && !queue.SendingEvents(); }));
  const auto requests = server.Requests();
  size_t carrying = 0;
  for (const auto& request : requests)
    if (request.command == SEND && request.parameters.contains("analytics_events")) ++carrying;
  EXPECT_EQ(carrying, 1u);
  EXPECT_TRUE(queue.Queued().empty());
  EXPECT_EQ(server.TelemetryRecords().size(), 1u);
}

// The child half of the kill test: queues and sends against the parent's server, which
// holds its reply until the child is killed.
TEST_F(BiGameEventServerTest, ChildSendsUntilKilled) {
  const char* url = std::getenv(CHILD_URL);
  const char* dir = std::getenv(CHILD_DIR);
  if (!url || !dir) GTEST_SKIP() << "run by the kill test only";
  startServer = false;
  Build();
  Settings().serverList[CoreServerSettings::eSelectedServer::production] = url;
  BiGameEventSystem& queue = Queue(dir);
  queue.ForceSendEvents();
  StepUntil([] { return false; }, 30);
  std::_Exit(3);  // never reached while the parent kills it in time
}

TEST_F(BiGameEventServerTest, AGameKilledMidSendAndRestartedOnItsDataSendsEachRecordOnce) {
  Build();
  server.AddFault(SEND, Fault::Delay(3.0));
  const std::string url = server.BaseUrl();
  const std::string dir = folder.Path().string();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv(CHILD_URL, url.c_str(), 1);
    setenv(CHILD_DIR, dir.c_str(), 1);
    execl(self.c_str(), self.c_str(), "--gtest_filter=BiGameEventServerTest.ChildSendsUntilKilled", nullptr);
    _exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server.TelemetryRecords().empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
  ASSERT_EQ(server.TelemetryRecords().size(), 3u);  // the server took them and held its reply

  BiGameEventSystem& queue = Queue(folder.Path(), false);  // the restart, on the child's data
  ASSERT_EQ(queue.Queued().size(), 3u);
  EXPECT_TRUE(queue.Queued()[1].SendFlagActive);  // it went out: it absorbs nothing
  queue.EnqueueEvent(OneValueRecord("sink", 5));
  EXPECT_EQ(queue.Queued().size(), 4u);
  ASSERT_TRUE(SendAndWait(queue));
  EXPECT_TRUE(queue.Queued().empty());
  const auto records = server.TelemetryRecords();
  ASSERT_EQ(records.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(server.TelemetryArrivals(records[i].at("event_id").get<std::string>()), 2);
  EXPECT_EQ(records[3].at("event_values"), platform::serial::Json::array({5.0}));
}

TEST_F(BiGameEventServerTest, TheDebugButtonsQueueHandMadeRecordsAndSendAtOnce) {
  BiGameEventSystem& queue = Queue(folder.Path(), false);
  BiGameEventHacks hacks;
  hacks.SetServices(Container().Resolve<IBiGameEventSystem>(), Container().Resolve<CallFactory>());
  hacks.event_name = "custom";
  hacks.current_resources_keys = {"coins", "coins", "gems"};  // paired over the shorter list
  hacks.current_resources_values = {1, 2};
  hacks.StoreCustomEvent();
  hacks.SendRandomEvent();
  ASSERT_EQ(queue.Queued().size(), 4u);
  EXPECT_EQ(queue.Queued()[0].current_resources, (std::map<std::string, double>{{"coins", 1}}));  // the first amount
  EXPECT_EQ(queue.Queued()[3].event_name, "TEST_EVENT");
  hacks.CallGameDataEventsSend();
  ASSERT_TRUE(StepUntil([&] { return server.RequestCount(SEND) == 1 && !queue.SendingEvents(); }));
  EXPECT_TRUE(queue.Queued().empty());
  EXPECT_EQ(server.TelemetryRecords().size(), 4u);
  RegisterTelemetryDebugComponents();
  EXPECT_EQ(platform::ComponentRegistry::IsRegistered("BiGameEventHacks"), platform::Application::IsDebugBuild());
}

}  // namespace
}  // namespace framework
