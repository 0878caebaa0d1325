/*
 * Drives the telemetry queue directly under a hand-set clock with a recording sender, then once
 * more as a container wires it up. The fixture cases cover stamping and order, the handshake of a
 * carrying call, the inactive and senderless queue, and the goal event's need for a provider. The
 * installer case checks that the bindings share one queue and that its active state follows the
 * settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/services/telemetry/BiGameEventSystem.h"
#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "framework/services/telemetry/DIBiGameEventInstaller.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

// Supplies constant context. CreateEventModelBase fills just the goal and the player tags, so
// those are the two fields the goal test can follow into the queued record; variant is read by the
// queue itself when the provider is set.
class FixedContext : public IBiGameEventModelProvider {
 public:
  int32_t variant = 3;
  std::string GetCurrentGoal() override { return "PROGRESS_1"; }
  std::vector<std::string> GetCurrentSubGoals() override { return {"CORE_SUB_GOAL"}; }
  bool GetNoAds() override { return false; }
  int32_t GetAdsViewed() override { return 0; }
  std::vector<std::string> GetPlayerTags() override { return {"t/B"}; }
  int32_t GetVariant() override { return variant; }
  std::map<std::string, double> GetCurrentResources() override { return {{"coins", 10}}; }
  BiGameEventModel CreateEventModelBase() override {
    BiGameEventModel event;
    event.current_goal = GetCurrentGoal();
    event.player_tags = GetPlayerTags();
    return event;
  }
  bool ShouldStoreUniqueEvent(const std::string&) override { return false; }
};

// A record with nothing but its name set, so the time and id a test later finds on it were given
// by the queue.
BiGameEventModel Named(const std::string& name) {
  BiGameEventModel event;
  event.event_name = name;
  return event;
}

std::vector<std::string> Names(const std::vector<BiGameEventModel>& events) {
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e.event_name);
  return names;
}

class QueueTest : public ::testing::Test {
 protected:
  // The clock reads now on each call, so a test moves time by changing the field. This body runs
  // after all members are initialised, so now already has its value although it is declared after
  // queue.
  QueueTest() { queue.SetClock([this] { return now; }); }

  std::shared_ptr<RecordingBiGameEventSender> sender = std::make_shared<RecordingBiGameEventSender>();
  // Must stay declared after sender, because members are initialised in declaration order and this
  // one takes the sender.
  BiGameEventSystem queue{std::make_shared<BiGameEventSettings>(), sender};
  int64_t now = 1'700'000'000;
};

TEST_F(QueueTest, StampsQueuesInOrderAndALocalSenderTakesEverythingOnceWhenForced) {
  queue.EnqueueEvent(Named("goal_reached"));
  now += 5;
  queue.EnqueueEvent(Named("goal_reached"));  // not mergeable: two records
  queue.EnqueueEvent(Named("end_game"));
  ASSERT_EQ(queue.Queued().size(), 3u);
  EXPECT_EQ(queue.Queued()[0].event_time, 1'700'000'000);
  EXPECT_EQ(queue.Queued()[1].event_time, 1'700'000'005);
  // Ids are handed out one by one: if the first record gets n, the second gets n + 1 and the third
  // n + 2.
  EXPECT_EQ(queue.Queued()[2].event_id.sequence, queue.Queued()[0].event_id.sequence + 2);
  EXPECT_TRUE(sender->Sent().empty());  // nothing leaves before it is forced

  queue.ForceSendEvents();
  EXPECT_THAT(Names(sender->Sent()), ::testing::ElementsAre("goal_reached", "goal_reached", "end_game"));
  EXPECT_TRUE(queue.Queued().empty());
  queue.ForceSendEvents();  // nothing queued: no empty batch
  EXPECT_EQ(sender->Batches(), 1);
  EXPECT_THAT(sender->Lines()[2], ::testing::HasSubstr("\"event_name\":\"end_game\""));
  // The clock moved once, by 5, before the second record, so the third also carries 1700000000 +
  // 5.
  EXPECT_THAT(sender->Lines()[2], ::testing::HasSubstr("\"event_time\":1700000005"));
  // The client id closes the serialized line, and its sequence is the part after the last colon.
  EXPECT_THAT(sender->Lines()[2], ::testing::EndsWith(":" + std::to_string(sender->Sent()[2].event_id.sequence) + "\"}"));
}

// Walks the handshake in the order a call uses it: take the text, mark the records, raise the
// flag, lower it again, then clean up after success.
TEST_F(QueueTest, ACallTakesTheQueueMarksItAndItsSuccessRemovesOnlyWhatItCarried) {
  EXPECT_EQ(queue.SerializedEvents(), "[]");
  queue.EnqueueEvent(Named("goal_reached"));
  const auto carried = queue.SerializedEvents();
  ASSERT_TRUE(carried);
  EXPECT_NE(carried->find("\"event_name\":\"goal_reached\""), std::string::npos);
  // The send mark is the queue's own bookkeeping and must not appear in the payload.
  EXPECT_EQ(carried->find("SendFlagActive"), std::string::npos);
  queue.MarkEventsAsSending();
  queue.SetSendingFlag(true);
  EXPECT_TRUE(queue.SendingEvents());
  // This record comes after MarkEventsAsSending and so is unmarked, which is why CleanEvents
  // leaves it while removing "goal_reached".
  queue.EnqueueEvent(Named("earn"));  // queued while the call is out
  queue.SetSendingFlag(false);
  queue.CleanEvents();
  EXPECT_EQ(Names(queue.Queued()), std::vector<std::string>{"earn"});
  queue.SetActive(false);
  EXPECT_FALSE(queue.SystemActive());
  // An inactive queue offers no value at all, unlike an active empty one, which offers "[]" as
  // checked at the start.
  EXPECT_EQ(queue.SerializedEvents(), std::nullopt);
}

TEST_F(QueueTest, AnInactiveQueueDropsAndAQueueWithoutSenderKeeps) {
  queue.SetActive(false);
  queue.EnqueueEvent(Named("end_game"));
  EXPECT_TRUE(queue.Queued().empty());

  BiGameEventSystem unsent(nullptr, nullptr);  // no settings: active
  unsent.EnqueueEvent(Named("goal_reached"));
  unsent.ForceSendEvents();
  // With nobody to take the records, a forced send must not lose them.
  EXPECT_EQ(unsent.Queued().size(), 1u);
  EXPECT_GT(unsent.Queued()[0].event_time, 1'600'000'000);  // the device clock
}

TEST_F(QueueTest, TheGoalEventNeedsAProviderAndCarriesItsContext) {
  // The queue is a fixture member, so the shared pointer gets a deleter that does nothing; the
  // default one would delete an object it does not own.
  auto useCases = BiGameEventUseCases(std::shared_ptr<IBiGameEventSystem>(&queue, [](IBiGameEventSystem*) {}));
  useCases.EnqueueGoalEvent();
  // No provider has been set yet, so there is no base record to build from and nothing is queued.
  EXPECT_TRUE(queue.Queued().empty());
  BiGameEventUseCases(nullptr).EnqueueGoalEvent();  // no queue bound: harmless

  auto context = std::make_shared<FixedContext>();
  queue.SetDataProvider(context);
  EXPECT_EQ(queue.DataProvider(), context);
  // Setting the provider makes the queue read its variables again, which brings in the context's
  // variant of 3.
  EXPECT_EQ(queue.Variant(), 3);
  useCases.EnqueueGoalEvent();
  ASSERT_EQ(queue.Queued().size(), 1u);
  const BiGameEventModel& goal = queue.Queued()[0];
  EXPECT_EQ(goal.event_name, "goal_reached");
  EXPECT_EQ(goal.current_goal, "PROGRESS_1");
  EXPECT_THAT(goal.player_tags, ::testing::ElementsAre("t/B"));
  EXPECT_EQ(goal.event_time, now);

  queue.SetDataProvider(nullptr);
  // Clearing the provider also resets the variant to 0 instead of keeping the last one read.
  EXPECT_EQ(queue.Variant(), 0);
}

TEST(BiGameEventInstallerTest, BindsOneQueueOverTheRecordingSenderFollowingTheSettings) {
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  DIBiGameEventInstaller installer;
  installer.settings.asset = platform::Resources::Load<BiGameEventSettings>("Settings/BiGameEventSettings");
  ASSERT_TRUE(installer.settings);
  platform::di::Container container;
  container.Install(installer);
  container.Initialize();
  auto queue = container.Resolve<IBiGameEventSystem>();
  // Resolving by interface and by class must give one object; two queues would split the records
  // between them.
  EXPECT_EQ(queue.get(), container.Resolve<BiGameEventSystem>().get());
  EXPECT_TRUE(container.Resolve<BiGameEventSystem>()->Active());
  container.Resolve<BiGameEventUseCases>();
  queue->EnqueueEvent(Named("end_game"));
  queue->ForceSendEvents();
  // No IBiGameEventSender is bound in this container, so the forced send ends at the recording
  // sender.
  EXPECT_THAT(Names(container.Resolve<RecordingBiGameEventSender>()->Sent()), ::testing::ElementsAre("end_game"));

  platform::testing::LogCapture log;
  DIBiGameEventInstaller bare;
  // The second container differs in its settings: they are present but switched off, so the record
  // is dropped on entry.
  auto inactive = std::make_shared<BiGameEventSettings>();
  inactive->active = false;
  bare.settings.asset = inactive;
  platform::di::Container other;
  other.Install(bare);
  other.Resolve<IBiGameEventSystem>()->EnqueueEvent(Named("end_game"));
  EXPECT_TRUE(other.Resolve<BiGameEventSystem>()->Queued().empty());
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, ""));
}

}  // namespace
}  // namespace framework
