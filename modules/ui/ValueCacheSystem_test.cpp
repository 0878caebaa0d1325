/*
 * Checks the totals themselves and then the cache's answers before Initialize and after Dispose.
 */
#include "modules/ui/ValueCacheSystem.h"

#include <gtest/gtest.h>

#include "platform/testing/LogCapture.h"

namespace modules::ui {
namespace {

TEST(ValueCacheSystem, KeepsRunningTotalsByName) {
  ValueCacheSystem cache;
  cache.Initialize();
  EXPECT_EQ(cache.GetValue("coins"), 0);
  cache.AddValue("coins", 5);
  cache.AddValue("coins", 3);
  EXPECT_EQ(cache.GetValue("coins"), 8);
  // 5 + 3 - 10 = -2: the total is not clamped at zero.
  cache.ReleaseValue("coins", 10);
  EXPECT_EQ(cache.GetValue("coins"), -2) << "a total may go below zero and stays";
  cache.ReleaseValue("gems", 4);
  EXPECT_EQ(cache.GetValue("gems"), 0) << "releasing a name never added changes nothing";
  // A total of 1 shows that the earlier release of 4 left no debt behind; otherwise this would be
  // -3.
  cache.AddValue("gems", 1);
  EXPECT_EQ(cache.GetValue("gems"), 1);
  cache.Initialize();
  EXPECT_EQ(cache.GetValue("coins"), 0) << "a second Initialize empties it";
}

TEST(ValueCacheSystem, OutsideItsLifeItAnswersAsAnEmptyCache) {
  platform::testing::LogCapture log;
  ValueCacheSystem cache;
  // Dropped, not queued: the read that follows still gives 0.
  cache.AddValue("coins", 5);
  EXPECT_EQ(cache.GetValue("coins"), 0);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "before Initialize")) << log.Dump();
  cache.Initialize();
  cache.AddValue("coins", 5);
  cache.Dispose();
  EXPECT_EQ(cache.GetValue("coins"), 0);
  // Must neither throw nor bring the cache back to life after Dispose.
  cache.ReleaseValue("coins", 1);
  EXPECT_EQ(cache.GetValue("coins"), 0);
}

}  // namespace
}  // namespace modules::ui
