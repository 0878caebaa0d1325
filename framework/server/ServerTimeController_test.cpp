/*
 * Drives the clock with a device time held in a local variable, so seconds pass when the test says
 * so. The first test covers the arithmetic and the 32-bit provider, the others the events of Tick
 * and the zone offset, which need the engine fixture for frame time and local time.
 */
#include "framework/server/ServerTimeController.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "framework/kernel/bus/MessageBus.h"
#include "framework/kernel/bus/MessageBusController.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

TEST(ServerTimeController, DeviceClockUntilAReplyThenReferencePlusElapsedPast2038) {
  int64_t device = 1'700'000'000;
  ServerTimeController clock([&] { return device; });
  EXPECT_FALSE(clock.HasReference());
  EXPECT_EQ(clock.Time(), 1'700'000'000);

  // A reference beyond the signed 32-bit range keeps counting.
  const int64_t beyond2038 = int64_t{1} << 31;
  // This is 2147483638, ten seconds short of leaving the 32-bit range; the 25 seconds added next
  // carry the time to 2147483663.
  clock.SetReferenceTime(beyond2038 - 10);
  EXPECT_EQ(clock.ServerReferenceTime(), beyond2038 - 10);
  device += 25;
  EXPECT_EQ(clock.GetDelta(), 25);
  EXPECT_EQ(clock.Time(), beyond2038 + 15);
  EXPECT_EQ(clock.GetServerTimestamp(), beyond2038 + 15);
  EXPECT_EQ(clock.GetServerTime().time_since_epoch().count(), beyond2038 + 15);
  // A change of the device clock moves the server time by as much.
  device -= 3600;
  EXPECT_EQ(clock.Time(), beyond2038 + 15 - 3600);

  // 32-bit readers are held at the last second they can count.
  auto shared = std::make_shared<ServerTimeController>([&] { return device; });
  ServerTimeProvider provider(shared);
  shared->SetReferenceTime(1'800'000'000);
  EXPECT_EQ(provider.Time(), 1'800'000'000);
  // The device time has not moved since, so the clock reads exactly 2147483648, one more than the
  // provider can return.
  shared->SetReferenceTime(beyond2038);
  EXPECT_EQ(provider.Time(), INT32_MAX);
}

class ServerClockTicks : public platform::testing::EngineTest {
 protected:
  struct Listener {
    std::vector<int64_t> times;
    void On(const ServerTimeController::SecondElapsedEvent& e) { times.push_back(e.Time); }
  };
};

TEST_F(ServerClockTicks, OneEventASecondAndALongFrameIsCaughtUpOneEventPerFrame) {
  auto bus = std::make_shared<MessageBusController>(std::make_shared<MessageBus>());
  Listener listener;
  bus->Subscribe<ServerTimeController::SecondElapsedEvent>(&listener, &Listener::On);
  int64_t device = 1000;
  ServerTimeController clock([&] { return device; }, bus);
  auto frame = [&](float dt) {
    engine.Frame(dt);
    clock.Tick();
  };
  // Raises the cap on a frame's delta so that the 3.5 s frame counts in full.
  engine.GetTimeState().maximumDeltaTime = 10;
  frame(3.5f);  // accumulates
  EXPECT_TRUE(listener.times.empty());
  for (int i = 0; i < 3; ++i) frame(0.01f);
  // All three carry 1000 because the device variable never moves: the number of events follows
  // frame time, their content the clock.
  EXPECT_EQ(listener.times, (std::vector<int64_t>{1000, 1000, 1000}));
  frame(0.01f);  // about 0.5 s left: no event
  EXPECT_EQ(listener.times.size(), 3u);
}

TEST_F(ServerClockTicks, TheHoursOfTheZoneOffsetAreCutTowardZero) {
  EXPECT_EQ(ServerTimeController::GetHoursDifferenceWithServer(), 0);  // headless: UTC
  engine.SetLocalTimeOffset(5 * 3600 + 1800);
  EXPECT_EQ(ServerTimeController::GetHoursDifferenceWithServer(), 5);
  // -12600 / 3600 is -3.5, which gives -3; rounding down would give -4.
  engine.SetLocalTimeOffset(-(3 * 3600 + 1800));
  EXPECT_EQ(ServerTimeController::GetHoursDifferenceWithServer(), -3);
}

}  // namespace
}  // namespace framework
