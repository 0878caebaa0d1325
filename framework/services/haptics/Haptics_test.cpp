/*
 * Checks the spacing and the switch by stepping engine time and counting the calls the shared
 * device records.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/services/haptics/HapticsSystem.h"
#include "platform/sdk/haptics/HapticFeedback.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

class HapticsTest : public platform::testing::EngineTest {
 protected:
  HapticsTest() {
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    // Static state outlives a test, so the last time and the device's log are both put back here.
    HapticsSystem::_lastVibrationTime = 0;
    device.calls.Clear();
    // Moves past the quarter second counted from 0; without it the first feedback could be
    // refused.
    StepSeconds(1);
  }
  platform::sdk::HapticFeedback& device = platform::sdk::HapticFeedback::Shared();
};

TEST_F(HapticsTest, FeedbacksCloserThanAQuarterSecondGiveOne) {
  HapticsSystem::HeavyFeedback();
  StepSeconds(0.1f);
  HapticsSystem::HeavyFeedback();
  StepSeconds(0.2f);
  // About 0.3 seconds after the accepted feedback, so this passes; the next call comes at the same
  // instant and is refused.
  HapticsSystem::LightFeedback();
  HapticsSystem::MediumFeedback();
  ASSERT_EQ(device.calls.Count("PerformHapticFeedback"), 2u);
  EXPECT_EQ(device.calls.Calls()[0].Field("constant"), "0");
  EXPECT_EQ(device.calls.Calls()[1].Field("constant"), "6");
}

TEST_F(HapticsTest, TheSwitchOffGivesNoneAndKeepsTheLastTime) {
  EXPECT_TRUE(HapticsSystem::IsVibrationEnabled());
  HapticsSystem::ToogleVibration(false);
  EXPECT_FALSE(HapticsSystem::IsVibrationEnabled());
  HapticsSystem::HeavyFeedback();
  EXPECT_EQ(device.calls.Count("PerformHapticFeedback"), 0u);
  EXPECT_EQ(HapticsSystem::_lastVibrationTime, 0.0f);
}

}  // namespace
}  // namespace framework
