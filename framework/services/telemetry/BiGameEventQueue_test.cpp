/*
 * Exercises the telemetry queue without a server: switching, merging, flagging and removing sent
 * records, the send timer, and saving and loading. Most tests use a fixture that gives each one
 * its own data folder, a recording sender and a clock it can move. A test enqueues records, drives
 * the queue by hand through Tick, LateTick or the calls that surround a send, and then inspects
 * its lists, its file or the sender. Restarts are imitated by destroying one queue and building
 * another on the same folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "platform/system/Application.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

// The sub-goal is the same for every record made here, so only name, parameters and goal decide
// whether two of them merge.
BiGameEventModel Record(std::string name, std::vector<double> values, std::vector<std::string> params = {},
                        std::string goal = "G1") {
  BiGameEventModel record;
  record.event_name = std::move(name);
  record.event_values = std::move(values);
  record.event_params = std::move(params);
  record.current_goal = std::move(goal);
  record.current_subgoals = {"CORE_SUB_GOAL"};
  return record;
}

// A queue on a data folder of its own, active, on a clock the test moves.
class QueueFileTest : public ::testing::Test {
 protected:
  QueueFileTest() {
    // The data path has to point at the test's folder before a queue is made, since NewQueue
    // returns one that already holds what was saved there.
    platform::Application::SetPersistentDataPath(folder.Path());
    platform::Application::SetDeviceUniqueIdentifier("install-a");
    session->SetSession("S1");
  }
  ~QueueFileTest() override { platform::Application::SetDeviceUniqueIdentifier({}); }

  std::unique_ptr<BiGameEventSystem> NewQueue() {
    auto queue = std::make_unique<BiGameEventSystem>(std::make_shared<BiGameEventSettings>(), sender);
    queue->SetServices(nullptr, nullptr, session);
    // Reads the member at each call instead of copying its value, so changing now in a test moves
    // the queue's clock too.
    queue->SetClock([this] { return now; });
    queue->Initialize();
    return queue;
  }

  platform::testing::TempFolder folder;
  std::shared_ptr<CoreServerSettings> session = std::make_shared<CoreServerSettings>();
  std::shared_ptr<RecordingBiGameEventSender> sender = std::make_shared<RecordingBiGameEventSender>();
  int64_t now = 1'700'000'000;
};

// Case and surrounding blanks do not matter, but the rest must match in full: "  TRUE " switches
// the queue on, while "yes" and "truee" leave it off, as does a missing variable.
TEST(BiGameEventSwitch, TheServerVariableSwitchesTheQueueOnlyOnTrueInAnyCase) {
  struct Case {
    const char* value;  // null: the variable is missing
    bool active;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"False", false}, Case{"  TRUE ", true}, Case{"true", true},
                        Case{"yes", false}, Case{"truee", false}}) {
    auto model = std::make_shared<GameDynamicModel>();
    if (c.value) {
      GameVariableModel variable;
      variable.Name = BiGameEventSystem::SYSTEM_ACTIVE_KEY;
      variable.Type = "string";
      variable.Value = c.value;
      model->GetGameVariables().insert_or_assign(variable.Name, variable);
    }
    BiGameEventSystem queue(std::make_shared<BiGameEventSettings>(), nullptr);
    queue.SetServices(model, nullptr, nullptr);
    SCOPED_TRACE(c.value ? c.value : "missing");
    EXPECT_EQ(queue.SystemActive(), c.active);
    queue.EnqueueEvent(Record("end_game", {}));
    EXPECT_EQ(queue.Queued().size(), c.active ? 1u : 0u);
    // When off, the queue hands out no text at all rather than the text of an empty list.
    EXPECT_EQ(queue.SerializedEvents().has_value(), c.active);
    EXPECT_EQ(queue.SendRate(), 60.0);
  }
}

// Eight calls leave six records. The holder's length rules the sum: {1, 2, 3} + {10} gives {11, 2,
// 3}, while {1} + {10, 20} gives {11} and the 20 is dropped. The two goal_reached records stay
// apart although they are equal, because that name is not mergeable.
TEST_F(QueueFileTest, MergesByNameParametersGoalAndSubGoalsSummingOverTheHoldersLength) {
  auto queue = NewQueue();
  queue->EnqueueEvent(Record("sink", {1, 2, 3}, {"coins"}));
  now += 7;
  queue->EnqueueEvent(Record("sink", {10}, {"coins"}));
  queue->EnqueueEvent(Record("sink", {5}, {"coins"}, "G2"));  // another goal
  queue->EnqueueEvent(Record("earn", {4}, {"coins"}));        // another name
  queue->EnqueueEvent(Record("ingoal_time", {1}, {"G1", "CORE_SUB_GOAL", "S1"}));
  queue->EnqueueEvent(Record("ingoal_time", {10, 20}, {"G1", "CORE_SUB_GOAL", "S1"}));
  queue->EnqueueEvent(Record("goal_reached", {}));
  queue->EnqueueEvent(Record("goal_reached", {}));
  const auto& q = queue->Queued();
  ASSERT_EQ(q.size(), 6u);
  EXPECT_THAT(q[0].event_values, ::testing::ElementsAre(11, 2, 3));
  // Absorbing a record also moves the holder's time to that of the later one.
  EXPECT_EQ(q[0].event_time, now);
  EXPECT_THAT(q[1].event_values, ::testing::ElementsAre(5));
  EXPECT_THAT(q[3].event_values, ::testing::ElementsAre(11));
}

// What the host prints for each record: merged ones and session records too, as taken.
TEST_F(QueueFileTest, ListenersAreToldEveryRecordTakenStampedAndNothingWhenOff) {
  auto queue = NewQueue();
  std::vector<std::string> told;
  platform::Connection listening = queue->OnTaken([&](const BiGameEventModel& record) {
    // The line shows the first value (0 if there is none), the sequence, and the time as an offset
    // from now, so "@0" proves the record was stamped before the listener saw it.
    told.push_back(record.event_name + " " + std::to_string(record.event_values.empty() ? 0 : static_cast<int>(record.event_values[0])) +
                   " #" + std::to_string(record.event_id.sequence) + " @" + std::to_string(record.event_time - now));
  });
  queue->EnqueueEvent(Record("sink", {1}, {"coins"}));
  queue->EnqueueEvent(Record("sink", {2}, {"coins"}));  // folded into the first
  queue->EnqueueSessionEvent(Record("session_start", {}));
  queue->SetActive(false);
  queue->EnqueueEvent(Record("sink", {3}, {"coins"}));
  queue->SetActive(true);
  listening.Dispose();
  queue->EnqueueEvent(Record("earn", {4}, {"coins"}));
  // The second sink is told with its own value 2, not the merged 3, and uses up sequence 1
  // although it gets no place in the queue. The session record takes number 2 from the same
  // counter.
  EXPECT_THAT(told, ::testing::ElementsAre("sink 1 #0 @0", "sink 2 #1 @0", "session_start 0 #2 @0"));
  EXPECT_EQ(queue->Queued().size(), 2u);
}

// Follows one send from serializing to the reply, with a record added and the session changed in
// between. Removal must go by what was carried, not by what would qualify when the reply comes.
TEST_F(QueueFileTest, ARecordThatWentOutNeverAbsorbsAndSuccessRemovesExactlyWhatWasCarried) {
  auto queue = NewQueue();
  queue->EnqueueEvent(Record("sink", {1}, {"coins"}));
  queue->EnqueueSessionEvent(Record("playtime", {30}, {"S0"}));  // an earlier session
  queue->EnqueueSessionEvent(Record("playtime", {10}, {"S1"}));
  queue->EnqueueSessionEvent(Record("playtime", {12}, {"S1"}));  // replaces, in place
  ASSERT_EQ(queue->SessionQueued().size(), 2u);
  EXPECT_THAT(queue->SessionQueued()[1].event_values, ::testing::ElementsAre(12));

  const std::string carried = *queue->SerializedEvents();
  EXPECT_THAT(carried, ::testing::HasSubstr("\"S0\""));
  EXPECT_THAT(carried, ::testing::Not(::testing::HasSubstr("\"S1\"")));  // the running session stays behind
  queue->MarkEventsAsSending();
  queue->SetSendingFlag(true);
  queue->EnqueueEvent(Record("sink", {2}, {"coins"}));  // appended: the first went out
  // From here S1 is no longer the running session, so a cleanup that compared sessions again would
  // also delete its record, which never left.
  session->SetSession("S2");                             // a new session during the flight
  queue->SetSendingFlag(false);
  queue->CleanEvents();
  ASSERT_EQ(queue->Queued().size(), 1u);
  EXPECT_THAT(queue->Queued()[0].event_values, ::testing::ElementsAre(2));
  ASSERT_EQ(queue->SessionQueued().size(), 1u);  // S1's record was never carried: it stays
  EXPECT_THAT(queue->SessionQueued()[0].event_params, ::testing::ElementsAre("S1"));

  // A failed carrying call leaves the record flagged: it absorbs nothing until it is gone.
  queue->MarkEventsAsSending();
  // The remaining sink {2} was flagged by the line above, so this one is appended although the
  // keys match.
  queue->EnqueueEvent(Record("sink", {3}, {"coins"}));
  EXPECT_EQ(queue->Queued().size(), 2u);
}

// The rate is 60 s: 59.5 + 0.5 reaches it exactly, which shows that the limit itself already
// triggers a send. While auto-send is off, ticks are not even added up.
TEST_F(QueueFileTest, TheTimerSendsWhenTheSummedTimeReachesTheRateAndCountsAgain) {
  auto queue = NewQueue();
  queue->Tick(100);  // auto-send off
  EXPECT_EQ(queue->Elapsed(), 0);
  queue->EnableAutoSend();
  queue->Tick(59.5f);
  queue->EnqueueEvent(Record("end_game", {}));
  EXPECT_EQ(sender->Batches(), 0);
  queue->Tick(0.5f);
  EXPECT_EQ(sender->Batches(), 1);
  EXPECT_EQ(queue->Elapsed(), 0);
  queue->Tick(60);  // nothing queued: nothing sent, the count restarts
  EXPECT_EQ(sender->Batches(), 1);
  EXPECT_EQ(queue->Elapsed(), 0);
}

// The inner block ends the first queue before the second one reads the file. Sequences run sink 0,
// end_game 1, playtime 2, so last is 1 and a record queued after the restart must get more than 2;
// otherwise two records would share an id.
TEST_F(QueueFileTest, ARestartRestoresBothListsTheInFlightMarksAndTheSequence) {
  uint64_t last = 0;
  {
    auto queue = NewQueue();
    queue->EnqueueEvent(Record("sink", {1}, {"coins"}));
    queue->MarkEventsAsSending();  // saved before the call leaves
    queue->EnqueueEvent(Record("end_game", {}));
    queue->EnqueueSessionEvent(Record("playtime", {9}, {"S1"}));
    last = queue->Queued().back().event_id.sequence;
    queue->LateTick();  // the frame's save
  }
  auto queue = NewQueue();
  ASSERT_EQ(queue->Queued().size(), 2u);
  // Only the sink was queued when the marking ran, so the mark must come back on that record and
  // not on end_game.
  EXPECT_TRUE(queue->Queued()[0].SendFlagActive);
  EXPECT_FALSE(queue->Queued()[1].SendFlagActive);
  EXPECT_EQ(queue->SessionQueued().size(), 1u);
  EXPECT_EQ(queue->Queued()[1].event_id.Text(), "install-a:" + std::to_string(last));
  queue->EnqueueEvent(Record("sink", {5}, {"coins"}));  // the restored in-flight record absorbs nothing
  ASSERT_EQ(queue->Queued().size(), 3u);
  EXPECT_GT(queue->Queued()[2].event_id.sequence, last + 1);  // the session record took last + 1
  EXPECT_TRUE(std::filesystem::exists(folder / "BiGameEvents.json"));
}

// A delivered record left in the file would go out again after the game is killed.
TEST_F(QueueFileTest, WhatWasDeliveredIsGoneFromTheFileAtTheNextFramesSave) {
  struct Case {
    const char* name;
    std::function<void(BiGameEventSystem&)> deliver;
  };
  const Case cases[] = {
      {"a carrying call that succeeded",
       [](BiGameEventSystem& queue) {
         queue.MarkEventsAsSending();
         queue.CleanEvents();
       }},
      {"a local sender", [](BiGameEventSystem& queue) { queue.ForceSendEvents(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share the fixture's folder, so what the previous one saved must not be loaded
    // here.
    std::filesystem::remove(folder / "BiGameEvents.json");
    {
      auto queue = NewQueue();
      queue->EnqueueEvent(Record("sink", {1}, {"coins"}));
      // Puts the record into the file first; without this save the final check would pass even if
      // delivery never caused the file to be rewritten.
      queue->LateTick();
      c.deliver(*queue);
      queue->LateTick();
    }
    auto queue = NewQueue();
    EXPECT_TRUE(queue->Queued().empty());
  }
}

// The text breaks off in the middle of a record, as an interrupted write could leave it.
TEST_F(QueueFileTest, AnUnreadableFileIsKeptAsideWithAnErrorAndTheQueueStartsEmpty) {
  platform::testing::WriteText(folder / "BiGameEvents.json", "{\"eventModels\": [ {\"event_name\": 3");
  platform::testing::LogCapture log;
  auto queue = NewQueue();
  EXPECT_TRUE(queue->Queued().empty());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "kept aside"));
  const auto entries = folder.Entries();
  // A single entry means the bad file was renamed and not copied, so the next start will not trip
  // over it again.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_THAT(entries[0], ::testing::StartsWith("BiGameEvents.json.corrupt-"));
  queue->EnqueueEvent(Record("end_game", {}));
  queue->SaveData();
  EXPECT_EQ(folder.Entries().size(), 2u);  // the kept file stays beside the new one
}

TEST_F(QueueFileTest, APrebuiltRecordMovesInWithoutAllocatingOnceStorageHasGrown) {
  auto queue = NewQueue();
  queue->Reserve(64);
  std::vector<BiGameEventModel> prebuilt;
  // Odd indexes make sinks and even ones banners, 16 of each. Banners do not merge, so the queue
  // ends with 16 + 1 = 17 records.
  for (int i = 0; i < 32; ++i) prebuilt.push_back(Record(i % 2 ? "sink" : "ad_banner", {1}, {"coins"}));
  // Counting starts after the records are built, so only the work of enqueuing is measured.
  platform::testing::AllocationCounter counter;
  for (BiGameEventModel& record : prebuilt) queue->EnqueueEvent(std::move(record));
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(queue->Queued().size(), 17u);  // the sinks fold into one
}

TEST_F(QueueFileTest, TheDumpIsBuiltOnRequestOnlyWithTheSessionBlanked) {
  auto queue = NewQueue();
  queue->EnqueueSessionEvent(Record("playtime", {1}, {"S1"}));
  const auto lines = queue->DumpLines();
  ASSERT_EQ(lines.size(), 3u);
  // The session id is a parameter of the record, so the dump has to mask the parameters to keep it
  // out.
  EXPECT_THAT(lines[2], ::testing::HasSubstr("[\"***\"]"));
  EXPECT_THAT(lines[2], ::testing::Not(::testing::HasSubstr("S1")));
}

TEST_F(QueueFileTest, InvalidUtf8IsWrittenReplacedWithoutThrowing) {
  auto queue = NewQueue();
  // The bytes FF and FE can never occur in UTF-8, so this text cannot be written as it stands.
  queue->EnqueueEvent(Record("error", {}, {"bad \xff\xfe text", "", "Exception"}));
  std::optional<std::string> text;
  EXPECT_NO_THROW(text = queue->SerializedEvents());
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the readable text before it
  // survives.
  EXPECT_THAT(*text, ::testing::HasSubstr("bad \xEF\xBF\xBD"));
  EXPECT_NO_THROW(queue->SaveData());
}

}  // namespace
}  // namespace framework
