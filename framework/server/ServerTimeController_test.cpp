#include "framework/server/ServerTimeController.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(ServerTimeController, DeviceClockUntilAReplyThenReferencePlusElapsedPast2038) {
  int64_t device = 1'700'000'000;
  ServerTimeController clock([&] { return device; });
  EXPECT_FALSE(clock.HasReference());
  EXPECT_EQ(clock.Time(), 1'700'000'000);

  // A reference beyond the signed 32-bit range keeps counting.
  const int64_t beyond2038 = int64_t{1} << 31;
  clock.SetReferenceTime(beyond2038 - 10);
  device += 25;
  EXPECT_EQ(clock.Time(), beyond2038 + 15);
  EXPECT_EQ(clock.GetServerTime().time_since_epoch().count(), beyond2038 + 15);
}

}  // namespace
}  // namespace framework
